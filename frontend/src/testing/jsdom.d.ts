// The part of jsdom's API the tests use to run a whole page with its own
// scripts (jsdom ships no types of its own).
declare module 'jsdom' {
  export class JSDOM {
    constructor(html: string, options?: { runScripts?: 'dangerously' | 'outside-only'; pretendToBeVisual?: boolean; url?: string });
    readonly window: Window & typeof globalThis;
  }
}
