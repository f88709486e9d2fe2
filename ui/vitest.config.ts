import { defineConfig } from 'vitest/config';

// Pure functions of the interface, next to the code they test.
export default defineConfig({
  test: {
    include: ['src/**/*.test.ts'],
    environment: 'node',
  },
});
