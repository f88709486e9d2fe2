import react from '@vitejs/plugin-react';
import { defineConfig } from 'vite';

// The release server's default address comes from the same build setting as the back end's.
const RELEASE_BASE_DEFAULT = process.env.TREVANQUIL_RELEASE_BASE_DEFAULT || 'https://releases.trevanquil.app';

export default defineConfig({
  plugins: [react()],
  define: { __RELEASE_BASE_DEFAULT__: JSON.stringify(RELEASE_BASE_DEFAULT) },
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    // The shell serves the files itself; no source maps are shipped inside the program.
    sourcemap: false,
    target: 'es2022',
  },
});
