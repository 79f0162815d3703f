// Exports in the real application: "Export To HTML" through the test build's
// dialog hook, handed to a fake default program; the exported file opened in
// a fresh WebKit view of its own; "Export to PDF" written by the backend and
// read back with pdftotext; empty notes; the ".mathloom" copy.

import { spawn, spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { afterEach, describe, expect, it } from 'vitest';
import { remote } from 'webdriverio';
import { installFakeDefaultApp } from './defaultApp';
import { stopProcess } from './display';
import { openNoteRoute, readNote, writeNote, type NoteFile } from './editorPage';
import { startGeoGebraStandIn, type StandInServer } from './fixtures/geogebraStandIn';
import { freePort, launchApp, waitForDriver, LAUNCH_TIMEOUT_MS, type RunningApp } from './harness';

const MINIBROWSER = process.env.MINIBROWSER ?? '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';

let app: RunningApp | undefined;
let viewer: { browser: WebdriverIO.Browser; close(): Promise<void> } | undefined;
let standIn: StandInServer | undefined;

afterEach(async () => {
  await viewer?.close();
  viewer = undefined;
  await app?.close();
  app = undefined;
  await standIn?.close();
  standIn = undefined;
});

const b = () => app!.browser;

const p = (id: number, content: string, heading = 'paragraph') => ({ id, type: 'paragraph', title: '', content, heading, children: null });
const breaker = (id: number, pdf: boolean) => ({ id, type: 'divider', dividerStyle: 'page-breaker', pageBreak: { html: 'page', pdf, pptx: false } });
const HOSTILE = '<img src="x" onerror="window.pwned=1"><script>window.pwned=1</script><a id="bad" href="javascript:window.pwned=1">bad</a>';

const NOTE_BLOCKS = [
  p(1, '<h1>Vectors</h1>', 'h1'),
  p(2, '<p>The norm $\\|v\\|=\\sqrt{x^2+y^2}$ costs \\$5.</p>'),
  breaker(3, true),
  p(4, '<h2>Inner products</h2>', 'h2'),
  p(5, '<p>Page two holds $$\\int_0^1 x\\,dx$$ entirely.</p>'),
  breaker(6, false),
  p(7, '<p>Still page two: Cauchy Schwarz.</p>'),
  {
    id: 8,
    type: 'multiple-choice',
    title: '<p>Which is a vector?</p>',
    content: '',
    choices: [
      { id: 'choice-1', text: '<p>7</p>', isCorrect: false, feedback: '<p>No, $7$ is a scalar.</p>' },
      { id: 'choice-2', text: '<p>(1, 2)</p>', isCorrect: true, feedback: '' },
    ],
  },
  { id: 9, type: 'collapsible', title: 'Proof', content: '', children: [p(10, '<p>Hidden proof text</p>', 'h3')] },
  p(11, HOSTILE),
  { id: 12, type: 'geogebra', title: '', content: 'abc123', heading: 'paragraph', children: null },
];

async function start(blocks: unknown[], settings?: Record<string, unknown>) {
  let note: NoteFile | undefined;
  let record = '';
  // GeoGebra's script comes from a local stand-in; an empty address means no applets.
  standIn = await startGeoGebraStandIn();
  app = await launchApp({
    prepare: (dirs) => {
      note = writeNote(dirs, 'Linear algebra', blocks, settings);
      record = installFakeDefaultApp(dirs);
    },
    env: { MATHLOOM_GEOGEBRA_SCRIPT_URL: standIn.url },
  });
  await openNoteRoute(b(), note!.fileId);
  return { note: note!, record, out: join(app.dirs.home, 'exports') };
}

async function choose(item: string) {
  await b().$('.export-button').click();
  await b().$(`button.export-menu-item=${item}`).click();
}

async function shownText(selector: string, check: (text: string) => boolean, what: string): Promise<string> {
  let last = '';
  await b().waitUntil(
    async () => {
      // The text of the element as drawn: present, with a box of its own.
      last = await b().execute((s: string) => {
        const element = document.querySelector(s);
        const box = element?.getBoundingClientRect();
        return element && box && box.width > 0 && box.height > 0 ? (element.textContent ?? '') : '';
      }, selector);
      return check(last);
    },
    { timeoutMsg: `${what}; last saw ${JSON.stringify(last)}` },
  );
  return last;
}

/** A fresh MiniBrowser under WebDriver: no app, no bridge, the page alone. */
async function openInFreshView(url: string, env: NodeJS.ProcessEnv) {
  const port = await freePort();
  const driver = spawn('WebKitWebDriver', [`--port=${port}`], { env, stdio: 'ignore' });
  await waitForDriver(port, driver);
  const browser = await remote({
    hostname: '127.0.0.1',
    port,
    path: '/',
    logLevel: 'warn',
    connectionRetryTimeout: LAUNCH_TIMEOUT_MS,
    connectionRetryCount: 0,
    capabilities: { 'webkitgtk:browserOptions': { binary: MINIBROWSER, args: ['--automation'] } } as WebdriverIO.Capabilities,
  });
  await browser.url(url);
  viewer = {
    browser,
    async close() {
      await browser.deleteSession().catch(() => undefined);
      await stopProcess(driver);
    },
  };
  return browser;
}

describe('export', () => {
  it('exports HTML to the chosen file, opens it with the default program, and the file works on its own', async () => {
    const { record, out } = await start(NOTE_BLOCKS, { defaultFont: 'latex', skin: 'formal', customColors: null });
    await app!.call('TestQueueDialogAnswer', join(out, 'vectors'));
    await choose('Export To HTML');
    const target = join(out, 'vectors.html');
    await shownText('.export-message.success .export-message-text', (t) => t === `✅ Exported to ${target}`, 'the export never reported success');
    expect((await app!.call<{ requests: Record<string, string>[] }>('TestDialogRequests')).requests.at(-1)).toMatchObject({
      kind: 'save',
      title: 'Export to HTML',
      defaultFilename: 'Linear algebra.html',
      filterName: 'HTML Files',
      filterPattern: '*.html',
    });
    await b().waitUntil(() => existsSync(record) && readFileSync(record, 'utf8').includes(target), {
      timeoutMsg: 'the default program was never asked to open the export',
    });
    expect(readFileSync(record, 'utf8').trim().split('\n')).toEqual([target]);
    expect(readFileSync(target, 'utf8').startsWith('<!DOCTYPE html>')).toBe(true);

    // The file alone, in a browser that knows nothing of the app.
    const page = await openInFreshView(`file://${target}`, app!.env);
    await page.waitUntil(() => page.execute(() => document.documentElement.dataset.exportReady === 'true'), {
      timeoutMsg: 'the exported page never finished typesetting',
    });
    const state = await page.execute(() => ({
      formulas: document.querySelectorAll('.note-container .katex').length,
      rawDollar: Array.from(document.querySelectorAll('.note-container .box-content')).some((e) => /\$\\|\$\$/.test(e.textContent ?? '')),
      dollar: document.querySelector('#block-2')?.textContent?.includes('costs $5.') ?? false,
      links: Array.from(document.querySelectorAll('#nav-sidebar a')).map((a) => [a.getAttribute('href'), a.textContent]),
      cmu: document.fonts.check('500 16px "CMU Serif"') && Array.from(document.fonts).some((f) => f.family.includes('CMU Serif') && f.status === 'loaded'),
      external: performance.getEntriesByType('resource').map((r) => r.name).filter((n) => !n.startsWith('data:') && !n.startsWith('file:')),
      pwned: (window as unknown as { pwned?: number }).pwned ?? 'none',
    }));
    expect(state).toMatchObject({ rawDollar: false, dollar: true, external: [standIn!.url], pwned: 'none', cmu: true });
    expect(state.formulas).toBe(2);
    const created = await page.execute(() => (window as unknown as { ggbStandIn: { created: { parameters: Record<string, unknown> }[] } }).ggbStandIn.created);
    expect(created.map((c) => [c.parameters.material_id, c.parameters.height])).toEqual([['abc123', Math.round(Number(created[0].parameters.width) * 0.7)]]);
    expect(state.links).toEqual([
      ['#block-1', 'Vectors'],
      ['#block-4', 'Inner products'],
      ['#block-10', 'Hidden proof text'],
    ]);

    // The sidebar follows scrolling; quiz and collapsible answer clicks; the hostile link runs nothing.
    // Room below the last heading, so that each can reach the top of the window.
    await page.execute(() => {
      document.body.style.paddingBottom = '3000px';
      document.getElementById('block-4')!.scrollIntoView();
    });
    await page.waitUntil(() => page.execute(() => document.querySelector('#nav-sidebar a.active')?.getAttribute('href') === '#block-4'), {
      timeoutMsg: 'the contents never marked the heading scrolled to',
    });
    const boxes = await page.$$('.mc-option-box');
    await boxes[0].click();
    await page.waitUntil(async () => (await page.$('.mc-feedback').getText()).includes('is a scalar'));
    expect(await page.$('.mc-feedback .katex').isExisting()).toBe(true);
    await boxes[1].click();
    await page.waitUntil(async () => (await page.$('.mc-feedback').getText()) === '✅ Correct!');
    expect(await page.execute(() => Array.from(document.querySelectorAll('.mc-option-box')).map((e) => e.className))).toEqual([
      'mc-choice mc-option-box wrong-answer',
      'mc-choice mc-option-box correct-answer',
    ]);
    expect(await page.$('.collapsible-container').getAttribute('class')).toBe('collapsible-container');
    await page.$('.collapsible-trigger').click();
    await page.waitUntil(async () => ((await page.$('.collapsible-container').getAttribute('class')) ?? '').includes('open'));
    // The applet comes from the stand-in script over the network, in a browser of its own: on a loaded machine it takes longer than the driver's usual wait.
    await page.waitUntil(
      () => page.execute(() => (window as unknown as { __mathloomApplets: Record<string, { getAppletObject(): unknown }> }).__mathloomApplets['geogebra-export-12']?.getAppletObject() != null),
      { timeout: 30_000, timeoutMsg: 'the exported page never made its applet' },
    );
    // Pressed from the page: in MiniBrowser the driver's click on this button
    // sometimes ends as "element not interactable" with nothing pressed, while
    // what is tested here is the page script's binding of Reset to the applet.
    await page.execute(() => document.querySelector<HTMLButtonElement>('.geogebra-reset-btn')!.click());
    await page.waitUntil(() => page.execute(() => (window as unknown as { ggbStandIn: { resets: number } }).ggbStandIn.resets === 1), {
      timeoutMsg: 'Reset never reached the applet',
    });
    await page.execute(() => document.getElementById('bad')?.click());
    expect(await page.execute(() => [(window as unknown as { pwned?: number }).pwned ?? 'none', document.querySelectorAll('script:not([src])').length])).toEqual([
      'none',
      3,
    ]);
  });

  it('writes a PDF with the typeset note and its page breaks, and a separate .mathloom copy', async () => {
    const { note, out } = await start(NOTE_BLOCKS);
    await app!.call('TestQueueDialogAnswer', join(out, 'vectors'));
    await choose('Export to PDF');
    const target = join(out, 'vectors.pdf');
    await shownText('.toast', (t) => t.includes(`Exported to ${target}`), 'the PDF export never reported success');
    const bytes = readFileSync(target);
    expect(bytes.subarray(0, 5).toString()).toBe('%PDF-');
    const text = spawnSync('pdftotext', ['-layout', target, '-'], { encoding: 'utf8' });
    expect(text.status).toBe(0);
    const pages = text.stdout.split('\f').filter((page) => page.trim() !== '');
    expect(pages.length, text.stdout).toBeGreaterThanOrEqual(2);
    expect(pages[0]).toContain('Vectors');
    expect(pages[0]).toContain('costs $5.');
    expect(pages[1]).toContain('Inner products');
    // The divider whose "pdf" entry is false breaks nothing: its neighbours share a page.
    const pageOf = (words: string) => pages.findIndex((page) => page.includes(words));
    expect(pageOf('Page two holds')).toBe(1);
    expect(pageOf('Still page two')).toBe(1);
    expect(pageOf('Which is a vector?')).toBeGreaterThanOrEqual(1);
    expect(text.stdout).toContain('Hidden proof text');
    expect(text.stdout).not.toMatch(/\$\\|\$\$|\\sqrt|\\int/);
    expect(text.stdout).toContain('∫');

    await app!.call('TestQueueDialogAnswer', join(out, 'copy.mathloom'));
    await choose('Export .mathloom');
    await shownText('.toast', (t) => t.includes(`Exported to ${join(out, 'copy.mathloom')}`), 'the copy was never reported');
    const copy = JSON.parse(readFileSync(join(out, 'copy.mathloom'), 'utf8'));
    const original = JSON.parse(readFileSync(note.path, 'utf8'));
    expect(copy.fileId).not.toBe(original.fileId);
    expect(copy.blocks).toEqual((await readNote(app!, note.path)).blocks);
  });

  it('tells the user an empty note has nothing to export', async () => {
    await start([]);
    await choose('Export To HTML');
    await shownText('.export-message.error', (t) => t.includes('⚠️ No content to export! Please add some blocks first.'), 'no empty-note message');
    await choose('Export to PDF');
    await shownText('.warning-bar', (t) => t.includes('No content to export. Please add some blocks first.'), 'no empty-note warning');
    expect((await app!.call<{ requests: unknown[] }>('TestDialogRequests')).requests).toEqual([]);
  });
});
