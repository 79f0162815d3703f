// Field contents for the benchmarks.

const FORMULAS = ['x^2', '\\frac{a}{b}', '\\sum_{k=1}^{n} k', '\\sqrt{2}', '\\int_0^1 f(t)\\,dt', 'e^{i\\pi}+1=0', '\\alpha_{i}', '\\binom{n}{k}'];

/** Paragraphs of prose holding `formulas` inline formulas, every tenth in display mode, `chars` characters long in all. */
export function fieldWithFormulas(formulas: number, chars: number, paragraphs: number): string {
  const perParagraph = Math.ceil(formulas / paragraphs);
  const parts: string[] = [];
  let written = 0;
  for (let p = 0; p < paragraphs; p++) {
    let text = '';
    for (let f = 0; f < perParagraph && written < formulas; f++, written++) {
      const latex = FORMULAS[written % FORMULAS.length];
      text += written % 10 === 9 ? ` then $$${latex}$$ ` : ` where $${latex}$ holds`;
    }
    parts.push(text);
  }
  const filler = Math.max(0, Math.floor((chars - parts.join('').length) / paragraphs));
  return parts.map((text) => `<p><span style="white-space: pre-wrap; ">${'lorem ipsum '.repeat(Math.ceil(filler / 12)).slice(0, filler)}${text}</span></p>`).join('');
}
