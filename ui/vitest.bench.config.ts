import { defineConfig } from 'vitest/config';

// Measurements of the built interface; run by bench/ui_size_and_paint.sh, never by CTest.
export default defineConfig({
  test: {
    include: ['bench/**/*.bench.ts'],
    environment: 'node',
    testTimeout: 300_000,
    hookTimeout: 60_000,
  },
});
