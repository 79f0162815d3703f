import { defineConfig } from 'vitest/config';

// `make bench`: the cold-start benchmark on the e2e suite's private display.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/bench/**/*.bench-e2e.ts'],
    globalSetup: ['e2e/globalSetup.ts'],
    fileParallelism: false,
    testTimeout: 600_000,
    hookTimeout: 120_000,
  },
});
