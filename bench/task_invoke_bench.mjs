// A file task whose worker calls `invoke("path.exists")` CALLS times, one after another,
// from its sandboxed frame (frame -> page -> bridge -> back end), beside the same number of
// round trips of the page's own bridge: on the home page, and on the tasks page while a task
// runs (its row's spinner redraws the page, which slows every round trip). Prints the time
// per call of each and what the frame adds over the bridge on the same page.
// Run: TREVANQUIL_EXE=build/release/trevanquil xvfb-run -a node bench/task_invoke_bench.mjs
import { join } from "node:path";

import { addFileFunction, startWithPacks, writePng } from "../tests/e2e/fixture_pack.mjs";
import { endedTask, runFunction } from "../tests/e2e/task_steps.mjs";

const CALLS = Number(process.env.CALLS || 10_000);

const WORKER = `async function main({ action, task }) {
  const path = action.parameters.input_paths[0];
  const started = performance.now();
  for (let i = 0; i < ${CALLS}; i += 1) await task.methods.invoke("path.exists", { path });
  task.result.output = { ms: performance.now() - started };
}
`;

const BRIDGE_LOOP = `const done = arguments[arguments.length - 1];
  const [path, calls] = [arguments[0], arguments[1]];
  (async () => {
    const params = JSON.stringify({ path });
    const started = performance.now();
    for (let i = 0; i < calls; i += 1) {
      await window.__TREVANQUIL__.invoke("file_function_command_invoke", { command: "path.exists", params });
    }
    done(performance.now() - started);
  })();`;

const cleanups = [];
try {
  const app = await startWithPacks(
    { after: (fn) => cleanups.push(fn) },
    (app) => {
      addFileFunction(app, "invoke_bench", { title: "Invoke bench", extensions: ["png"], worker: WORKER });
      // A task that never ends keeps a running row on the tasks page.
      addFileFunction(app, "endless", { title: "Endless", extensions: ["png"], worker: "function main() { return new Promise(() => {}); }\n" });
    },
    { app: { home: { title: "Home" }, zelths: { run: "Run" } } },
  );
  const picture = writePng(join(app.root, "pictures", "a.png"));

  const home = await app.executeAsync(BRIDGE_LOOP, picture, CALLS);
  await runFunction(app, "file.endless", [picture]);
  const tasks_page = await app.executeAsync(BRIDGE_LOOP, picture, CALLS);

  await runFunction(app, "file.invoke_bench", null);
  const task = await endedTask(app, "file.invoke_bench");
  if (task.result.status !== "ok") throw new Error(`the task failed: ${task.result.message}`);
  const sandbox = task.result.output.ms;

  const per = (ms) => `${((ms / CALLS) * 1000).toFixed(1)} us`;
  console.log(`calls: ${CALLS} sequential "path.exists"`);
  console.log(`bridge round trip, home page:               ${per(home)} per call (${home.toFixed(0)} ms in all)`);
  console.log(`bridge round trip, tasks page, task running: ${per(tasks_page)} per call (${tasks_page.toFixed(0)} ms in all)`);
  console.log(`through the worker frame and the page:       ${per(sandbox)} per call (${sandbox.toFixed(0)} ms in all)`);
  console.log(`added by the frame (same page):              ${per(sandbox - tasks_page)} per call`);
} finally {
  for (const cleanup of cleanups.reverse()) await cleanup();
}
