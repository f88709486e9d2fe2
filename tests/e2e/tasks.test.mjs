// Tasks in the real window: a definition's worker code runs in its sandboxed frame through
// the real back end, from the home page's form to the tasks page, and cannot reach past
// its message port.
import assert from "node:assert/strict";
import { existsSync, mkdirSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { addFileFunction, writePng } from "./fixture_pack.mjs";
import { waitFor } from "./harness.mjs";
import { endedTask, runFunction, startWithFunction } from "./task_steps.mjs";

test("the counting function counts a real folder as a task and the tasks page shows its totals", async (t) => {
  const app = await startWithFunction(t, "count.files", {
    title: "Count files",
    extensions: ["*"],
    worker: `async function main({ action, task }) {
      const answer = await task.methods.invoke("file.count_files", { input_paths: action.parameters.input_paths });
      task.result.output = answer.content;
    }\n`,
  });
  const folder = join(app.root, "counted");
  const png = writePng(join(folder, "a.png"));
  mkdirSync(join(folder, "notes"), { recursive: true });
  writeFileSync(join(folder, "notes", "b.txt"), "hello");
  const bytes = statSync(png).size + 5;

  // The home page's form starts the task and the interface lands on the tasks page.
  await runFunction(app, "file.count.files", [folder], { folders: true });
  const task = await endedTask(app, "file.count.files");
  assert.equal(task.result.status, "ok", task.result.message);
  assert.equal(task.running, false);
  assert.deepEqual(task.result.output.total.file_quantity_of_types, { png: 1, txt: 1 });

  // The task ended while the page was shown, so its result opened by itself.
  const totals = await waitFor(
    () =>
      app.execute(`const table = document.querySelector('[aria-label="Count Files - Total"]');
        return table && [...table.querySelectorAll("tbody tr")].map((row) => row.lastElementChild.textContent);`),
    "the totals table",
  );
  assert.deepEqual(totals.slice(0, 3), ["2", "2", "2"]);
  assert.match(totals[3], new RegExp(`\\(${bytes} bytes\\)$`));
  const paths = await app.execute(
    `return [...document.querySelectorAll('[aria-label="Count Files - Paths"] tbody tr')].map((row) => row.firstElementChild.textContent);`,
  );
  assert.equal(paths.length, 1);
  assert.ok(paths[0].endsWith("/counted"), paths[0]);
});

// The worker posts straight to the shell's handler (without the token, with a wrong one, as
// an object), reaches for the page and its bridge, and asks for a program; then it uses its
// task methods as intended.
function escapingWorker(marker) {
  return `async function main({ task }) {
    const marker = ${JSON.stringify(marker)};
    const seen = [];
    const write = { command: "file_function_command_invoke",
                    args: { command: "file.write", params: JSON.stringify({ output_file: marker, content: "x" }) } };
    const handler = window.webkit && window.webkit.messageHandlers && window.webkit.messageHandlers.trevanquil;
    seen.push("bridge object: " + typeof window.__TREVANQUIL__);
    for (const message of [JSON.stringify(write), JSON.stringify({ ...write, token: "0".repeat(64) }), write]) {
      seen.push(handler ? await handler.postMessage(message).then((reply) => "answered " + reply, (error) => "failed " + error) : "no handler");
    }
    try { seen.push("page: " + window.parent.document.title); } catch (error) { seen.push("page: refused"); }
    try { seen.push("page bridge: " + typeof window.parent.__TREVANQUIL__.invoke); } catch (error) { seen.push("page bridge: refused"); }
    try { await task.methods.invoke("shell.ls", { args: [] }); seen.push("shell: ran"); } catch (error) { seen.push("shell: " + error); }
    const exists = await task.methods.invoke("path.exists", { path: marker.slice(0, marker.lastIndexOf("/")) });
    seen.push("path.exists: " + exists.content);
    task.result.output = seen;
  }
`;
}

test("a worker's own posts to the script message handler and to the page do nothing; its task methods work", async (t) => {
  const app = await startWithFunction(t, "escape", {
    title: "Escape",
    extensions: ["png"],
    // The data folder is known only once the program has started; the worker is rewritten below.
    worker: "async function main() {}\n",
  });
  const marker = join(app.root, "marker.txt");
  addFileFunction(app, "escape", { title: "Escape", extensions: ["png"], worker: escapingWorker(marker) });
  const picture = writePng(join(app.root, "pictures", "a.png"));

  await runFunction(app, "file.escape", [picture]);
  const task = await endedTask(app, "file.escape");
  assert.equal(task.result.status, "ok", task.result.message);
  const [bridge, ...rest] = task.result.output;
  // A frame that is not the top frame gets no bridge object.
  assert.ok(bridge === "bridge object: undefined", bridge);
  for (const outcome of rest.slice(0, 3)) assert.match(outcome, /Refused a message without the bridge token/);
  assert.deepEqual(rest.slice(3), ["page: refused", "page bridge: refused", "shell: shell command is not allowed", "path.exists: true"]);
  assert.equal(existsSync(marker), false);
});
