// Median and 95th percentile of timing samples, printed as one line.
export function reportTimes(name, samples) {
  const sorted = [...samples].sort((a, b) => a - b);
  const at = (p) => sorted[Math.min(sorted.length - 1, Math.max(0, Math.ceil((p / 100) * sorted.length) - 1))];
  console.log(`bench ${name}: median ${at(50).toFixed(3)} ms, p95 ${at(95).toFixed(3)} ms (${samples.length} samples)`);
}
