// Text typed into a field but not yet written into the block store. A field
// in edit mode writes its text back when the typing pauses (turning the
// field into HTML and re-rendering the block's path costs more than a frame
// allows per keystroke), so until then the store lags behind the page.
// Everything that reads the note to save, copy or change it flushes first;
// the save dot shows the lag as unsaved.

export class PendingEdits {
  private readonly writes = new Set<() => void>();
  private readonly listeners = new Set<() => void>();

  /**
   * Registers a field's write of its pending text. The write must call the
   * answered withdrawal before it changes the store, so that a flush it
   * causes does not run it again.
   */
  add(write: () => void): () => void {
    this.writes.add(write);
    if (this.writes.size === 1) this.notify();
    return () => {
      if (this.writes.delete(write) && this.writes.size === 0) this.notify();
    };
  }

  /** Writes every pending text into the store, now. */
  flush = (): void => {
    for (const write of [...this.writes]) if (this.writes.has(write)) write();
  };

  /** Whether some text waits to be written; a store of its own for the save dot. */
  isPending = (): boolean => this.writes.size > 0;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  private notify() {
    for (const listener of [...this.listeners]) listener();
  }
}
