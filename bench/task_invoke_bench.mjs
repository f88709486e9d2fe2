// A file task whose worker calls `invoke("path.exists")` CALLS times, one after another,
// from its sandboxed frame (port -> page -> bridge -> back end), beside the same number of
// round trips of the page's own bridge; prints the time per call of both and the difference
// the sandbox adds.
// Run: TREVANQUIL_EXE=build/release/trevanquil xvfb-run -a node bench/task_invoke_bench.mjs
import { join } from "node:path";

import { writePng } from "../tests/e2e/fixture_pack.mjs";
import { endedTask, runFunction, startWithFunction } from "../tests/e2e/task_steps.mjs";

const CALLS = Number(process.env.CALLS || 10_000);

const WORKER = `async function main({ action, task }) {
  const path = action.parameters.input_paths[0];
  const started = performance.now();
  for (let i = 0; i < ${CALLS}; i += 1) await task.methods.invoke("path.exists", { path });
  task.result.output = { ms: performance.now() - started };
}
`;

const cleanups = [];
try {
  const app = await startWithFunction({ after: (fn) => cleanups.push(fn) }, "invoke_bench", {
    title: "Invoke bench",
    extensions: ["png"],
    worker: WORKER,
  });
  const picture = writePng(join(app.root, "pictures", "a.png"));

  const bridge = await app.executeAsync(
    `const done = arguments[arguments.length - 1];
     const [path, calls] = [arguments[0], arguments[1]];
     (async () => {
       const params = JSON.stringify({ path });
       const started = performance.now();
       for (let i = 0; i < calls; i += 1) {
         await window.__TREVANQUIL__.invoke("file_function_command_invoke", { command: "path.exists", params });
       }
       done(performance.now() - started);
     })();`,
    picture,
    CALLS,
  );

  await runFunction(app, "file.invoke_bench", [picture]);
  const task = await endedTask(app, "file.invoke_bench");
  if (task.result.status !== "ok") throw new Error(`the task failed: ${task.result.message}`);
  const sandbox = task.result.output.ms;

  const per = (ms) => `${((ms / CALLS) * 1000).toFixed(1)} us`;
  console.log(`calls: ${CALLS} sequential "path.exists"`);
  console.log(`bridge round trip from the page:       ${per(bridge)} per call (${bridge.toFixed(0)} ms in all)`);
  console.log(`through the worker frame and the page: ${per(sandbox)} per call (${sandbox.toFixed(0)} ms in all)`);
  console.log(`added by the sandbox:                  ${per(sandbox - bridge)} per call`);
} finally {
  for (const cleanup of cleanups.reverse()) await cleanup();
}
