import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { installWindowBehaviour } from './windowBehaviour';

let uninstall: () => void;
beforeEach(() => {
  document.body.innerHTML = `
    <div id="chrome">Library</div>
    <input id="field" value="text">
    <textarea id="area"></textarea>
    <div contenteditable="true"><p id="editable">note text</p></div>`;
  uninstall = installWindowBehaviour(document);
});
afterEach(() => {
  uninstall();
  document.getSelection()?.removeAllRanges();
  document.body.innerHTML = '';
});

const fire = (id: string, event: Event) => {
  document.getElementById(id)!.dispatchEvent(event);
  return event.defaultPrevented;
};
const rightClick = () => new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
const ctrlA = () => new KeyboardEvent('keydown', { key: 'a', ctrlKey: true, bubbles: true, cancelable: true });

describe('window behaviour', () => {
  it.each([
    ['chrome', true],
    ['field', false],
    ['area', false],
    ['editable', false],
  ])('over %s, the engine menu and Ctrl+A are suppressed: %s', (id, suppressed) => {
    expect(fire(id, rightClick())).toBe(suppressed);
    expect(fire(id, ctrlA())).toBe(suppressed);
  });

  it('keeps the Copy menu over selected text', () => {
    const range = document.createRange();
    range.selectNodeContents(document.getElementById('chrome')!);
    document.getSelection()!.addRange(range);
    expect(fire('chrome', rightClick())).toBe(false);
  });

  it('leaves keys other than Ctrl+A alone, and keys a page already handled', () => {
    expect(fire('chrome', new KeyboardEvent('keydown', { key: 'a', bubbles: true, cancelable: true }))).toBe(false);
    expect(fire('chrome', new KeyboardEvent('keydown', { key: 'c', ctrlKey: true, bubbles: true, cancelable: true }))).toBe(false);
    let ownHandlerRan = false;
    const own = (event: Event) => {
      ownHandlerRan = true;
      event.preventDefault();
    };
    document.getElementById('chrome')!.addEventListener('keydown', own);
    expect(fire('chrome', ctrlA())).toBe(true);
    expect(ownHandlerRan).toBe(true);
  });

  it('removes its handlers when uninstalled', () => {
    uninstall();
    expect(fire('chrome', rightClick())).toBe(false);
    uninstall = () => {};
  });
});
