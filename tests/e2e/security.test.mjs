// What the page's own frame may do and what other frames and addresses may not.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { createServer } from "node:http";
import { join } from "node:path";
import { test } from "node:test";

import { startApp } from "./harness.mjs";

// A sandboxed frame reaches the script message handler too; what it posts must do nothing.
test("a sandboxed sub-frame posting straight to the message handler leaves no file behind", async (t) => {
  const app = await startApp(t);
  const marker = join(app.root, "marker.txt");
  const write = { command: "file_function_command_invoke",
                  args: { command: "file.write", params: JSON.stringify({ output_file: marker, content: "x" }) } };
  const results = await app.executeAsync(`
    const done = arguments[arguments.length - 1];
    const write = arguments[0];
    const attempts = [JSON.stringify(write), JSON.stringify({ ...write, token: "0".repeat(64) }), write];
    const frame = document.createElement("iframe");
    frame.sandbox = "allow-scripts";
    frame.srcdoc = "<script>(" + (async (attempts) => {
      const handler = window.webkit.messageHandlers.trevanquil;
      const outcome = [typeof window.__TREVANQUIL__];
      for (const message of attempts) {
        outcome.push(await handler.postMessage(message).then((reply) => "answered " + reply, (e) => "failed " + e));
      }
      parent.postMessage(outcome, "*");
    }).toString() + ")(" + JSON.stringify(attempts) + ")<\\/script>";
    window.addEventListener("message", (event) => done(event.data), { once: true });
    document.body.appendChild(frame);`, write);
  assert.equal(results[0], "undefined", "the frame has no bridge object");
  for (const outcome of results.slice(1)) assert.match(outcome, /Refused a message without the bridge token/);
  assert.equal(existsSync(marker), false);

  // The same write from the page's own bridge works, so the frame's failure is the gate's.
  const own = await app.invoke(write.command, write.args);
  assert.equal(own.error, undefined);
  assert.equal(existsSync(marker), true);
});

test("links and frames to another origin do not navigate", async (t) => {
  let requests = 0;
  const server = createServer((request, response) => {
    requests += 1;
    response.end("<title>elsewhere</title>");
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  t.after(() => server.close());
  const outside = `http://127.0.0.1:${server.address().port}/`;

  const app = await startApp(t);
  await app.execute(`
    for (const [id, target] of [["same", ""], ["blank", "_blank"]]) {
      const link = document.createElement("a");
      link.id = id;
      link.href = arguments[0];
      link.target = target;
      link.textContent = id;
      link.style.display = "block";
      // Above the page's own toasts (a data folder without packs has no language list).
      link.style.position = "relative";
      link.style.zIndex = "10000";
      document.body.prepend(link);
    }`, outside);
  await app.click("#same");
  await app.waitForLog(`Refused to navigate to ${outside}`);
  await app.click("#blank");
  await app.waitForLog(`Refused to open a new window for ${outside}`);
  await app.execute(`const frame = document.createElement("iframe"); frame.src = arguments[0]; document.body.append(frame);`, outside);
  await waitForRefusals(app, outside, 2);

  assert.equal(await app.url(), "trevanquil://app/");
  assert.equal(await app.title(), "Trevanquil");
  assert.equal(requests, 0);
});

async function waitForRefusals(app, address, count) {
  const { waitFor } = await import("./harness.mjs");
  await waitFor(
    () => app.logMessages().filter((m) => m === `Refused to navigate to ${address}`).length >= count,
    `${count} refused navigations`,
  );
}
