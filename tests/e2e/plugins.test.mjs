// The plug-in commands the interface relies on, called from the page.
import assert from "node:assert/strict";
import { existsSync } from "node:fs";
import { createServer } from "node:http";
import { test } from "node:test";

import { startApp } from "./harness.mjs";

test("open and save dialogs are answered through the automation hook", async (t) => {
  const app = await startApp(t);
  app.answerDialogs([["/tmp/a.png", "/tmp/b.png"], "/tmp/out.svg", null]);
  const open = { options: { multiple: true, title: "Pick", filters: [{ name: "Images", extensions: ["png"] }] } };
  assert.deepEqual(await app.invoke("plugin:dialog|open", open), { ok: ["/tmp/a.png", "/tmp/b.png"] });
  assert.deepEqual(await app.invoke("plugin:dialog|save", { options: { defaultPath: "/tmp/x.svg" } }), { ok: "/tmp/out.svg" });
  assert.deepEqual(await app.invoke("plugin:dialog|open", { options: { directory: true } }), { ok: null });
  assert.deepEqual(app.dialogRequests(), [
    { command: "open", options: open.options },
    { command: "save", options: { defaultPath: "/tmp/x.svg" } },
    { command: "open", options: { directory: true } },
  ]);
  assert.deepEqual(await app.invoke("plugin:dialog|open", { options: { multiple: "yes" } }),
    { error: "invalid args `options` for command `open`: `multiple` must be a boolean" });
});

test("events reach the page's listeners until they unlisten", async (t) => {
  const app = await startApp(t);
  const received = await app.executeAsync(`
    const done = arguments[arguments.length - 1];
    const bridge = window.__TREVANQUIL__;
    const seen = [];
    (async () => {
      const stop = await bridge.listen("notify_user", (e) => seen.push(["notify", e.event, e.payload]));
      await bridge.listen("barrier", (e) => { seen.push(["barrier", e.payload]); if (e.payload === 2) done(seen); });
      await bridge.emit("notify_user", { scope: "task", data: { message: "hi", name: "n", type: "info" } });
      await bridge.invoke("plugin:event|emit_to", { target: "main", event: "barrier", payload: 1 });
      await stop();
      await bridge.emit("notify_user", { scope: "task", data: { message: "late" } });
      await bridge.emit("barrier", 2);
    })().catch((error) => done(String(error)));`);
  assert.deepEqual(received, [
    ["notify", "notify_user", { scope: "task", data: { message: "hi", name: "n", type: "info" } }],
    ["barrier", 1],
    ["barrier", 2],
  ]);
});

test("the updater checks the release server and refuses a package signed with another key", async (t) => {
  let manifest = { version: "0.7.2" };
  const server = createServer((request, response) => {
    if (request.url === "/latest/app.json") return response.end(JSON.stringify(manifest));
    if (request.url === "/trevanquil-0.8.0.tar.gz") return response.end("package bytes");
    response.statusCode = 404;
    response.end();
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  t.after(() => server.close());
  const base = `http://127.0.0.1:${server.address().port}`;
  const app = await startApp(t, { releaseBase: base });

  assert.deepEqual(await app.invoke("plugin:updater|check", {}), { ok: null });
  // Signed by a key that is not the program's (key id 0102030405060708).
  const foreignSignature = Buffer.from(
    "untrusted comment: signature\n" +
      Buffer.concat([Buffer.from("ED"), Buffer.from([8, 7, 6, 5, 4, 3, 2, 1]), Buffer.alloc(64)]).toString("base64") +
      "\ntrusted comment: t\n" + Buffer.alloc(64).toString("base64") + "\n",
  ).toString("base64");
  manifest = {
    version: "0.8.0",
    notes: "Better",
    pub_date: "2026-01-02T03:04:05Z",
    platforms: { "linux-x86_64": { url: `${base}/trevanquil-0.8.0.tar.gz`, signature: foreignSignature } },
  };
  assert.deepEqual(await app.invoke("plugin:updater|check", {}), {
    ok: { version: "0.8.0", date: "2026-01-02T03:04:05Z", body: "Better", currentVersion: "0.7.2" },
  });
  const download = await app.invoke("plugin:updater|download", {});
  assert.match(download.error, /^The signature was made with another key \(key id 0102030405060708, expected [0-9A-F]{16}\)$/);
  assert.equal(existsSync(`${app.appDataDir}/downloads/trevanquil-0.8.0.tar.gz`), false);
  assert.equal(existsSync(`${app.appDataDir}/downloads/trevanquil-0.8.0.tar.gz.part`), false);
  assert.match((await app.invoke("plugin:updater|install", {})).error, /^Updates are not installed on Linux/);
});

test("os, path, window and clipboard commands answer", async (t) => {
  const app = await startApp(t);
  const ok = async (command, args = {}) => {
    const answer = await app.invoke(command, args);
    assert.equal(answer.error, undefined, `${command}: ${answer.error}`);
    return answer.ok;
  };
  assert.equal(await ok("plugin:os|family"), "unix");
  assert.equal(await ok("plugin:os|os_type"), "linux");
  assert.equal(typeof (await ok("plugin:os|version")), "string");
  assert.equal(await ok("plugin:path|join", { paths: ["/a", "b", "c.txt"] }), "/a/b/c.txt");
  assert.equal(await ok("plugin:path|basename", { path: "/a/b.tar.gz", ext: ".gz" }), "b.tar");
  assert.equal(await ok("plugin:path|resolve_directory", { directory: "AppData", path: "x" }), `${app.appDataDir}/x`);
  assert.equal(typeof (await ok("plugin:clipboard-manager|read")), "string");
  for (const command of ["available_monitors", "current_monitor", "cursor_position", "inner_position", "is_closable",
    "is_decorated", "is_focused", "is_fullscreen", "is_maximizable", "is_maximized", "is_minimizable", "is_minimized",
    "is_visible", "outer_position", "outer_size", "primary_monitor", "scale_factor"]) {
    await ok(`plugin:window|${command}`);
  }
  assert.ok((await ok("plugin:window|monitor_from_point", { x: 10, y: 10 })).size.width > 0);
  assert.deepEqual(await app.invoke("plugin:window|title", { label: "other" }), { error: "window not found: other" });
});
