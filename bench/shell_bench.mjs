// The desktop shell under Xvfb, driven through the end-to-end harness:
//   - time from process start, and from the main window's creation, to the home page's first
//     contentful paint (median of RUNS starts, with an English translation pack): before
//     the home page only the dark background and the CSS spinner can be painted, neither of
//     them content, so the first contentful paint is the home page's navigation,
//   - resident memory of the program and of its web processes once the page is idle,
//   - round trips of "config_call ui get_all" and of a routed "path.exists" from the page,
//   - 1,000 requests in flight at once, all answered.
// Run: TREVANQUIL_EXE=build/release/trevanquil xvfb-run -a node bench/shell_bench.mjs
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";

import { childProcesses, startApp, waitFor } from "../tests/e2e/harness.mjs";
import { translationPack } from "../tests/e2e/fixture_pack.mjs";

const RUNS = Number(process.env.RUNS || 5);
const ROUND_TRIPS = 500;
const IN_FLIGHT = 1000;

// The driver forks long before it starts the program (it closes every descriptor first),
// so the start is stamped by a wrapper that then becomes the program.
const stampDir = mkdtempSync(join(tmpdir(), "trevanquil-bench-"));
const stampFile = join(stampDir, "start");
const wrapper = join(stampDir, "stamped-start");
writeFileSync(wrapper, `#!/bin/sh\ndate +%s%N > "${stampFile}"\nexec "${process.env.TREVANQUIL_EXE}" "$@"\n`, { mode: 0o755 });
process.on("exit", () => rmSync(stampDir, { recursive: true, force: true }));

function processStartMs() {
  return Number(BigInt(readFileSync(stampFile, "utf8").trim()) / 1000n) / 1000;
}

function memoryKiB(pid) {
  const status = readFileSync(`/proc/${pid}/status`, "utf8");
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, "utf8");
  return { rss: Number(status.match(/^VmRSS:\s+(\d+)/m)[1]), pss: Number(rollup.match(/^Pss:\s+(\d+)/m)[1]) };
}

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const ENGLISH = translationPack([
  { code: "en", name: "English", files: { app: { home: { title: "Home" }, tools: { title: "Tools" }, settings: { title: "Settings" } } } },
]);
const START_OPTIONS = {
  binary: wrapper,
  // Saved settings: English, and no update check reaching out of the machine meanwhile.
  appData: { ...ENGLISH, "settings/user/ui.json": { lang: "en", switchAutoUpdate: false } },
  log: "info,kestrix::shell::window=debug",
};

async function withApp(use, env = {}) {
  const cleanups = [];
  try {
    const app = await startApp({ after: (fn) => cleanups.push(fn) }, { ...START_OPTIONS, env });
    return await use(app);
  } finally {
    for (const cleanup of cleanups) await cleanup();
  }
}

// When the log line ending in `message` was written ("main start": the libraries are loaded
// and main() runs; "Main window created": the window and its web view exist).
function logLineMs(app, message) {
  const line = app.log().split("\n").find((l) => l.endsWith(` ${message}`));
  const [date, time] = line.split(" ");
  return Date.parse(`${date}T${time.slice(0, 12)}Z`);
}

// RUNS starts; for each, milliseconds from the process start and from the window's creation.
async function measureStarts(env = {}) {
  const runs = { paint: [], main: [], windowToPaint: [], windowToNavigation: [] };
  for (let run = 0; run < RUNS; run += 1) {
    await withApp(async (app) => {
      // The page may be complete a moment before it is painted.
      const { paint, navigation } = await waitFor(() => app.execute(`
        const entry = performance.getEntriesByName("first-contentful-paint")[0] || performance.getEntriesByName("first-paint")[0];
        return entry ? { paint: performance.timeOrigin + entry.startTime, navigation: performance.timeOrigin } : null;`),
        "the first paint");
      const start = processStartMs();
      const window = logLineMs(app, "Main window created");
      runs.paint.push(paint - start);
      runs.main.push(logLineMs(app, "main start") - start);
      runs.windowToPaint.push(paint - window);
      runs.windowToNavigation.push(navigation - window);
    }, env);
  }
  return runs;
}

const summary = (values) => `median ${median(values).toFixed(0)} ms (${values.map((value) => value.toFixed(0)).join(", ")})`;

const starts = await measureStarts();
console.log(`start to first paint: ${summary(starts.paint)} over ${RUNS} starts`);
console.log(`  of which process start to main(): ${summary(starts.main)} (loading GTK, WebKit and the other libraries)`);
console.log(`window creation to the home page's first paint: ${summary(starts.windowToPaint)}`);
console.log(`  of which window creation to the page's navigation start: ${summary(starts.windowToNavigation)} (set-up hook, web process start)`);
// Xvfb offers only software GL: the composited first frame is slow there, not the page.
const uncomposited = await measureStarts({ WEBKIT_DISABLE_COMPOSITING_MODE: "1" });
console.log(`  the same without accelerated compositing: ${summary(uncomposited.windowToPaint)}`);

await withApp(async (app) => {
  await app.invoke("config_call", { scope: "ui", action: "get_all", params: "{}" });
  const processes = [{ pid: app.pid, name: "trevanquil" }, ...childProcesses(app.pid)];
  let rss = 0;
  let pss = 0;
  for (const { pid, name } of processes) {
    const memory = memoryKiB(pid);
    rss += memory.rss;
    pss += memory.pss;
    console.log(`memory ${name}: ${(memory.rss / 1024).toFixed(1)} MiB resident, ${(memory.pss / 1024).toFixed(1)} MiB proportional`);
  }
  console.log(`memory in all: ${(rss / 1024).toFixed(1)} MiB resident (shared pages counted in each), ${(pss / 1024).toFixed(1)} MiB proportional`);

  for (const [label, command, args] of [
    ["config_call ui get_all", "config_call", { scope: "ui", action: "get_all", params: "{}" }],
    ["routed path.exists", "file_function_command_invoke", { command: "path.exists", params: JSON.stringify({ path: "/" }) }],
  ]) {
    // The page's clock is coarse (WebKit rounds it), so the whole run is timed at once.
    const ms = await app.executeAsync(`
      const [command, args, count, done] = arguments;
      (async () => {
        const start = performance.now();
        for (let i = 0; i < count; i += 1) await window.__TREVANQUIL__.invoke(command, args);
        done(performance.now() - start);
      })().catch((error) => done(String(error)));`, command, args, ROUND_TRIPS);
    console.log(`round trip ${label}: ${((ms / ROUND_TRIPS) * 1000).toFixed(0)} µs on average over ${ROUND_TRIPS} in a row`);
  }

  const burst = await app.executeAsync(`
    const [count, done] = arguments;
    const start = performance.now();
    const calls = [];
    for (let i = 0; i < count; i += 1) {
      calls.push(window.__TREVANQUIL__.invoke("file_function_command_invoke",
        { command: "path.exists", params: JSON.stringify({ path: "/tmp/" + i }) }));
    }
    Promise.allSettled(calls).then((results) => done({
      answered: results.filter((r) => r.status === "fulfilled").length,
      ms: performance.now() - start,
    }));`, IN_FLIGHT);
  console.log(`${IN_FLIGHT} requests in flight: ${burst.answered} answered in ${burst.ms.toFixed(0)} ms`);
});
