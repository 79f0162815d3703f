import { act } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeBridge } from '../bridge/testing';
import { cleanup, click, render, settle } from '../testing/render';
import { errorDetails, RouteErrorBoundary } from './RouteErrorBoundary';

function Broken(): never {
  throw new TypeError('cards is undefined at /home/ann/x');
}

afterEach(async () => {
  await cleanup();
  vi.restoreAllMocks();
});

describe('route boundary', () => {
  it('reports the failure of its screen and shows the panel; copies the details', async () => {
    const bridge = installFakeBridge({ ReportError: () => ({ success: true }) });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    const { container } = await render(
      <RouteErrorBoundary feature="dashboard">
        <Broken />
      </RouteErrorBoundary>,
    );
    await settle();
    expect(container.querySelector('h2')?.textContent).toBe('Something went wrong');
    expect(container.querySelector('p')?.textContent).toBe(
      'cards is undefined at /home/ann/xYour notes are safe on disk. Reloading usually fixes this.',
    );
    const report = bridge.callsOf('ReportError')[0][0] as Record<string, string>;
    expect(report).toMatchObject({ kind: 'render', feature: 'dashboard', message: 'cards is undefined at <path>', ctx: '{"phase":"render"}' });

    const copy = [...container.querySelectorAll('button')].find((b) => b.textContent === 'Copy details')!;
    await click(copy);
    await act(async () => {});
    expect(writeText).toHaveBeenCalledWith(expect.stringMatching(/^TypeError: cards is undefined at \/home\/ann\/x\n\n/));
    expect(copy.textContent).toBe('Copied');
  });

  it('names a nameless error "Error" in the details', () => {
    const error = new Error('m');
    error.name = '';
    error.stack = 'S';
    expect(errorDetails(error)).toBe('Error: m\n\nS');
  });
});
