import { defineConfig } from 'vitest/config';
import react from '@vitejs/plugin-react';
import type { Plugin } from 'vite';

// `make dev` gives the app and the dev server one bridge token; the served
// page carries it the way the app's own entry page does.
function devBridgeToken(): Plugin {
  return {
    name: 'mathloom-dev-bridge-token',
    apply: 'serve',
    transformIndexHtml() {
      const token = process.env.MATHLOOM_BRIDGE_TOKEN;
      return token ? [{ tag: 'meta', attrs: { name: 'mathloom-bridge', content: token }, injectTo: 'head-prepend' }] : [];
    },
  };
}

// Test builds (`make build TEST_HOOKS=ON`, which `make test` and `make bench`
// run) and the unit tests carry the pages under src/testPages; release builds
// compile them out.
const testPages = process.env.MATHLOOM_TEST_PAGES === 'ON' || process.env.VITEST === 'true';

export default defineConfig({
  plugins: [react(), devBridgeToken()],
  define: { __MATHLOOM_TEST_PAGES__: JSON.stringify(testPages) },
  // The built page is served from the app's own scheme; relative asset paths keep it origin-agnostic.
  base: './',
  build: {
    outDir: 'dist',
    assetsDir: 'assets',
    // One style sheet, read before the first screen. Scripts are split where
    // the code imports a page dynamically (the editor page), so a start
    // evaluates only what the dashboard needs; the executable embeds every
    // chunk and serves it from memory.
    cssCodeSplit: false,
  },
  test: {
    environment: 'jsdom',
    include: ['src/**/*.test.{ts,tsx}', 'bench/**/*.test.ts'],
    passWithNoTests: true,
    // The note stylesheet is read as text (?raw), which needs CSS files to be processed.
    css: { include: [/documentStyles\.css/] },
  },
});
