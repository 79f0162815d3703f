import { defineConfig } from 'vitest/config';

// End-to-end specs (e2e/*.e2e.ts) drive the built executable through
// WebKitWebDriver. One app at a time: the machine may have two cores only.
export default defineConfig({
  test: {
    environment: 'node',
    include: ['e2e/**/*.e2e.ts'],
    globalSetup: ['e2e/globalSetup.ts'],
    fileParallelism: false,
    maxWorkers: 1,
    testTimeout: 120_000,
    hookTimeout: 120_000,
    teardownTimeout: 30_000,
  },
});
