// What only exported pages need (KaTeX's script and stylesheet, its fonts, the
// CMU Serif faces) stays out of the interface's bundle: the build ships them
// as files of their own, fetched from the app's origin on the first export.

import katexCssUrl from 'katex/dist/katex.min.css?url';
import katexJsUrl from 'katex/dist/katex.min.js?url';
import autoRenderJsUrl from 'katex/dist/contrib/auto-render.min.js?url';
import type { ExportAssets } from './exportPage';

const katexFontUrls = import.meta.glob<string>('/node_modules/katex/dist/fonts/*.woff2', {
  query: '?url',
  import: 'default',
  eager: true,
});

/** The CMU Serif faces the document stylesheet names, served from the app's fonts folder. */
export const CMU_SERIF_FACES = [
  { file: 'cmu-serif-500-roman.woff2', weight: 500, style: 'normal' },
  { file: 'cmu-serif-500-italic.woff2', weight: 500, style: 'italic' },
  { file: 'cmu-serif-700-roman.woff2', weight: 700, style: 'normal' },
  { file: 'cmu-serif-700-italic.woff2', weight: 700, style: 'italic' },
] as const;

async function fetchOk(url: string): Promise<Response> {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`cannot load ${url} (${response.status})`);
  return response;
}

// The build inlines small files as data URIs; the app's policy lets the page
// fetch only from its own origin, so those are decoded here.
const DATA_URI = /^data:[^,]*?(;base64)?,(.*)$/s;

function dataUriText(url: string): string {
  const [, base64, body] = DATA_URI.exec(url)!;
  if (!base64) return decodeURIComponent(body);
  return new TextDecoder().decode(Uint8Array.from(atob(body), (c) => c.charCodeAt(0)));
}

async function assetText(url: string): Promise<string> {
  return url.startsWith('data:') ? dataUriText(url) : (await fetchOk(url)).text();
}

async function dataUri(url: string, type: string): Promise<string> {
  if (url.startsWith('data:')) return url.replace(/^data:[^;,]*/, `data:${type}`);
  const bytes = new Uint8Array(await (await fetchOk(url)).arrayBuffer());
  let binary = '';
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return `data:${type};base64,${btoa(binary)}`;
}

/** The face a KaTeX font file holds ("KaTeX_Main-BoldItalic"), whatever folder or build hash its name carries. */
export function katexFaceOf(url: string): string | null {
  return /(KaTeX_[A-Za-z0-9]+-[A-Za-z]+)[^/]*\.woff2/.exec(url)?.[1] ?? null;
}

/** KaTeX's stylesheet with each face's sources replaced by its WOFF2 file as a data URI. */
export function embedKatexFonts(css: string, fonts: ReadonlyMap<string, string>): string {
  return css.replace(/src:\s*url\(\s*["']?([^"')]*\.woff2)["']?\s*\)[^;}]*/g, (whole, url: string) => {
    const face = katexFaceOf(url);
    if (face === null) return whole;
    const uri = fonts.get(face);
    return uri === undefined ? whole : `src:url(${uri}) format("woff2")`;
  });
}

export function cmuFontFacesCss(uris: readonly string[]): string {
  return CMU_SERIF_FACES.map(
    (face, i) =>
      `@font-face { font-family: "CMU Serif"; font-weight: ${face.weight}; font-style: ${face.style}; font-display: block; src: url(${uris[i]}) format("woff2"); }`,
  ).join('\n');
}

async function loadAssets(): Promise<ExportAssets> {
  const katexFonts = await Promise.all(
    Object.entries(katexFontUrls).map(async ([path, url]) => {
      const face = katexFaceOf(path) ?? path;
      return [face, await dataUri(url, 'font/woff2')] as const;
    }),
  );
  const [katexCss, katexJs, autoRenderJs, cmuUris] = await Promise.all([
    assetText(katexCssUrl),
    assetText(katexJsUrl),
    assetText(autoRenderJsUrl),
    Promise.all(CMU_SERIF_FACES.map((face) => dataUri(`fonts/${face.file}`, 'font/woff2'))),
  ]);
  return {
    katexCss: embedKatexFonts(katexCss, new Map(katexFonts)),
    katexJs,
    autoRenderJs,
    fontFacesCss: cmuFontFacesCss(cmuUris),
  };
}

let loading: Promise<ExportAssets> | null = null;

/** Loaded once per run; a failed load is tried again on the next export. */
export function exportAssets(): Promise<ExportAssets> {
  loading ??= loadAssets().catch((error: unknown) => {
    loading = null;
    throw error;
  });
  return loading;
}
