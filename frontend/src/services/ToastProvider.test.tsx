import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act } from 'react';
import { TOAST_DURATION_MS, ToastProvider, useToast, type ToastService } from './ToastProvider';
import { cleanup, click, render } from '../testing/render';

let service: ToastService;
function Capture() {
  service = useToast();
  return null;
}

const toasts = () => [...document.querySelectorAll<HTMLElement>('.toast-column .toast')];

beforeEach(() => vi.useFakeTimers());
afterEach(async () => {
  await cleanup();
  vi.useRealTimers();
});

describe('ToastProvider', () => {
  it('fails outside its provider with the message naming both', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    await expect(render(<Capture />)).rejects.toThrow('useToast must be used within ToastProvider');
    error.mockRestore();
  });

  it('adds toasts newest last, typed info by default', async () => {
    await render(
      <ToastProvider>
        <Capture />
      </ToastProvider>,
    );
    await act(async () => {
      service.showToast('Saved', 'success');
      service.showToast('Plain');
      service.showToast('Move failed', 'error');
    });
    expect(toasts().map((t) => [t.textContent, t.className])).toEqual([
      ['Saved', 'toast toast-success'],
      ['Plain', 'toast toast-info'],
      ['Move failed', 'toast toast-error'],
    ]);
  });

  it('each toast vanishes 3500 ms after it was shown', async () => {
    await render(
      <ToastProvider>
        <Capture />
      </ToastProvider>,
    );
    await act(async () => service.showToast('first'));
    await act(async () => {
      vi.advanceTimersByTime(1000);
      service.showToast('second');
    });
    await act(async () => {
      vi.advanceTimersByTime(TOAST_DURATION_MS - 1001);
    });
    expect(toasts().map((t) => t.textContent)).toEqual(['first', 'second']);
    await act(async () => {
      vi.advanceTimersByTime(1);
    });
    expect(toasts().map((t) => t.textContent)).toEqual(['second']);
    await act(async () => {
      vi.advanceTimersByTime(1000);
    });
    expect(toasts()).toHaveLength(0);
  });

  it('a click removes only the clicked toast', async () => {
    await render(
      <ToastProvider>
        <Capture />
      </ToastProvider>,
    );
    await act(async () => {
      service.showToast('a');
      service.showToast('b');
    });
    await click(toasts()[0]);
    expect(toasts().map((t) => t.textContent)).toEqual(['b']);
  });
});
