// End-to-end harness: drives the real program through WebKitWebDriver (Debian's
// webkit2gtk-driver) with plain W3C WebDriver over HTTP. Every journey test imports it.
//
//   import { test } from "node:test";
//   import { startApp } from "./harness.mjs";
//
//   test("a journey", async (t) => {
//     const app = await startApp(t);            // own driver, port, data folder; stopped after t
//     const answer = await app.invoke("config_call", { scope: "ui", action: "get_all", params: "{}" });
//     assert.ok(answer.ok !== undefined, answer.error);
//     await app.click("#run");                  // CSS selector or element id from app.find()
//     app.answerDialogs(["/tmp/picked.png"]);   // the next open/save dialog gets this path
//     await app.closeWindow();                  // the shutdown lines are in app.log() afterwards
//   });
//
// Each test starts its own WebKitWebDriver on a free port, which starts the program with
// TREVANQUIL_AUTOMATION=1 and its own temporary XDG_DATA_HOME (and XDG_CACHE_HOME,
// XDG_CONFIG_HOME); `releaseBase` sets TREVANQUIL_RELEASE_BASE, `env` adds variables,
// `appData` writes files into the application-data folder before the program starts (the
// data packs of fixture_pack.mjs, settings).
// Every step is time-boxed (STEP_MS, more under load: TREVANQUIL_E2E_STEP_MS), so a hung
// program fails the test instead of hanging it. The suite runs under `xvfb-run -a`; CTest
// starts each test file so (label "e2e"), with TREVANQUIL_EXE naming the program.
//
// The dialogs: a WebDriver client cannot reach GTK's file chooser, so in automation mode
// the program answers "plugin:dialog|open" and "plugin:dialog|save" from a file the
// harness writes: answerDialogs([answer, ...]) queues answers (a path, a list of paths, or
// null for "cancelled"), dialogRequests() lists what the page asked for.

import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync, existsSync } from "node:fs";
import { createServer as createHttpServer } from "node:http";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";

export const STEP_MS = Number(process.env.TREVANQUIL_E2E_STEP_MS || 60_000);
const EXE = process.env.TREVANQUIL_EXE;
const DRIVER = process.env.TREVANQUIL_WEBDRIVER || "WebKitWebDriver";
const ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf";  // the W3C web element reference

/** Rejects with `what` when the promise has not settled within `ms`. */
export function withTimeout(promise, what, ms = STEP_MS) {
  let timer;
  const timeout = new Promise((_, reject) => {
    timer = setTimeout(() => reject(new Error(`timed out after ${ms} ms: ${what}`)), ms);
  });
  return Promise.race([promise, timeout]).finally(() => clearTimeout(timer));
}

/** Calls `check` until it answers something truthy (polling `interval` ms), time-boxed. */
export async function waitFor(check, what, { ms = STEP_MS, interval = 50 } = {}) {
  const deadline = Date.now() + ms;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > deadline) throw new Error(`timed out after ${ms} ms waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, interval));
  }
}

/** A TCP port that was free a moment ago on 127.0.0.1. */
export function freePort() {
  return new Promise((resolve, reject) => {
    const server = createServer();
    server.unref();
    server.on("error", reject);
    server.listen(0, "127.0.0.1", () => {
      const { port } = server.address();
      server.close(() => resolve(port));
    });
  });
}

/**
 * A release server on 127.0.0.1 for the length of the test; answers its base address.
 * `routes(base)` maps request paths to {type, body}; every other path is not there (404),
 * so the update schedule of a program pointed at it never reaches out of the machine.
 */
export async function releaseServer(t, routes = () => ({})) {
  const server = createHttpServer((request, response) => {
    const found = routes(`http://127.0.0.1:${server.address().port}`)[request.url];
    if (!found) {
      response.statusCode = 404;
      response.end();
      return;
    }
    response.setHeader("Content-Type", found.type);
    response.end(found.body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  t.after(() => server.close());
  return `http://127.0.0.1:${server.address().port}`;
}

/** The process's parent id and name from /proc, or null when it is gone. */
export function processInfo(pid) {
  try {
    const stat = readFileSync(`/proc/${pid}/stat`, "utf8");
    const close = stat.lastIndexOf(")");
    const [state, ppid] = stat.slice(close + 2).split(" ");
    return { pid, name: stat.slice(stat.indexOf("(") + 1, close), state, ppid: Number(ppid) };
  } catch {
    return null;
  }
}

/** Whether the process has ended (gone, or a zombie waiting for its parent). */
export function processEnded(pid) {
  const info = processInfo(pid);
  return !info || info.state === "Z" || info.state === "X";
}

/** The running children of a process. */
export function childProcesses(pid) {
  return readdirSync("/proc")
    .filter((entry) => /^\d+$/.test(entry))
    .map((entry) => processInfo(Number(entry)))
    .filter((info) => info && info.ppid === pid && info.state !== "Z");
}

class WebDriverError extends Error {}

/** One running program under its own WebKitWebDriver. */
export class App {
  constructor({ root, port, driver }) {
    this.root = root;
    this.port = port;
    this.driver = driver;
    this.session = null;
    this.pid = null;
    this.dataHome = join(root, "data");
    this.appDataDir = join(this.dataHome, "Trevanquil");
    this.dialogAnswersFile = join(root, "dialog-answers.json");
  }

  async request(method, path, body) {
    const url = `http://127.0.0.1:${this.port}${path}`;
    const response = await fetch(url, {
      method,
      headers: body === undefined ? {} : { "content-type": "application/json" },
      body: body === undefined ? undefined : JSON.stringify(body),
      signal: AbortSignal.timeout(STEP_MS),
    });
    const text = await response.text();
    const reply = text ? JSON.parse(text) : {};
    if (!response.ok) {
      const value = reply.value || {};
      throw new WebDriverError(`${method} ${path}: ${value.error || response.status}: ${value.message || text}`);
    }
    return reply.value;
  }

  sessionPath(path) {
    return `/session/${this.session}${path}`;
  }

  /** Runs `script` (a function body) in the page and answers its return value. */
  execute(script, ...args) {
    return this.request("POST", this.sessionPath("/execute/sync"), { script, args });
  }

  /** Runs `script` with a callback as its last argument; answers what it is called with. */
  executeAsync(script, ...args) {
    return this.request("POST", this.sessionPath("/execute/async"), { script, args });
  }

  /** Calls the bridge from the page: {ok: value} when it resolves, {error: text} when it rejects. */
  invoke(command, args) {
    return this.executeAsync(
      `const done = arguments[arguments.length - 1];
       window.__TREVANQUIL__.invoke(arguments[0], arguments[1]).then(
         (value) => done({ ok: value === undefined ? null : value }),
         (error) => done({ error: String(error) }));`,
      command,
      args,
    );
  }

  /** The element id of the first element matching the CSS selector. */
  async find(selector) {
    const element = await this.request("POST", this.sessionPath("/element"), { using: "css selector", value: selector });
    return element[ELEMENT_KEY];
  }

  async findAll(selector) {
    const elements = await this.request("POST", this.sessionPath("/elements"), { using: "css selector", value: selector });
    return elements.map((element) => element[ELEMENT_KEY]);
  }

  /** Clicks an element, given by CSS selector or by element id from find(). */
  async click(target) {
    const id = target.startsWith("node-") ? target : await this.find(target);
    await this.request("POST", this.sessionPath(`/element/${id}/click`), {});
  }

  /** The element id of the first element matching the selector whose text is `text`, or null. */
  async findByText(selector, text) {
    const element = await this.execute(
      `return [...document.querySelectorAll(arguments[0])].find((e) => e.textContent.trim() === arguments[1]) || null;`,
      selector,
      text,
    );
    return element ? element[ELEMENT_KEY] : null;
  }

  async text(selector) {
    const id = await this.find(selector);
    return this.request("GET", this.sessionPath(`/element/${id}/text`));
  }

  title() {
    return this.request("GET", this.sessionPath("/title"));
  }

  url() {
    return this.request("GET", this.sessionPath("/url"));
  }

  windowRect() {
    return this.request("GET", this.sessionPath("/window/rect"));
  }

  /** Loads a page of the program ("/settings") and waits until it has the bridge. */
  async navigate(path) {
    await this.request("POST", this.sessionPath("/url"), { url: `trevanquil://app${path}` });
    await this.waitForPage();
  }

  waitForPage() {
    return waitFor(
      () => this.execute("return document.readyState === 'complete' && !!window.__TREVANQUIL__;"),
      "the page and its bridge",
    );
  }

  /** Queues answers for the next dialogs: a path, a list of paths, or null (cancelled). */
  answerDialogs(answers) {
    writeFileSync(this.dialogAnswersFile, JSON.stringify(answers));
  }

  /** What the page asked the dialogs for: [{command: "open" | "save", options}]. */
  dialogRequests() {
    const file = `${this.dialogAnswersFile}.requests`;
    if (!existsSync(file)) return [];
    return readFileSync(file, "utf8").split("\n").filter(Boolean).map((line) => JSON.parse(line));
  }

  /** The program's log files, oldest first, as one text. */
  log() {
    const logs = join(this.appDataDir, "logs");
    if (!existsSync(logs)) return "";
    return readdirSync(logs)
      .filter((name) => name.startsWith("app_r") && name.endsWith(".log"))
      .sort()
      .map((name) => readFileSync(join(logs, name), "utf8"))
      .join("");
  }

  /** The messages of the log's lines (what follows "<target>: "), in order. */
  logMessages() {
    return this.log()
      .split("\n")
      .filter(Boolean)
      .map((line) => line.replace(/^\S+ \S+ \S+ \S+ \S+: /, ""));
  }

  waitForLog(pattern, what = String(pattern)) {
    return waitFor(() => this.logMessages().find((message) => message.match(pattern)), `the log line ${what}`);
  }

  /** Closes the window as the user would and waits until the program has ended. */
  async closeWindow() {
    await this.request("DELETE", this.sessionPath("/window")).catch(() => {});
    await waitFor(() => processEnded(this.pid), "the program to end");
  }

  /** Ends the session, the driver and (if still running) the program; removes the folder. */
  async stop() {
    if (this.session) await this.request("DELETE", this.sessionPath("")).catch(() => {});
    this.session = null;
    if (this.pid && !processEnded(this.pid)) process.kill(this.pid, "SIGKILL");
    if (this.driver.exitCode === null && this.driver.signalCode === null) {
      const exited = new Promise((resolve) => this.driver.once("exit", resolve));
      this.driver.kill("SIGTERM");
      await withTimeout(exited, "the driver to exit").catch(() => this.driver.kill("SIGKILL"));
    }
    rmSync(this.root, { recursive: true, force: true });
  }
}

async function startDriver(root, env) {
  const port = await freePort();
  const driver = spawn(DRIVER, [`--port=${port}`, "--host=127.0.0.1"], {
    env,
    stdio: ["ignore", "ignore", "pipe"],
  });
  let driverErrors = "";
  driver.stderr.on("data", (chunk) => (driverErrors += chunk));
  const app = new App({ root, port, driver });
  await waitFor(
    async () => {
      if (driver.exitCode !== null) throw new Error(`WebKitWebDriver exited: ${driverErrors}`);
      return app.request("GET", "/status").then((status) => status.ready !== false, () => false);
    },
    "WebKitWebDriver to listen",
  );
  return app;
}

/** Writes {relative path: content} below `folder`; content that is not text is written as JSON. */
export function writeFiles(folder, files) {
  for (const [path, content] of Object.entries(files)) {
    const file = join(folder, path);
    mkdirSync(dirname(file), { recursive: true });
    writeFileSync(file, typeof content === "string" ? content : JSON.stringify(content));
  }
}

/**
 * Starts the program for one test and stops it when the test ends. Options: `env`
 * (extra environment), `releaseBase` (TREVANQUIL_RELEASE_BASE), `log` (TREVANQUIL_LOG),
 * `appData` (files written below the application-data folder first, as for writeFiles),
 * `binary` (what the driver starts, when not the program itself: a wrapper that execs it).
 */
export async function startApp(t, { env = {}, releaseBase, log, appData = {}, binary = EXE } = {}) {
  if (!EXE) throw new Error("TREVANQUIL_EXE must name the program");
  const root = mkdtempSync(join(tmpdir(), "trevanquil-e2e-"));
  writeFiles(join(root, "data", "Trevanquil"), appData);
  const driverEnv = {
    ...process.env,
    XDG_DATA_HOME: join(root, "data"),
    XDG_CACHE_HOME: join(root, "cache"),
    XDG_CONFIG_HOME: join(root, "config"),
    TREVANQUIL_AUTOMATION: "1",
    TREVANQUIL_TEST_DIALOG_ANSWERS: join(root, "dialog-answers.json"),
    ...(releaseBase ? { TREVANQUIL_RELEASE_BASE: releaseBase } : {}),
    ...(log ? { TREVANQUIL_LOG: log } : {}),
    ...env,
  };
  for (const name of ["TREVANQUIL_RELEASE_BASE", "TREVANQUIL_LOG"]) {
    if (driverEnv[name] === undefined) delete driverEnv[name];
  }
  const app = await withTimeout(startDriver(root, driverEnv), "starting WebKitWebDriver");
  t.after(() => app.stop());
  const created = await app.request("POST", "/session", {
    capabilities: { alwaysMatch: { "webkitgtk:browserOptions": { binary, args: [] } } },
  });
  app.session = created.sessionId;
  app.pid = await waitFor(
    () => childProcesses(app.driver.pid).find((child) => child.name === "trevanquil")?.pid,
    "the program's process",
  );
  await app.waitForPage();
  return app;
}
