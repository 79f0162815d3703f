// The contrast of every piece of text on the page against what is drawn
// behind it, from the engine's computed colours. Backgrounds are composed up
// the ancestors (with backdrops that pseudo-elements draw behind them); over
// a gradient the worst of its colours counts.

export interface Pair {
  text: string;
  where: string;
  ratio: number;
}

/** Runs in the page: the contrast of every visible element with text of its own. */
export function measureContrast(): Pair[] {
  type Rgba = [number, number, number, number];
  const parse = (value: string): Rgba[] =>
    [...value.matchAll(/rgba?\(([^)]+)\)/g)].map((m) => {
      const parts = m[1].split(/[ ,/]+/).filter(Boolean).map(Number);
      return [parts[0], parts[1], parts[2], parts.length > 3 ? parts[3] : 1];
    });
  const over = (top: Rgba, bottom: Rgba): Rgba => {
    const a = top[3];
    return [0, 1, 2].map((i) => top[i] * a + bottom[i] * (1 - a)).concat(1) as Rgba;
  };
  const luminance = ([r, g, b]: Rgba) => {
    const lin = (c: number) => {
      const s = c / 255;
      return s <= 0.03928 ? s / 12.92 : ((s + 0.055) / 1.055) ** 2.4;
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
  };
  const ratio = (a: Rgba, b: Rgba) => {
    const [x, y] = [luminance(a), luminance(b)];
    return (Math.max(x, y) + 0.05) / (Math.min(x, y) + 0.05);
  };
  /** The possible backgrounds behind an element: one colour, or each colour of a gradient on the way. */
  const backgrounds = (element: Element): Rgba[] => {
    const layers: Rgba[][] = [];
    for (let el: Element | null = element; el; el = el.parentElement) {
      // A backdrop drawn by a pseudo-element (absolute, behind the content) lies over the element's own background.
      for (const pseudo of ['::before', '::after']) {
        const ps = getComputedStyle(el, pseudo);
        if (ps.content === 'none' || ps.content === 'normal' || ps.position !== 'absolute' || !(parseInt(ps.zIndex, 10) < 0)) continue;
        const layer = ps.backgroundImage.includes('gradient') ? parse(ps.backgroundImage) : parse(ps.backgroundColor).filter((c) => c[3] > 0);
        if (layer.length > 0) layers.push(layer);
      }
      const style = getComputedStyle(el);
      const gradient = style.backgroundImage.includes('gradient') ? parse(style.backgroundImage) : [];
      if (gradient.length > 0) layers.push(gradient);
      else {
        const [colour] = parse(style.backgroundColor);
        if (colour && colour[3] > 0) layers.push([colour]);
      }
      if (layers.length > 0 && layers[layers.length - 1].every((c) => c[3] === 1)) break;
    }
    let result: Rgba[] = [[255, 255, 255, 1]];
    for (const layer of layers.reverse()) result = layer.flatMap((top) => result.map((bottom) => over(top, bottom)));
    return result;
  };
  const pairs: Pair[] = [];
  for (const element of document.querySelectorAll('body *')) {
    const ownText = [...element.childNodes].some((n) => n.nodeType === Node.TEXT_NODE && n.textContent!.trim() !== '');
    if (!ownText || element.closest('svg, .katex')) continue;
    const rect = element.getBoundingClientRect();
    const style = getComputedStyle(element);
    if (rect.width === 0 || rect.height === 0 || style.visibility === 'hidden') continue;
    const [colour] = parse(style.color);
    const worst = Math.min(...backgrounds(element).map((bg) => ratio(over(colour, bg), bg)));
    pairs.push({ text: element.textContent!.trim().slice(0, 40), where: element.className.toString(), ratio: Math.round(worst * 100) / 100 });
  }
  return pairs;
}

/** The texts under 4.5:1 on the page now (after checking that texts were found at all). */
export async function lowContrast(browser: WebdriverIO.Browser): Promise<Pair[]> {
  const pairs = (await browser.execute(measureContrast)) as Pair[];
  if (pairs.length <= 5) throw new Error(`only ${pairs.length} texts found: the page is not drawn`);
  return pairs.filter((pair) => pair.ratio < 4.5);
}
