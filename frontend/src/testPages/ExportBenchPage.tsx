// Offers the export page generator to the in-WebKit benchmark as
// `window.exportBench`: it times generating the page for the benchmark note
// with the application's own embedded assets, in the engine users run (the
// print page includes typesetting its formulas).

import { useEffect } from 'react';
import { exportAssets } from '../export/exportAssets';
import { generateExportPage } from '../export/exportPage';
import type { ExportTarget } from '../export/sections';
import { exportBenchNote } from './exportBenchNote';

async function timeGeneration(runs: number, target: ExportTarget = 'html'): Promise<number[]> {
  const assets = await exportAssets();
  const { blocks } = exportBenchNote();
  const samples: number[] = [];
  for (let run = 0; run < runs; run++) {
    const start = performance.now();
    generateExportPage(blocks, 'Bench note', assets, { target });
    samples.push(performance.now() - start);
    // Let the page breathe between runs, as separate exports would.
    await new Promise((resolve) => setTimeout(resolve, 0));
  }
  return samples;
}

export default function ExportBenchPage() {
  useEffect(() => {
    const win = window as unknown as { exportBench?: { timeGeneration: typeof timeGeneration } };
    win.exportBench = { timeGeneration };
    return () => void delete win.exportBench;
  }, []);
  return <p>Export benchmark</p>;
}
