import { defineConfig } from 'vitest/config';

// The built interface in Debian's Chromium, driven by playwright-core.
export default defineConfig({
  test: {
    include: ['tests/browser/**/*.test.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // Each file starts its own browser; two at a time keeps a loaded machine responsive.
    maxWorkers: 2,
  },
});
