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

/**
 * The percentile of samples read from a clock that moves in whole ticks
 * (WebKit's `performance.now()` moves in whole milliseconds, so a frame's
 * time reads as 8 or 9, never 8.4). Each reading stands for the tick around
 * it and the percentile is interpolated within its tick, as for grouped data:
 * a finer figure from the same samples than the plain percentile, which can
 * only land on a whole tick.
 */
export function tickPercentile(samples: number[], p: number, tick = 1): number {
  if (samples.length === 0) return NaN;
  const counts = new Map<number, number>();
  for (const sample of samples) {
    const reading = Math.round(sample / tick);
    counts.set(reading, (counts.get(reading) ?? 0) + 1);
  }
  const readings = [...counts.keys()].sort((a, b) => a - b);
  const rank = (p / 100) * samples.length;
  let below = 0;
  for (const reading of readings) {
    const count = counts.get(reading)!;
    if (below + count >= rank) return (reading - 0.5 + (rank - below) / count) * tick;
    below += count;
  }
  return (readings[readings.length - 1] + 0.5) * tick;
}

/** Prints the interpolated median and p95 of samples from a millisecond clock, beside `reportTimes`' line. */
export function reportTickTimes(name: string, samplesMs: number[]): void {
  process.stdout.write(
    `bench ${name}, within the 1 ms tick: median ${tickPercentile(samplesMs, 50).toFixed(2)} ms, p95 ${tickPercentile(samplesMs, 95).toFixed(2)} ms (${samplesMs.length} samples)\n`,
  );
}
