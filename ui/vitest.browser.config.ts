import { defineConfig } from 'vitest/config';

// The built interface in Debian's Chromium, driven by playwright-core.
export default defineConfig({
  test: {
    include: ['tests/browser/**/*.test.ts'],
    environment: 'node',
    testTimeout: 60_000,
    hookTimeout: 60_000,
    // Waits end on the awaited event; the long limit only matters on a loaded machine.
    expect: { poll: { timeout: 20_000, interval: 50 } },
    // Each file starts its own browser; two at a time keeps a loaded machine responsive.
    maxWorkers: 2,
  },
});
