// Drag-and-drop as the page sees a real one. The driver cannot drag in this
// engine, so the events are sent from the page, sharing one transfer object
// as a real drag does.

/** Drags the element the first selector names onto the one the second names. */
export async function dragOnto(browser: WebdriverIO.Browser, sourceSelector: string, targetSelector: string): Promise<void> {
  await browser.execute(
    (source, target) => {
      const transfer = new DataTransfer();
      const fire = (selector: string, type: string) =>
        document.querySelector(selector)!.dispatchEvent(new DragEvent(type, { bubbles: true, cancelable: true, dataTransfer: transfer }));
      fire(source, 'dragstart');
      fire(target, 'dragenter');
      fire(target, 'dragover');
      fire(target, 'drop');
      fire(source, 'dragend');
    },
    sourceSelector,
    targetSelector,
  );
}
