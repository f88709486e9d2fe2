// Closing the window ends the program's children; a restart starts the program afresh.
import assert from "node:assert/strict";
import { test } from "node:test";

import { childProcesses, processEnded, processInfo, waitFor } from "./harness.mjs";
import { startApp } from "./harness.mjs";

test("closing the window writes the shutdown lines and ends a child started by a shell. command", async (t) => {
  const app = await startApp(t);
  // Not awaited: the command waits for its program, which the shutdown ends.
  await app.execute(`window.__TREVANQUIL__.invoke("action_call",
    { action: "shell.sleep", params: JSON.stringify({ arguments: ["300"] }) }).catch(() => {});`);
  const sleeper = await waitFor(() => childProcesses(app.pid).find((child) => child.name === "sleep"), "sleep to start");

  await app.closeWindow();
  await waitFor(() => processEnded(sleeper.pid), "the child to end");
  const messages = app.logMessages();
  const closing = messages.indexOf("Closing app, kill all child processes...");
  assert.ok(closing >= 0, messages.join("\n"));
  assert.equal(messages[closing + 1], `Current process id: ${app.pid}`);
  const killed = messages.slice(closing + 2).filter((m) => m.startsWith("Killed child process: "));
  assert.ok(killed.includes(`Killed child process: ${sleeper.pid}, sleep`), killed.join("\n"));
  assert.ok(killed.some((m) => m.endsWith(", WebKitWebProces")), "the web process is a child too");
});

test("plugin:process|restart replaces the program with a fresh start of itself", async (t) => {
  const app = await startApp(t);
  // The page goes away with the program, so the driver may lose this call's own answer.
  await app.execute(`window.__TREVANQUIL__.invoke("plugin:process|restart", {});`).catch(() => {});
  await waitFor(() => app.logMessages().filter((m) => m === "main start").length === 2, "the second start");
  assert.ok(app.logMessages().includes("Closing app, kill all child processes..."));
  const info = processInfo(app.pid);
  assert.ok(info && !processEnded(app.pid), "the same process runs on");
  assert.equal(info.name, "trevanquil");
  // The fresh start opens its window again: its web process is a new child.
  await waitFor(() => childProcesses(app.pid).some((c) => c.name === "WebKitWebProces"), "the new web process");
});
