// The long note of the editor benchmarks: 2,000 blocks nested three deep,
// 500 formulas and 5 MB of inline PNG images (50 of 100 KB).

import { deflateSync } from 'node:zlib';

function crc32(bytes: Buffer): number {
  let crc = ~0;
  for (const byte of bytes) {
    crc ^= byte;
    for (let k = 0; k < 8; k++) crc = (crc >>> 1) ^ (0xedb88320 & -(crc & 1));
  }
  return ~crc >>> 0;
}

function chunk(type: string, data: Buffer): Buffer {
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const body = Buffer.concat([Buffer.from(type, 'ascii'), data]);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(body));
  return Buffer.concat([length, body, crc]);
}

/** A real PNG of noise, about `bytes` long (noise does not compress). */
export function noisePng(bytes: number, seed: number): string {
  const side = Math.ceil(Math.sqrt(bytes / 3));
  const header = Buffer.alloc(13);
  header.writeUInt32BE(side, 0);
  header.writeUInt32BE(side, 4);
  header[8] = 8;
  header[9] = 2; // RGB
  const raw = Buffer.alloc(side * (side * 3 + 1));
  let state = seed * 7919 + 1;
  for (let i = 0; i < raw.length; i++) {
    state = (state * 1103515245 + 12345) & 0x7fffffff;
    raw[i] = i % (side * 3 + 1) === 0 ? 0 : state >> 16;
  }
  const png = Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(raw, { level: 0 })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
  return `data:image/png;base64,${png.toString('base64')}`;
}

export interface LongNote {
  blocks: unknown[];
  /** A top-level paragraph near the start, whose text the keystroke benchmark edits. */
  editedId: number;
}

const PARAGRAPH_TEXT = 'The integral of a polynomial over an interval is found term by term from its antiderivative';

export function longNote(units = 200): LongNote {
  let id = 1;
  let formulas = 0;
  let figures = 0;
  const paragraph = () => {
    const formula = formulas < 500 ? ` $\\int_0^{${formulas}} x^2\\,dx = \\frac{${formulas}^3}{3}$` : '';
    if (formula) formulas++;
    return { id: id++, type: 'paragraph', title: '', content: `<p>${PARAGRAPH_TEXT} (${id})${formula}</p>`, heading: 'paragraph', children: null };
  };
  const figure = () => ({ id: id++, type: 'figure', title: '<p>Figure</p>', content: noisePng(100 * 1024, ++figures), heading: 'paragraph', imageScale: 1, children: null });
  const blocks: unknown[] = [];
  for (let unit = 0; unit < units; unit++) {
    const theorem = { id: id++, type: 'theorem', title: '<p>Theorem</p>', content: '', heading: 'paragraph', children: [paragraph(), unit % 4 === 0 && figures < 50 ? figure() : paragraph(), paragraph()] };
    const collapsible = { id: id++, type: 'collapsible', title: '<p>Section</p>', content: '', heading: 'paragraph', children: [theorem, paragraph(), paragraph()] };
    blocks.push(collapsible, paragraph(), paragraph(), paragraph());
  }
  const edited = blocks[1] as { id: number };
  return { blocks, editedId: edited.id };
}
