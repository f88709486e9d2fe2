// Measures the built interface: file sizes (plain and brotli) and, in Chromium with the
// stand-in shell, the time from navigation start to the first paint and to the home page
// showing its navigation with texts. Prints numbers; asserts nothing.

import { readdirSync, readFileSync, statSync } from 'node:fs';
import { join, relative } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';

import { afterAll, beforeAll, it } from 'vitest';

import { open_page, start_session, type Session } from '../tests/browser/support/browser';
import { healthy_back_end } from '../tests/browser/support/fixtures';
import { DIST_DIR } from '../tests/browser/support/static_server';

const RUNS = 15;

function files_below(folder: string): string[] {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? files_below(path) : [path];
  });
}

function brotli_size(path: string): number {
  return brotliCompressSync(readFileSync(path), { params: { [constants.BROTLI_PARAM_QUALITY]: 11 } }).length;
}

const kb = (bytes: number) => `${(bytes / 1024).toFixed(1)} KB`;

function median(values: number[]): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

let session: Session;
beforeAll(async () => {
  session = await start_session();
});
afterAll(async () => {
  await session?.close();
});

it('sizes of the built files', () => {
  const rows = files_below(DIST_DIR).map((path) => ({
    file: `/${relative(DIST_DIR, path)}`,
    plain: statSync(path).size,
    brotli: brotli_size(path),
  }));
  rows.sort((a, b) => b.plain - a.plain);
  for (const row of rows) console.log(`${row.file.padEnd(44)} ${kb(row.plain).padStart(10)} ${kb(row.brotli).padStart(10)}`);
  const index = readFileSync(join(DIST_DIR, 'index.html'), 'utf8');
  const entry = [...index.matchAll(/(?:src|href)="(\/assets\/[^"]+\.(?:js|css))"/g)].map((match) => match[1]);
  const entry_rows = rows.filter((row) => entry.includes(row.file));
  const sum = (list: typeof rows, field: 'plain' | 'brotli') => list.reduce((total, row) => total + row[field], 0);
  console.log(`entry script and style sheet: ${kb(sum(entry_rows, 'plain'))} plain, ${kb(sum(entry_rows, 'brotli'))} brotli`);
  console.log(`all files: ${kb(sum(rows, 'plain'))} plain, ${kb(sum(rows, 'brotli'))} brotli (${rows.length} files)`);
});

it('time to the first paint and to the home page', async () => {
  const first_paint: number[] = [];
  const home_shown: number[] = [];
  for (let run = 0; run < RUNS; run += 1) {
    const { page } = await open_page(session, { answers: healthy_back_end() });
    const shown_at = await page.waitForFunction(() => {
      const button = document.querySelector('nav button');
      return button && button.textContent === 'Home' ? performance.now() : null;
    });
    home_shown.push(Number(await shown_at.jsonValue()));
    first_paint.push(await page.evaluate(() => performance.getEntriesByName('first-paint')[0]?.startTime ?? Number.NaN));
    await page.context().close();
  }
  console.log(`first paint: median ${median(first_paint).toFixed(0)} ms over ${RUNS} loads`);
  console.log(`home page with its texts: median ${median(home_shown).toFixed(0)} ms over ${RUNS} loads`);
});
