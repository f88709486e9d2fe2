// The home page in the real window: files chosen through the dialog hook, the functions
// their definitions offer, the facts of files and of a folder, and the form's pattern checks.
import assert from "node:assert/strict";
import { statSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { addExifTool, addFileFunction, startWithPacks as startWithFixturePacks, writePng } from "./fixture_pack.mjs";
import { waitFor } from "./harness.mjs";

const TRANSLATION = {
  app: { home: { title: "Home" }, zelths: { title: "Functions", run: "Run", cancel: "Cancel" }, option: { save_to: "Save to" } },
  "file-info": { title: "File facts", file: "File", dir: "Folder", bytes: "bytes", FileCreateDate: "Created" },
};

function startWithPacks(t, addDefinitions) {
  return startWithFixturePacks(t, addDefinitions, TRANSLATION);
}

function rowCount(app) {
  return app.execute("return document.querySelectorAll('.path-row').length;");
}

// A row's buttons show under the pointer; the script presses it directly.
function pressRowButton(app, path, action) {
  return app.execute(
    `const row = [...document.querySelectorAll(".path-row")].find((candidate) => candidate.dataset.path === arguments[0]);
     row.querySelector('[data-action="' + arguments[1] + '"]').click();`,
    path,
    action,
  );
}

async function factsOf(app, path) {
  await pressRowButton(app, path, "info");
  const facts = await waitFor(
    () =>
      app.execute(`const info = document.querySelector('[aria-label="Modal File Info"] .file-info');
        return info && { name: info.querySelector(".file-info-name").textContent,
          basic: [...info.querySelectorAll(".fact-basic .fact-line")].map((line) => line.textContent),
          all: info.textContent };`),
    `the facts of ${path}`,
  );
  await app.execute("document.querySelector('.mantine-Modal-close').click();");
  await waitFor(() => app.execute("return !document.querySelector('[aria-label=\"Modal File Info\"] .file-info');"), "the facts to close");
  return facts;
}

test("three PNG files show the functions for PNG files and each file's size and metadata; a folder has no size line", async (t) => {
  const app = await startWithPacks(t, (app) => {
    addFileFunction(app, "png_shrink", { title: "Shrink PNG", extensions: ["png"] });
    addFileFunction(app, "any_file", { title: "Any file", extensions: ["*"] });
    addFileFunction(app, "jpeg_only", { title: "JPEG only", extensions: ["jpg", "jpeg"] });
    addExifTool(app);
  });
  const pictures = join(app.root, "pictures");
  const files = ["a.png", "b.png", "c.png"].map((name) => writePng(join(pictures, name)));

  app.answerDialogs([files]);
  await app.click("#file-landing");
  await waitFor(async () => (await rowCount(app)) === 3, "three rows");
  assert.deepEqual(app.dialogRequests(), [{ command: "open", options: { multiple: true, directory: false } }]);
  const bar = await app.execute(
    "return [...document.querySelectorAll('[aria-label=\"BarZelths\"] button')].map((button) => button.textContent);",
  );
  assert.deepEqual(bar, ["Any file", "Shrink PNG"]);

  for (const file of files) {
    const size = statSync(file).size;
    const facts = await factsOf(app, file);
    assert.equal(facts.name, file.slice(file.lastIndexOf("/") + 1));
    assert.equal(facts.basic[0], `File ${size} B ( ${size} bytes )`);
    assert.match(facts.basic[1], /^Created: \d{4}-\d\d-\d\d \d\d:\d\d:\d\d [+-]\d\d:\d\d$/);
    // ExifTool's own reading of the picture.
    assert.ok(facts.all.includes("MIMEType: image/png"), facts.all);
    assert.ok(facts.all.includes("ImageWidth: 1"), facts.all);
  }

  await app.click('[data-action="clear"]');
  await waitFor(() => app.execute("return !!document.querySelector('#file-landing');"), "the landing button");
  app.answerDialogs([[pictures]]);
  await app.click('[aria-label="button-folder-add"]');
  await waitFor(async () => (await rowCount(app)) === 1, "the folder's row");
  assert.deepEqual(app.dialogRequests().at(-1), { command: "open", options: { multiple: true, directory: true } });
  const folder = await factsOf(app, pictures);
  assert.equal(folder.name, "pictures");
  assert.equal(folder.basic[0], "Folder");
  assert.ok(!folder.all.includes("bytes"), folder.all);
});

// Types into a field as the keyboard would.
async function typeInto(app, selector, text) {
  const id = await app.find(selector);
  await app.request("POST", app.sessionPath(`/element/${id}/value`), { text });
}

function fieldError(app, name) {
  return app.execute(
    `const field = document.getElementById("arg-" + arguments[0]);
     const error = field && document.getElementById(field.getAttribute("aria-describedby")?.split(" ").find((id) => id.endsWith("-error")));
     return error ? error.textContent : "";`,
    name,
  );
}

test("validation patterns of a definition run off the page: a matching value passes, a runaway pattern is given up", async (t) => {
  const app = await startWithPacks(t, (app) => {
    addFileFunction(app, "checked", {
      title: "Checked",
      extensions: ["png"],
      worker: "function main() { return new Promise(() => {}); }\n",
      variables: [{ name: "digits", type: "text", label: "Digits", required: true, validation: { regex: "^\\d+$" } }],
    });
    addFileFunction(app, "runaway", {
      title: "Runaway",
      extensions: ["png"],
      variables: [{ name: "word", type: "text", label: "Word", validation: { regex: "^(a+)+$" } }],
    });
  });
  const picture = writePng(join(app.root, "pictures", "a.png"));
  app.answerDialogs([[picture]]);
  await app.click("#file-landing");
  await waitFor(async () => (await rowCount(app)) === 1, "the row");

  // A value the pattern accepts lets the form submit: the check ran in its worker.
  await app.click('[data-function="file.checked"]');
  await waitFor(() => app.execute("return !!document.getElementById('arg-digits');"), "the form");
  await typeInto(app, "#arg-digits", "12");
  await app.click('#file_function-form button[type="submit"]');
  await waitFor(() => app.execute("return !document.getElementById('file_function-form');"), "the form to close");
  // The submit started the function as a task (one that never ends, so no result opens) and
  // showed the tasks page.
  // The address changes before the page's code has loaded: wait for the page itself.
  await waitFor(
    async () => new URL(await app.url()).pathname === "/tasks" && (await app.execute("return !!document.querySelector('.tasks-page');")),
    "the tasks page",
  );
  await app.click('nav [data-path="/"]');
  await waitFor(() => app.execute("return !!document.querySelector('[data-function=\"file.runaway\"]');"), "the functions again");

  await app.click('[data-function="file.runaway"]');
  await waitFor(() => app.execute("return !!document.getElementById('arg-word');"), "the form");
  await typeInto(app, "#arg-word", `${"a".repeat(48)}!`);
  // The page goes on answering while the pattern backtracks in its worker.
  assert.equal(await app.execute("return window.fileTaskManager.prepared.args.word.length;"), 49);
  await waitFor(async () => (await fieldError(app, "word")) === "Invalid input, please check the format.", "the runaway pattern to be given up");
});
