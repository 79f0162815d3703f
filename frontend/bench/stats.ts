// Figures for benchmark output.

export function percentile(samples: number[], p: number): number {
  if (samples.length === 0) return NaN;
  const sorted = [...samples].sort((a, b) => a - b);
  const index = Math.min(sorted.length - 1, Math.max(0, Math.ceil((p / 100) * sorted.length) - 1));
  return sorted[index];
}

export const median = (samples: number[]) => percentile(samples, 50);

/** Prints one line: "bench <name>: median X ms, p95 Y ms (n samples)". */
export function reportTimes(name: string, samplesMs: number[]): void {
  const line = `bench ${name}: median ${median(samplesMs).toFixed(3)} ms, p95 ${percentile(samplesMs, 95).toFixed(3)} ms (${samplesMs.length} samples)`;
  process.stdout.write(line + '\n');
}
