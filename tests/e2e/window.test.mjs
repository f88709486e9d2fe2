// The window, the interface files and the bridge as the page sees them.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { startApp } from "./harness.mjs";

test("the window is titled Trevanquil, 800 x 600, dark, and /settings serves the interface", async (t) => {
  const app = await startApp(t);
  assert.equal(await app.title(), "Trevanquil");
  // The start page is the origin's root document, the interface's home page.
  assert.equal(await app.url(), "trevanquil://app/");
  const notFound = await app.execute(`return document.getElementById("root").innerText.trim() === "404";`);
  assert.equal(notFound, false, "the start page is not the interface's not-found page");
  const rect = await app.windowRect();
  assert.deepEqual([rect.width, rect.height], [800, 600]);
  assert.deepEqual(await app.invoke("plugin:window|inner_size", {}), { ok: { width: 800, height: 600 } });
  assert.deepEqual(await app.invoke("plugin:window|title", {}), { ok: "Trevanquil" });
  assert.deepEqual(await app.invoke("plugin:window|theme", {}), { ok: "dark" });
  assert.deepEqual(await app.invoke("plugin:window|is_resizable", {}), { ok: true });

  await app.navigate("/settings");
  assert.equal(await app.url(), "trevanquil://app/settings");
  assert.equal(await app.title(), "Trevanquil");
  assert.equal(await app.execute("return window.location.origin;"), "trevanquil://app");
  assert.equal(await app.execute("return window.isSecureContext;"), true);
});

test("a config_call round trip from the page reaches the settings file", async (t) => {
  const app = await startApp(t);
  const set = await app.invoke("config_call", { scope: "ui", action: "set", params: JSON.stringify({ lang: "de" }) });
  assert.equal(set.error, undefined);
  const all = await app.invoke("config_call", { scope: "ui", action: "get_all", params: "{}" });
  assert.equal(typeof all.ok, "string", "the interface commands answer JSON text");
  assert.equal(JSON.parse(all.ok).lang, "de");
  const file = join(app.appDataDir, "settings", "user", "ui.json");
  assert.ok(existsSync(file), file);
  assert.equal(JSON.parse(readFileSync(file, "utf8")).lang, "de");

  const routed = await app.invoke("file_function_command_invoke", {
    command: "path.exists",
    params: JSON.stringify({ path: app.appDataDir }),
  });
  assert.equal(JSON.parse(routed.ok).content, true);
});

test("the permission set admits and refuses plug-in commands; unknown names and bad arguments are refused", async (t) => {
  const app = await startApp(t);
  const cases = [
    ["plugin:dialog|message", {}, { error: "Command plugin:dialog|message not allowed by ACL" }],
    ["plugin:os|hostname", {}, { error: "Command plugin:os|hostname not allowed by ACL" }],
    ["plugin:process|exit", { code: 0 }, { error: "Command plugin:process|exit not allowed by ACL" }],
    ["plugin:window|set_title", { value: "x" }, { error: "Command plugin:window|set_title not allowed by ACL" }],
    ["plugin:webview|internal_toggle_devtools", {}, { error: "Command plugin:webview|internal_toggle_devtools not allowed by ACL" }],
    ["plugin:os|platform", {}, { ok: "linux" }],
    ["plugin:app|version", {}, { ok: "0.7.2" }],
    ["plugin:app|name", {}, { ok: "Trevanquil" }],
    ["foo", {}, { error: "Command foo not found" }],
    ["config_call", { scope: "ui", action: "get_all" },
      { error: "invalid args `params` for command `config_call`: command config_call missing required key params" }],
    ["config_call", { scope: 5, action: "get_all", params: "{}" },
      { error: "invalid args `scope` for command `config_call`: invalid type: number, expected a string" }],
    ["plugin:event|listen", { event: "bad event", handler: 1 },
      { error: "invalid args `event` for command `listen`: Event name must include only alphanumeric characters, `-`, `/`, `:` and `_`" }],
    ["plugin:menu|new", {}, { error: "plugin:menu|new is not available on Linux" }],
  ];
  for (const [command, args, expected] of cases) {
    assert.deepEqual(await app.invoke(command, args), expected, command);
  }
});

test("a 100 MB argument is refused clearly and the bridge goes on answering", async (t) => {
  const app = await startApp(t);
  const huge = await app.executeAsync(`
    const done = arguments[arguments.length - 1];
    const content = "x".repeat(100 * 1024 * 1024);
    window.__TREVANQUIL__.invoke("file_function_command_invoke",
      { command: "file.write", params: JSON.stringify({ output_file: "/tmp/never", content }) })
      .then(() => done("resolved"), (error) => done(String(error)));`);
  assert.match(huge, /^Message too large: \d+ characters, at most 67108864$/);
  assert.deepEqual(await app.invoke("plugin:app|version"), { ok: "0.7.2" });
});

test("the log holds main start, the platform line and the version, in that order", async (t) => {
  const app = await startApp(t);
  const messages = app.logMessages();
  const start = messages.indexOf("main start");
  const platform = messages.findIndex((m) => /^Platform: linux \S+, Architecture: \S+, WebKitGTK version: \d+\.\d+\.\d+,  Exe directory: \//.test(m));
  const version = messages.indexOf("App version: 0.7.2");
  assert.ok(start >= 0 && platform > start && version > platform, messages.join("\n"));
});
