// Traces one image with the npm tracer @neplex/vectorizer using the settings our tracer has
// fixed, writes the SVG, and prints the median time of `runs` calls in milliseconds.
// Usage: node trace_peer.mjs PEER_DIR INPUT OUTPUT colour|binary RUNS
import { createRequire } from 'module';
import fs from 'fs';

const [peerDir, input, output, mode, runs] = process.argv.slice(2);
const tracer = createRequire(peerDir + '/')('@neplex/vectorizer');
const config = {
  colorMode: mode === 'colour' ? tracer.ColorMode.Color : tracer.ColorMode.Binary,
  hierarchical: tracer.Hierarchical.Stacked,
  mode: tracer.PathSimplifyMode.Spline,
  filterSpeckle: 4,
  colorPrecision: 6,
  layerDifference: 16,
  cornerThreshold: 60,
  lengthThreshold: 4.0,
  maxIterations: 10,
  spliceThreshold: 45,
  pathPrecision: 2,
};
const data = fs.readFileSync(input);
const times = [];
let svg = '';
for (let i = 0; i < Number(runs || 1); i++) {
  const start = process.hrtime.bigint();
  svg = tracer.vectorizeSync(data, config);
  times.push(Number(process.hrtime.bigint() - start) / 1e6);
}
fs.writeFileSync(output, svg);
times.sort((a, b) => a - b);
console.log(times[Math.floor(times.length / 2)].toFixed(2));
