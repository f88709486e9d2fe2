// Fixture data packs in a program's own temporary data folder: file-function definitions,
// the ExifTool tool definition and translations, in the versioned folders (".../v0.7") the
// program reads instead of the built-in packs beside it, so a journey controls what it sees.
import { mkdirSync, writeFileSync } from "node:fs";
import { dirname, join } from "node:path";

import { startApp, waitFor, writeFiles } from "./harness.mjs";

const VERSION_TAG = "v0.7";

function write(path, text) {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, text);
}

export function functionsDir(app) {
  return join(app.appDataDir, "functions", VERSION_TAG);
}

/** A file function "file.<folder>" offered for these extensions, with its form and worker code. */
export function addFileFunction(app, folder, { title, extensions, variables = null, worker = "async function main() {}\n" }) {
  const config = {
    type: "file",
    profile: { title: { en: title }, summary: { en: `${title} summary` } },
    matches: { extensions, platforms: ["linux"] },
    variables,
  };
  write(join(functionsDir(app), "files", folder, "config.json"), JSON.stringify(config));
  write(join(functionsDir(app), "files", folder, "worker.js"), worker);
  write(join(functionsDir(app), "_utils", "file.js"), "// shared helpers of the fixture functions\n");
}

/** The tool definition through which the program finds ExifTool. */
export function addExifTool(app, program = "/usr/bin/exiftool") {
  const config = {
    type: "tool.exe",
    profile: { title: "ExifTool" },
    matches: { platforms: ["linux"] },
    bin: { path: { linux: program }, version_arguments: ["-ver"] },
  };
  write(join(functionsDir(app), "executables", "exiftool", "config.json"), JSON.stringify(config));
  write(join(functionsDir(app), "executables", "exiftool", "worker.js"), "async function main() {}\n");
}

/**
 * A translation pack as files for startApp's `appData`: "languages.json" lists the languages
 * in the given order, and each language's folder holds the files given for it
 * ({app: {...}, "file-info": {...}, messages: {...}}, each written as <name>.json).
 */
export function translationPack(languages) {
  const dir = `i18n/${VERSION_TAG}`;
  const files = { [`${dir}/languages.json`]: languages.map(({ code, name }) => ({ code, name })) };
  for (const language of languages) {
    for (const [name, content] of Object.entries(language.files)) files[`${dir}/${language.code}/${name}.json`] = content;
  }
  return files;
}

/** An English translation made of these files, written into a running program's data folder. */
export function addTranslation(app, files) {
  writeFiles(app.appDataDir, translationPack([{ code: "en", name: "English", files }]));
}

/** Makes the program read the definitions written after it started. */
export async function reloadDefinitions(app) {
  for (const action of ["load.file.functions", "load.tools"]) {
    const answer = await app.invoke("action_call", { action, params: "{}" });
    if (answer.error !== undefined) throw new Error(`${action}: ${answer.error}`);
  }
}

// A 1 x 1 PNG image.
const PNG = Buffer.from(
  "iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNk+M9QDwADhgGAWjR9awAAAABJRU5ErkJggg==",
  "base64",
);

export function writePng(path) {
  write(path, PNG);
  return path;
}

/**
 * Starts the program, writes the fixture packs (addDefinitions(app), then the English
 * translation) and shows the home page with them loaded. The test's environment has no
 * locale, so the language is chosen in the settings.
 */
export async function startWithPacks(t, addDefinitions, translation) {
  const app = await startApp(t);
  addDefinitions(app);
  addTranslation(app, translation);
  const saved = await app.invoke("config_call", { scope: "ui", action: "set", params: JSON.stringify({ lang: "en" }) });
  if (saved.error !== undefined) throw new Error(`saving the language: ${saved.error}`);
  await app.navigate("/");
  await reloadDefinitions(app);
  await waitFor(() => app.execute("return !!document.querySelector('#file-landing');"), "the landing button");
  return app;
}

/**
 * Creator templates as files for startApp's `appData`: each {name, content, canvas} becomes
 * <name>/meta.json and <name>/index.html under the scope and category the home page's
 * creator entry opens.
 */
export function templatePack(templates, { scope = "html-to-image", category = "text-to-svg" } = {}) {
  const dir = `templates/${VERSION_TAG}/${scope}/${category}`;
  const files = {};
  for (const { name, content, canvas } of templates) {
    files[`${dir}/${name}/meta.json`] = { title: { en: `Title of ${name}` }, content_file: "index.html", ...(canvas ? { canvas } : {}) };
    files[`${dir}/${name}/index.html`] = content;
  }
  return files;
}
