// Pointer and key gestures on the editor canvas for end-to-end tests: points
// on blocks in true window pixels at any zoom, clicks with Ctrl held, drags
// that stop before the release so a test can wait for the drop line, and the
// selection as the canvas shows it.

import { pageSettled } from './pageSignals';

export interface ClientPoint {
  x: number;
  y: number;
}

export interface ClientBox {
  left: number;
  top: number;
  right: number;
  bottom: number;
}

/**
 * The box of the first element matching `selector`, in the window's pixels,
 * once it has stopped moving (two frames alike). WebKitGTK answers client
 * rectangles inside the zoomed layer divided by the zoom; the element under
 * the box's centre is checked to be the element itself, so a wrong scale fails here.
 */
export async function stableBox(browser: WebdriverIO.Browser, selector: string): Promise<ClientBox> {
  const read = () =>
    browser.execute((sel: string) => {
      const element = document.querySelector(sel);
      if (!element) return null;
      const layer = element.closest('.canvas-zoom') as HTMLElement | null;
      const zoom = layer ? Number(layer.style.getPropertyValue('--zoom')) || 1 : 1;
      const r = element.getBoundingClientRect();
      const s = layer ? zoom : 1;
      const box = { left: r.left * s, top: r.top * s, right: r.right * s, bottom: r.bottom * s };
      const under = document.elementFromPoint((box.left + box.right) / 2, (box.top + box.bottom) / 2);
      return { box, hitsItself: !!under && (under === element || element.contains(under) || under.contains(element)) };
    }, selector);
  let last: Awaited<ReturnType<typeof read>> = null;
  await browser.waitUntil(
    async () => {
      const first = await read();
      await pageSettled(browser);
      const second = await read();
      last = second;
      return !!first && !!second && JSON.stringify(first.box) === JSON.stringify(second.box);
    },
    { timeoutMsg: `${selector} never came to rest` },
  );
  const found = last as unknown as { box: ClientBox; hitsItself: boolean };
  if (!found.hitsItself) throw new Error(`the point computed for ${selector} is not on it: client rectangles are not scaled as expected`);
  return found.box;
}

const round = (p: ClientPoint) => ({ x: Math.round(p.x), y: Math.round(p.y) });

/** Clicks a point, with Ctrl held when `ctrl` is set. */
export async function clickAt(browser: WebdriverIO.Browser, point: ClientPoint, ctrl = false): Promise<void> {
  const { x, y } = round(point);
  const pointer = {
    type: 'pointer',
    id: 'mouse',
    parameters: { pointerType: 'mouse' },
    actions: [
      { type: 'pause', duration: 0 },
      { type: 'pointerMove', origin: 'viewport', x, y, duration: 0 },
      { type: 'pointerDown', button: 0 },
      { type: 'pointerUp', button: 0 },
      { type: 'pause', duration: 0 },
    ],
  };
  const keys = {
    type: 'key',
    id: 'keyboard',
    actions: ctrl
      ? [{ type: 'keyDown', value: '\uE009' }, { type: 'pause', duration: 0 }, { type: 'pause', duration: 0 }, { type: 'pause', duration: 0 }, { type: 'keyUp', value: '\uE009' }]
      : [{ type: 'pause', duration: 0 }],
  };
  await browser.performActions([keys, pointer]);
  await browser.releaseActions();
}

/** Presses at `from`, moves through `via` and stops with the button still down. */
export async function pressAndMove(browser: WebdriverIO.Browser, from: ClientPoint, ...via: ClientPoint[]): Promise<void> {
  const moves = via.map((p) => ({ type: 'pointerMove', origin: 'viewport', ...round(p), duration: 50 }));
  await browser.performActions([
    {
      type: 'pointer',
      id: 'mouse',
      parameters: { pointerType: 'mouse' },
      actions: [{ type: 'pointerMove', origin: 'viewport', ...round(from), duration: 0 }, { type: 'pointerDown', button: 0 }, ...moves],
    },
  ]);
}

/** Moves the held pointer on to `to`. */
export async function moveHeld(browser: WebdriverIO.Browser, to: ClientPoint): Promise<void> {
  await browser.performActions([
    { type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [{ type: 'pointerMove', origin: 'viewport', ...round(to), duration: 50 }] },
  ]);
}

/** Releases the held button where the pointer is. */
export async function release(browser: WebdriverIO.Browser): Promise<void> {
  await browser.performActions([{ type: 'pointer', id: 'mouse', parameters: { pointerType: 'mouse' }, actions: [{ type: 'pointerUp', button: 0 }] }]);
  await browser.releaseActions();
}

/** A drag from `from` to `to` that releases only once `ready` is on the page (the drop line, say). */
export async function dragTo(browser: WebdriverIO.Browser, from: ClientPoint, to: ClientPoint, ready: string | null): Promise<void> {
  // A first short move passes the drag threshold, then the pointer goes to its target.
  await pressAndMove(browser, from, { x: from.x + 12, y: from.y + 12 }, to);
  if (ready) await browser.$(ready).waitForExist({ timeoutMsg: `${ready} never showed during the drag` });
  await release(browser);
}

/** The selected blocks as the canvas shows them: highlighted boxes without a highlighted enclosing block. */
export function selectedIds(browser: WebdriverIO.Browser): Promise<number[]> {
  return browser.execute(() =>
    [...document.querySelectorAll('.block-wrapper[data-block-id] > .block.selected')]
      .filter((box) => !box.parentElement!.parentElement!.closest('.block.selected'))
      .map((box) => Number((box.parentElement as HTMLElement).dataset.blockId)),
  );
}

/** A point inside a block's box but outside its texts: its top-left padding. */
export async function blockPadding(browser: WebdriverIO.Browser, id: number): Promise<ClientPoint> {
  const box = await stableBox(browser, `#block-${id} > .block`);
  return { x: box.left + 4, y: box.top + 4 };
}
