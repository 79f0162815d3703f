import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act } from 'react';
import { DIALOG_CLOSE_MS, DialogProvider, useDialog, type DialogService } from './DialogProvider';
import { byText, cleanup, click, keyDown, render, typeInto } from '../testing/render';

let service: DialogService;
function Capture() {
  service = useDialog();
  return null;
}

async function mount() {
  return render(
    <DialogProvider>
      <Capture />
    </DialogProvider>,
  );
}

/** Starts a dialog and lets it render; answers the promise with a settled flag. */
async function open<T>(start: () => Promise<T>) {
  const state: { settled: boolean; value?: T } = { settled: false };
  await act(async () => {
    start().then((value) => Object.assign(state, { settled: true, value }));
  });
  return state;
}

async function finishClosing() {
  await act(async () => {
    vi.advanceTimersByTime(DIALOG_CLOSE_MS);
  });
}

const dialog = () => document.querySelector('[role="dialog"]');
const button = (text: string) => byText(document.body, text, 'button')[0];

beforeEach(() => vi.useFakeTimers());
afterEach(async () => {
  await cleanup();
  vi.useRealTimers();
});

describe('DialogProvider', () => {
  it('fails outside its provider with the message naming both', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await expect(render(<Capture />)).rejects.toThrow('useDialog must be used within DialogProvider');
    error.mockRestore();
  });

  it('confirm shows title, message and buttons in order, and resolves true only after the closing animation', async () => {
    await mount();
    const result = await open(() => service.confirm({ title: 'Delete File', message: 'Delete "A"?', confirmText: 'Delete', danger: true }));
    expect(dialog()?.querySelector('h2')?.textContent).toBe('Delete File');
    expect(dialog()?.textContent).toContain('Delete "A"?');
    const labels = [...dialog()!.querySelectorAll('button')].map((b) => b.textContent);
    expect(labels).toEqual(['Cancel', 'Delete']);
    expect(button('Delete').className).toContain('danger');

    await click(button('Delete'));
    expect(dialog()?.classList.contains('closing')).toBe(true);
    await act(async () => {
      vi.advanceTimersByTime(DIALOG_CLOSE_MS - 1);
    });
    expect(result.settled).toBe(false);
    await finishClosing();
    expect(result).toEqual({ settled: true, value: true });
    expect(dialog()).toBeNull();
  });

  it('confirm defaults its button to "OK", drawn as primary', async () => {
    await mount();
    await open(() => service.confirm({ title: 'Sure?' }));
    expect(button('OK').className).toContain('primary');
    expect(dialog()?.querySelector('.dialog-message')).toBeNull();
  });

  it.each([
    ['the Cancel button', async () => click(button('Cancel'))],
    ['Escape', async () => keyDown(document, 'Escape')],
    [
      'a click that starts and ends on the backdrop',
      async () => click(document.querySelector('.dialog-backdrop')),
    ],
  ])('%s cancels with null', async (_name, cancel) => {
    await mount();
    const result = await open(() => service.confirm({ title: 'Sure?' }));
    await cancel();
    await finishClosing();
    expect(result).toEqual({ settled: true, value: null });
  });

  it('a press that starts inside the box and ends on the backdrop does not cancel', async () => {
    await mount();
    const result = await open(() => service.confirm({ title: 'Sure?' }));
    const backdrop = document.querySelector('.dialog-backdrop')!;
    await act(async () => {
      dialog()!.dispatchEvent(new MouseEvent('mousedown', { bubbles: true }));
      backdrop.dispatchEvent(new MouseEvent('click', { bubbles: true }));
    });
    await finishClosing();
    expect(result.settled).toBe(false);
    expect(dialog()).not.toBeNull();
  });

  it('prompt starts with the default value, focuses the input and confirms the typed text on Enter', async () => {
    await mount();
    const result = await open(() => service.prompt({ title: 'New File', defaultValue: 'Untitled' }));
    const input = dialog()!.querySelector('input')!;
    expect(input.value).toBe('Untitled');
    expect(document.activeElement).toBe(input);
    await typeInto(input, 'Algebra');
    await keyDown(input, 'Enter');
    await finishClosing();
    expect(result.value).toBe('Algebra');
  });

  it('prompt confirms an empty text as empty, and without a default starts empty', async () => {
    await mount();
    const result = await open(() => service.prompt({ title: 'Name' }));
    const input = dialog()!.querySelector('input')!;
    expect(input.value).toBe('');
    await click(button('OK'));
    await finishClosing();
    expect(result).toEqual({ settled: true, value: '' });
  });

  it('choose shows one button per option after Cancel and resolves with the chosen value', async () => {
    await mount();
    const result = await open(() =>
      service.choose({
        title: 'Conflict',
        options: [
          { value: 'keep', label: 'Keep mine' },
          { value: 'drop', label: 'Use cloud', danger: true },
        ],
      }),
    );
    const buttons = [...dialog()!.querySelectorAll('button')];
    expect(buttons.map((b) => b.textContent)).toEqual(['Cancel', 'Keep mine', 'Use cloud']);
    expect(buttons[1].className).toContain('primary');
    expect(buttons[2].className).toContain('danger');
    await click(buttons[2]);
    await finishClosing();
    expect(result.value).toBe('drop');
  });

  it('shows one dialog at a time; the next waits until the first has closed', async () => {
    await mount();
    const first = await open(() => service.confirm({ title: 'First' }));
    const second = await open(() => service.prompt({ title: 'Second', defaultValue: 'x' }));
    expect(document.querySelectorAll('[role="dialog"]')).toHaveLength(1);
    expect(dialog()?.querySelector('h2')?.textContent).toBe('First');
    await click(button('OK'));
    await finishClosing();
    expect(first.value).toBe(true);
    expect(dialog()?.querySelector('h2')?.textContent).toBe('Second');
    await keyDown(document, 'Escape');
    await finishClosing();
    expect(second).toEqual({ settled: true, value: null });
  });

  it('a prompt asked to answer at once resolves on Enter, while it fades out, and the next dialog still waits for it', async () => {
    await mount();
    const rename = await open(() => service.prompt({ title: 'Rename File', defaultValue: 'Old', answerAtOnce: true }));
    const next = await open(() => service.confirm({ title: 'Next' }));
    await typeInto(dialog()!.querySelector('input')!, 'New');
    await keyDown(dialog()!.querySelector('input')!, 'Enter');
    expect(rename).toEqual({ settled: true, value: 'New' });
    expect(dialog()?.classList.contains('closing')).toBe(true);
    expect(dialog()?.querySelector('h2')?.textContent).toBe('Rename File');
    await finishClosing();
    expect(dialog()?.querySelector('h2')?.textContent).toBe('Next');
    expect(next.settled).toBe(false);
  });

  it('a second answer during the closing animation does not change the first', async () => {
    await mount();
    const result = await open(() => service.confirm({ title: 'Sure?' }));
    await click(button('OK'));
    await keyDown(document, 'Escape');
    await finishClosing();
    expect(result.value).toBe(true);
  });

  it.each([
    ['a destructive confirmation', 'Cancel', () => service.confirm({ title: 'Delete?', confirmText: 'Delete', danger: true })],
    ['a plain confirmation', 'OK', () => service.confirm({ title: 'Sure?' })],
    [
      'a choice with a destructive option',
      'Cancel',
      () => service.choose({ title: 'Conflict', options: [{ value: 'a', label: 'Keep' }, { value: 'b', label: 'Drop', danger: true }] }),
    ],
  ])('%s starts with the focus on "%s"', async (_name, focused, start) => {
    await mount();
    await open(start as () => Promise<unknown>);
    expect(document.activeElement).toBe(button(focused));
  });

  it('selects the default text of a prompt, so typing replaces it', async () => {
    await mount();
    await open(() => service.prompt({ title: 'New Folder', defaultValue: 'New Folder' }));
    const input = dialog()!.querySelector('input')!;
    expect([input.selectionStart, input.selectionEnd]).toEqual([0, 'New Folder'.length]);
  });

  it('keeps Tab and Shift+Tab inside the dialog, wrapping round its controls', async () => {
    await mount();
    const outside = document.createElement('button');
    document.body.appendChild(outside);
    await open(() => service.prompt({ title: 'Name', defaultValue: 'x' }));
    const input = dialog()!.querySelector('input')!;
    const tab = async (shiftKey: boolean) =>
      act(async () => {
        document.activeElement!.dispatchEvent(new KeyboardEvent('keydown', { key: 'Tab', shiftKey, bubbles: true, cancelable: true }));
      });
    const seen: (string | null)[] = [];
    for (let i = 0; i < 3; i++) {
      await tab(false);
      seen.push(document.activeElement === input ? 'input' : document.activeElement!.textContent);
    }
    expect(seen).toEqual(['Cancel', 'OK', 'input']);
    await tab(true);
    expect(document.activeElement).toBe(button('OK'));
    outside.focus();
    expect(dialog()!.contains(document.activeElement)).toBe(true);
    outside.remove();
  });

  it('gives the focus back to where it was after closing', async () => {
    await mount();
    const outside = document.createElement('button');
    document.body.appendChild(outside);
    outside.focus();
    await open(() => service.confirm({ title: 'Sure?' }));
    expect(document.activeElement).not.toBe(outside);
    await keyDown(document, 'Escape');
    await finishClosing();
    expect(document.activeElement).toBe(outside);
    outside.remove();
  });
});
