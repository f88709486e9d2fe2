// The built-in packs in the real window: on a first start, with nothing downloaded, the
// packs beside the program offer their functions in English and in German. A release
// server on 127.0.0.1 offers a newer functions pack, which the update schedule installs
// while the program runs; the running interface keeps the definitions it loaded, and after
// a restart the new pack's function is offered.
import assert from "node:assert/strict";
import { mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { test } from "node:test";

import { zipBytes } from "../packs/fixtures.mjs";
import { reloadDefinitions, writePng } from "./fixture_pack.mjs";
import { releaseServer, startApp, waitFor } from "./harness.mjs";

const C_LOCALE = { LC_ALL: "C.UTF-8" };
const VERSIONED = join("functions", "v0.7");

const NEW_FUNCTION = {
  type: "file",
  profile: { title: { en: "Reverse lines", de: "Zeilen umkehren" }, summary: { en: "Lines in reverse order", de: "Zeilen rückwärts" } },
  matches: { extensions: ["txt"], platforms: ["*"] },
};

function newPack() {
  return zipBytes({
    "functions/": null,
    "functions/version.txt": "2.0.0\n",
    "functions/_utils/file.js": "// helpers of the newer pack\n",
    "functions/files/reverse_lines/config.json": JSON.stringify(NEW_FUNCTION),
    "functions/files/reverse_lines/worker.js": "async function main() {}\n",
  });
}

// Serves the newer functions pack for this version.
function newerPackServer(t) {
  const pack = newPack();
  return releaseServer(t, (base) => ({
    "/res/functions/for-app-v0.7.json": { type: "application/json", body: JSON.stringify({ version: "2.0.0", url: `${base}/packs/functions-2.0.0.zip` }) },
    "/packs/functions-2.0.0.zip": { type: "application/zip", body: pack },
  }));
}

function writeText(path, text) {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, text);
  return path;
}

// Starts the program and waits for its home page with the definitions loaded (the page
// loads them too, but a selection made before that answer would be offered nothing).
async function startHome(t, options) {
  const app = await startApp(t, { env: C_LOCALE, ...options });
  await reloadDefinitions(app);
  await waitFor(() => app.execute("return !!document.querySelector('#file-landing');"), "the landing button");
  return app;
}

// The functions offered for one selected file, by name.
async function offeredFor(app, file) {
  app.answerDialogs([[file]]);
  await app.click("#file-landing");
  await waitFor(() => app.execute("return document.querySelectorAll('.path-row').length === 1;"), "the file's row");
  return offeredNames(app, "the offered functions");
}

// The names of the functions in the bar, once there are some.
function offeredNames(app, what) {
  return waitFor(
    () =>
      app.execute(
        "const names = [...document.querySelectorAll('[aria-label=\"BarZelths\"] [data-function]')].map((button) => button.dataset.function); return names.length ? names : null;",
      ),
    what,
  );
}

function barTitles(app) {
  return app.execute("return [...document.querySelectorAll('[aria-label=\"BarZelths\"] [data-function]')].map((button) => button.textContent);");
}

test("on a first start a picture and a folder are offered the built-in functions, in English and in German", async (t) => {
  const app = await startHome(t, { releaseBase: await releaseServer(t) });
  const pictures = join(app.root, "pictures");
  const picture = writePng(join(pictures, "a.png"));

  const forPicture = await offeredFor(app, picture);
  for (const name of ["file.image_to_svg", "file.png_optimize", "file.remove_background", "file.count.files"]) {
    assert.ok(forPicture.includes(name), `${name}: ${forPicture}`);
  }
  const english = await barTitles(app);
  for (const title of ["Image to SVG", "PNG optimise", "Count files"]) assert.ok(english.includes(title), `${title}: ${english}`);
  assert.equal(await app.execute("return document.querySelector('nav[aria-label=\"navigation\"]').textContent.includes('Home');"), true);

  await app.click('[data-action="clear"]');
  await waitFor(() => app.execute("return !!document.querySelector('#file-landing');"), "the landing button");
  app.answerDialogs([[pictures]]);
  await app.click('[aria-label="button-folder-add"]');
  const forFolder = await offeredNames(app, "the functions for the folder");
  for (const name of ["file.count.files", "file.clear_files", "file.png_optimize"]) assert.ok(forFolder.includes(name), `${name}: ${forFolder}`);

  const saved = await app.invoke("config_call", { scope: "ui", action: "set", params: JSON.stringify({ lang: "de" }) });
  assert.equal(saved.error, undefined);
  await app.navigate("/");
  await waitFor(() => app.execute("return !!document.querySelector('#file-landing');"), "the landing button");
  assert.equal(await app.execute("return document.querySelector('nav[aria-label=\"navigation\"]').textContent.includes('Start');"), true);
  const again = await offeredFor(app, picture);
  assert.ok(again.includes("file.image_to_svg"));
  const german = await barTitles(app);
  for (const title of ["Bild zu SVG", "PNG optimieren", "Dateien zählen"]) assert.ok(german.includes(title), `${title}: ${german}`);
});

// Every file below `folder`, as files for startApp's `appData`, under `prefix`.
function filesBelow(folder, prefix) {
  const files = {};
  for (const entry of readdirSync(folder, { withFileTypes: true })) {
    const path = join(folder, entry.name);
    if (entry.isDirectory()) Object.assign(files, filesBelow(path, join(prefix, entry.name)));
    else files[join(prefix, entry.name)] = readFileSync(path, "utf8");
  }
  return files;
}

test("the built-in functions are offered at first; a newer pack installed by the schedule is offered after a restart", async (t) => {
  const releaseBase = await newerPackServer(t);
  const first = await startHome(t, { releaseBase });
  const notes = writeText(join(first.root, "notes.txt"), "one\ntwo\n");
  const builtIn = await offeredFor(first, notes);
  for (const name of ["file.count.files", "file.split_file", "file.metadata"]) assert.ok(builtIn.includes(name), `${name}: ${builtIn}`);

  // The schedule starts a few seconds after the page and installs the newer pack.
  const versionFile = join(first.appDataDir, VERSIONED, "version.txt");
  await waitFor(() => {
    try {
      return statSync(versionFile).isFile() && readFileSync(versionFile, "utf8").trim() === "2.0.0";
    } catch {
      return false;
    }
  }, "the newer pack in the data folder");
  const installed = filesBelow(join(first.appDataDir, VERSIONED), VERSIONED);
  assert.ok(Object.hasOwn(installed, join(VERSIONED, "files", "reverse_lines", "config.json")), Object.keys(installed).join());
  // What the interface loaded stays until the program starts again.
  await first.click('[data-action="clear"]');
  await waitFor(() => first.execute("return !!document.querySelector('#file-landing');"), "the landing button");
  assert.ok(!(await offeredFor(first, notes)).includes("file.reverse_lines"));
  await first.closeWindow();

  const settings = join(first.appDataDir, "settings", "user", "ui.json");
  const second = await startHome(t, {
    releaseBase,
    appData: { ...installed, [relative(first.appDataDir, settings)]: readFileSync(settings, "utf8") },
  });
  const again = writeText(join(second.root, "notes.txt"), "one\ntwo\n");
  assert.deepEqual(await offeredFor(second, again), ["file.reverse_lines"]);
  const title = await second.execute("return document.querySelector('[data-function=\"file.reverse_lines\"]').textContent;");
  assert.equal(title, "Reverse lines");
});
