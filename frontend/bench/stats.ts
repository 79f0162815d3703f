// Figures for benchmark output.

import { loadavg } from 'node:os';

export function percentile(samples: number[], p: number): number {
  if (samples.length === 0) return NaN;
  const sorted = [...samples].sort((a, b) => a - b);
  const index = Math.min(sorted.length - 1, Math.max(0, Math.ceil((p / 100) * sorted.length) - 1));
  return sorted[index];
}

export const median = (samples: number[]) => percentile(samples, 50);

/** The machine's 1, 5 and 15 minute load averages: figures from a busy machine read differently. */
export const loadAverage = () => loadavg().map((n) => n.toFixed(2)).join(' ');

/** Prints one line: "bench <name>: median X ms, p95 Y ms (n samples, load average a b c)". */
export function reportTimes(name: string, samplesMs: number[]): void {
  const line = `bench ${name}: median ${median(samplesMs).toFixed(3)} ms, p95 ${percentile(samplesMs, 95).toFixed(3)} ms (${samplesMs.length} samples, load average ${loadAverage()})`;
  process.stdout.write(line + '\n');
}
