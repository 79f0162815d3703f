// Scrolls the canvas while a drag or a rubber band holds the pointer near
// one of its edges: one repeating timer at most, replaced by every decision.

import { AUTO_SCROLL_TICK_MS, autoScrollStep } from './rules';

export class AutoScroller {
  private timer: ReturnType<typeof setInterval> | null = null;
  private step = 0;

  /** `afterStep` runs after each scroll, so that what follows the pointer can follow the content too. */
  constructor(
    private readonly element: () => HTMLElement | null,
    private readonly afterStep: () => void = () => {},
  ) {}

  /** Decides anew from the pointer's vertical client position. */
  update(clientY: number): void {
    const canvas = this.element();
    if (!canvas) return this.stop();
    const box = canvas.getBoundingClientRect();
    const step = autoScrollStep(clientY, box.top, box.bottom, canvas.scrollTop > 0, canvas.scrollTop + canvas.clientHeight < canvas.scrollHeight - 1);
    if (step === this.step && this.timer !== null) return;
    this.stop();
    if (step === 0) return;
    this.step = step;
    this.timer = setInterval(() => {
      const target = this.element();
      if (!target) return this.stop();
      const before = target.scrollTop;
      target.scrollTop = before + this.step;
      if (target.scrollTop === before) return this.stop(); // reached the end
      this.afterStep();
    }, AUTO_SCROLL_TICK_MS);
  }

  stop(): void {
    if (this.timer !== null) clearInterval(this.timer);
    this.timer = null;
    this.step = 0;
  }
}
