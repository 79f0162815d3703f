import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';

export default defineConfig({
  plugins: [react()],
  // The built page is served from the app's own scheme; relative asset paths keep it origin-agnostic.
  base: './',
  build: {
    outDir: 'dist',
    assetsDir: 'assets',
    // One script bundle and one style sheet: the executable embeds them.
    cssCodeSplit: false,
    rollupOptions: { output: { inlineDynamicImports: true } },
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}'],
    passWithNoTests: true,
  },
});
