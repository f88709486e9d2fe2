// The built-in packs in the real window: on a first start, with nothing downloaded, the
// packs beside the program offer their functions in English and in German, and run on a
// real folder of pictures through their forms to the tasks page. A release
// server on 127.0.0.1 offers a newer functions pack, which the update schedule installs
// while the program runs; the running interface keeps the definitions it loaded, and after
// a restart the new pack's function is offered.
import assert from "node:assert/strict";
import { mkdirSync, readdirSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { dirname, join, relative } from "node:path";
import { test } from "node:test";

import { decodePng, differingShare, discPng, writeFile, zipBytes } from "../packs/fixtures.mjs";
import { reloadDefinitions, writePng } from "./fixture_pack.mjs";
import { releaseServer, startApp, waitFor } from "./harness.mjs";
import { endedTask, runFunction } from "./task_steps.mjs";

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

// The result of the task that just ended, as the tasks page shows it by itself: the rows of
// its details table as [status, source, targets]; the dialog is closed afterwards.
async function shownDetails(app) {
  const rows = await waitFor(
    () =>
      app.execute(`const table = document.querySelector('[aria-label="File Details"]');
        return table && [...table.querySelectorAll("tbody tr")].map((row) => {
          const cells = row.querySelectorAll("td");
          return [cells[1].querySelector("[aria-label]").getAttribute("aria-label"), cells[2].textContent,
                  [...cells[3].children].map((target) => target.textContent)];
        });`),
    "the details table",
  );
  await closeResult(app);
  return rows;
}

async function closeResult(app) {
  await app.execute("document.querySelector('.mantine-Modal-close').click();");
  await waitFor(() => app.execute("return !document.querySelector('.mantine-Modal-content');"), "the result to close");
}

function sortedRows(rows) {
  return [...rows].sort((a, b) => a[1].localeCompare(b[1]));
}

test("a folder of pictures is traced, optimised and counted through the built-in forms", async (t) => {
  const app = await startHome(t, { releaseBase: await releaseServer(t) });
  const pictures = join(app.root, "pictures");
  // A disc stored as most programs store it, and one stored without compression.
  const disc = writeFile(join(pictures, "disc.png"), discPng(64));
  const stored = writeFile(join(pictures, "stored.png"), discPng(64, { level: 0 }));
  const inputs = { [disc]: readFileSync(disc), [stored]: readFileSync(stored) };

  // Image to SVG, in colour (the form's default): one SVG beside each picture.
  await runFunction(app, "file.image_to_svg", [pictures], { folders: true });
  const traced = await endedTask(app, "file.image_to_svg");
  assert.equal(traced.result.status, "ok", traced.result.message);
  const svgs = { [disc]: join(pictures, "disc.svg"), [stored]: join(pictures, "stored.svg") };
  assert.deepEqual(sortedRows(await shownDetails(app)), [
    ["ok", disc, [svgs[disc]]],
    ["ok", stored, [svgs[stored]]],
  ]);
  // Drawn back by the program, each SVG matches its picture.
  for (const [input, svg] of Object.entries(svgs)) {
    assert.match(readFileSync(svg, "utf8"), /<svg[\s\S]*<path[\s\S]*<\/svg>\s*$/);
    const drawn = join(app.root, "drawn.png");
    const answer = await app.invoke("file_function_command_invoke", {
      command: "file.svg_to_png",
      params: JSON.stringify({ input_file: svg, output_file: drawn }),
    });
    assert.equal(answer.error, undefined);
    const share = differingShare(decodePng(inputs[input]), decodePng(readFileSync(drawn)), true);
    assert.ok(share < 0.05, `${svg}: ${share} of the pixels differ`);
  }

  // PNG optimise on the same selection: a copy beside each picture, the pictures untouched.
  await runFunction(app, "file.png_optimize", null);
  const optimised = await endedTask(app, "file.png_optimize");
  assert.equal(optimised.result.status, "ok", optimised.result.message);
  const copies = { [disc]: join(pictures, "disc-1.png"), [stored]: join(pictures, "stored-1.png") };
  assert.deepEqual(sortedRows(await shownDetails(app)), [
    ["ok", disc, [copies[disc]]],
    ["ok", stored, [copies[stored]]],
  ]);
  for (const [input, copy] of Object.entries(copies)) {
    assert.deepEqual(readFileSync(input), inputs[input], `${input} is untouched`);
    assert.deepEqual(decodePng(readFileSync(copy)), decodePng(inputs[input]), `${copy} has the same pixels`);
  }
  const smaller = readFileSync(copies[stored]).length;
  assert.ok(smaller < inputs[stored].length, `${smaller} < ${inputs[stored].length}`);

  // Count files sees the pictures and what the two tasks wrote, and the page shows totals.
  await runFunction(app, "file.count.files", null);
  const counted = await endedTask(app, "file.count.files");
  assert.equal(counted.result.status, "ok", counted.result.message);
  const { total } = counted.result.output;
  assert.deepEqual(total.file_quantity_of_types, { png: 4, svg: 2 });
  const bytes = readdirSync(pictures).reduce((sum, name) => sum + statSync(join(pictures, name)).size, 0);
  const totals = await waitFor(
    () =>
      app.execute(`const table = document.querySelector('[aria-label="Count Files - Total"]');
        return table && [...table.querySelectorAll("tbody tr")].map((row) => row.lastElementChild.textContent);`),
    "the totals table",
  );
  assert.ok(totals.includes("6"), totals.join(" | "));
  assert.ok(totals.some((text) => text.endsWith(`(${bytes} bytes)`)), `${bytes}: ${totals.join(" | ")}`);
  await closeResult(app);

  // The tasks page lists all three, ended.
  const listed = await app.execute(
    "return [...document.querySelectorAll('[data-testid=\"task-row\"]')].map((row) => window.fileTaskManager.tasks[row.dataset.taskId].function_name).sort();",
  );
  assert.deepEqual(listed, ["file.count.files", "file.image_to_svg", "file.png_optimize"]);
});
