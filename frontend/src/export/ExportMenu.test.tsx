import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { DocumentSettingsProvider } from '../appearance/DocumentSettingsProvider';
import { installFakeBridge, type FakeHandler } from '../bridge/testing';
import { BlockOpsProvider } from '../editor/context/BlockOpsContext';
import { WarningProvider } from '../editor/context/WarningChannel';
import { BlockStore } from '../editor/model/history';
import type { Block } from '../editor/model/types';
import { ToastProvider } from '../services/ToastProvider';
import { cleanup, click, keyDown, render, settle, waitUntil } from '../testing/render';
import { ExportMenu, MESSAGE_CLEAR_MS } from './ExportMenu';

vi.mock('./exportAssets', () => ({
  exportAssets: async () => ({ katexCss: '', katexJs: '', autoRenderJs: '', fontFacesCss: '' }),
}));

afterEach(async () => {
  vi.useRealTimers();
  await cleanup();
});

async function mount(blocks: Block[], handlers: Record<string, FakeHandler> = {}) {
  const bridge = installFakeBridge({
    GetPreferences: () => ({ success: true, colorHistory: [], defaultSkin: 'pop', defaultFont: 'serif', installId: 'x', errorReportingEnabled: false }),
    GetAppVersion: () => ({ success: true, version: '1.0.0', platform: 'linux', arch: 'amd64' }),
    ...handlers,
  });
  const { container } = await render(
    <WarningProvider>
      <ToastProvider>
        <DocumentSettingsProvider>
          <BlockOpsProvider store={new BlockStore(blocks)}>
            <ExportMenu fileName="Note" />
            <p className="outside">elsewhere</p>
          </BlockOpsProvider>
        </DocumentSettingsProvider>
      </ToastProvider>
    </WarningProvider>,
  );
  await settle();
  const button = container.querySelector<HTMLButtonElement>('.export-button')!;
  const item = (label: string) => [...container.querySelectorAll<HTMLButtonElement>('[role="menuitem"]')].find((i) => i.textContent === label);
  const openMenu = async () => {
    if (button.getAttribute('aria-expanded') !== 'true') await click(button);
  };
  return { bridge, container, button, item, openMenu };
}

const NOTE: Block[] = [{ id: 1, type: 'paragraph', content: '<p>x</p>' }];

describe('the export menu', () => {
  it('opens and closes like a desktop menu', async () => {
    const { container, button, item, openMenu } = await mount(NOTE);
    expect(button.getAttribute('aria-expanded')).toBe('false');
    await openMenu();
    expect(button.getAttribute('aria-expanded')).toBe('true');
    expect([...container.querySelectorAll('[role="menu"] [role="menuitem"]')].map((i) => i.textContent)).toEqual([
      'Export To HTML',
      'Export to PDF',
      'Export .mathloom',
    ]);
    expect(document.activeElement).toBe(item('Export To HTML'));
    await keyDown(document.activeElement!, 'ArrowDown');
    expect(document.activeElement).toBe(item('Export to PDF'));
    await keyDown(document.activeElement!, 'End');
    expect(document.activeElement).toBe(item('Export .mathloom'));
    await keyDown(document.activeElement!, 'Escape');
    expect([container.querySelector('[role="menu"]'), document.activeElement]).toEqual([null, button]);

    await openMenu();
    await act(async () => container.querySelector('.outside')!.dispatchEvent(new Event('pointerdown', { bubbles: true })));
    expect(container.querySelector('[role="menu"]')).toBeNull();
    expect(button.getAttribute('aria-expanded')).toBe('false');
  });

  it('keeps the message line while the menu is closed, offers Open after an export, and clears it after 5 s', async () => {
    const { bridge, container, item, openMenu } = await mount(NOTE, {
      PromptSaveFileDialog: () => ({ success: true, path: '/out/Note.html' }),
      SaveTextFile: (path: string) => ({ success: true, path }),
      OpenExportedPath: (path: string) => ({ success: true, path }),
    });
    await openMenu();
    await click(item('Export To HTML')!);
    await waitUntil(() => container.querySelector('.export-message.success') !== null, 'the export reported success');
    expect(container.querySelector('[role="menu"]')).toBeNull();
    expect(container.querySelector('.export-message-text')!.textContent).toBe('✅ Exported to /out/Note.html');
    await click(container.querySelector('[aria-label="Open exported HTML"]'));
    expect(bridge.callsOf('OpenExportedPath')).toEqual([['/out/Note.html'], ['/out/Note.html']]);

    vi.useFakeTimers();
    await openMenu();
    await click(item('Export To HTML')!);
    await act(async () => {
      for (let i = 0; i < 10; i++) await Promise.resolve();
    });
    await act(async () => vi.advanceTimersByTime(MESSAGE_CLEAR_MS - 100));
    expect(container.querySelector('.export-message')).not.toBeNull();
    await act(async () => vi.advanceTimersByTime(200));
    expect(container.querySelector('.export-message')).toBeNull();
  });

  it('shows the empty-note message, which "×" clears', async () => {
    const { container, item, openMenu } = await mount([]);
    await openMenu();
    await click(item('Export To HTML')!);
    expect(container.querySelector('.export-message.error')!.textContent).toContain('⚠️ No content to export! Please add some blocks first.');
    await click(container.querySelector('[aria-label="Close message"]'));
    expect(container.querySelector('.export-message')).toBeNull();
  });

  it('marks the PDF item busy while its export runs', async () => {
    let finish: (answer: unknown) => void = () => undefined;
    const { container, item, openMenu } = await mount(NOTE, {
      PromptSaveFileDialog: () => ({ success: true, path: '/out/Note.pdf' }),
      ExportPDFNative: () => new Promise((resolve) => (finish = resolve)),
    });
    await openMenu();
    await click(item('Export to PDF')!);
    await openMenu();
    await waitUntil(() => item('Exporting PDF…') !== undefined, 'the PDF item showed it is busy');
    expect(item('Exporting PDF…')!.disabled).toBe(true);
    await act(async () => finish({ success: true }));
    await waitUntil(() => item('Export to PDF') !== undefined, 'the PDF item was free again');
    expect(item('Export to PDF')!.disabled).toBe(false);
    expect(container.querySelector('.toast-column')!.textContent).toContain('Exported to /out/Note.pdf');
  });
});
