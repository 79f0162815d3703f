// Benchmarks: ordinary programs that measure and print figures, run by `make bench`.
// They live in src/**/*.bench.ts(x) and never run with the unit tests.
import { defineConfig } from 'vitest/config';
import base from './vite.config';

// Spread rather than mergeConfig: merging would append the unit tests' include list.
export default defineConfig({
  ...base,
  test: {
    ...base.test,
    include: ['src/**/*.bench.{ts,tsx}'],
    passWithNoTests: true,
    testTimeout: 600_000,
    silent: false,
    fileParallelism: false,
  },
});
