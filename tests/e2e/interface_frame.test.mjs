// The interface's frame in the real window: navigation, the not-found page, the settings
// page's version and the language change, with translations from the data folder.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { translationPack } from "./fixture_pack.mjs";
import { releaseServer, startApp, waitFor } from "./harness.mjs";

const ENGLISH = {
  code: "en",
  name: "English",
  files: {
    app: {
      title: "Trevanquil",
      home: { title: "Home" },
      tools: { title: "Tools" },
      tasks: { title: "Tasks" },
      creator: { title: "Creator" },
      settings: {
        title: "Settings",
        app: "Application",
        version: { current: "Version", "to-check": "Check", "open-download-page": "Download page" },
        language: { title: "Language", summary: "The interface's language", placeholder: "Choose" },
      },
      error: { "failed-to-load-translation": "Failed to load the translation: {0}" },
    },
    "file-info": { title: "File information" },
    messages: { "Page error": "Something went wrong" },
  },
};

const GERMAN = {
  code: "de",
  name: "Deutsch",
  files: {
    app: {
      title: "Trevanquil",
      home: { title: "Start" },
      tools: { title: "Werkzeuge" },
      tasks: { title: "Aufgaben" },
      creator: { title: "Gestalter" },
      settings: {
        title: "Einstellungen",
        app: "Anwendung",
        version: { current: "Version", "to-check": "Prüfen", "open-download-page": "Downloadseite" },
        language: { title: "Sprache", summary: "Die Sprache der Oberfläche", placeholder: "Wählen" },
      },
      error: { "failed-to-load-translation": "Die Übersetzung wurde nicht geladen: {0}" },
    },
    "file-info": { title: "Dateiinformationen" },
    messages: { "Page error": "Etwas ist schiefgegangen" },
  },
};

const PACK = translationPack([ENGLISH, GERMAN]);
const NAV_BUTTONS = 'nav[aria-label="navigation"] button';
// With no saved language the page takes the system's. The C locale of build machines and
// containers, which WebKit reports as the language "C", must give English.
const C_LOCALE = { LC_ALL: "C.UTF-8" };

async function startWithPack(t, appData = {}) {
  return startApp(t, { appData: { ...PACK, ...appData }, releaseBase: await releaseServer(t), env: C_LOCALE });
}

// Waits until `read` answers `expected` (compared as JSON); a failure tells what was shown last.
async function waitForValue(read, expected, what) {
  let shown;
  await waitFor(async () => {
    shown = await read();
    return JSON.stringify(shown) === JSON.stringify(expected);
  }, what).catch((error) => {
    throw new Error(`${error.message}; it shows ${JSON.stringify(shown)}`);
  });
}

function waitForNavigation(app, labels) {
  const read = () =>
    app.execute(`return [...document.querySelectorAll(arguments[0])].map((button) => button.textContent.trim());`, NAV_BUTTONS);
  return waitForValue(read, labels, `the navigation ${labels.join(", ")}`);
}

// The text of the first element matching the selector (null while there is none).
function waitForText(app, selector, text) {
  const read = () => app.execute(`return document.querySelector(arguments[0])?.textContent.trim() ?? null;`, selector);
  return waitForValue(read, text, `${selector} to read ${text}`);
}

function waitForValueOf(app, selector, value) {
  const read = () => app.execute(`return document.querySelector(arguments[0])?.value ?? null;`, selector);
  return waitForValue(read, value, `${selector} to hold ${value}`);
}

function savedUiSettings(app) {
  const file = join(app.appDataDir, "settings", "user", "ui.json");
  return existsSync(file) ? JSON.parse(readFileSync(file, "utf8")) : null;
}

test("with a translation pack the frame shows Home, Tools and Settings, the settings page 0.7.2, an unknown page 404", async (t) => {
  const app = await startWithPack(t);
  await waitForNavigation(app, ["Home", "Tools", "Settings"]);
  await waitForText(app, '[aria-current="page"]', "Home");

  await app.click(`${NAV_BUTTONS}[data-path="/settings"]`);
  await waitFor(async () => (await app.url()) === "trevanquil://app/settings", "the settings address");
  await waitForText(app, '[data-testid="version-row"] .settings-row-title', "Version v0.7.2");
  await waitForText(app, '[aria-current="page"]', "Settings");
  await waitForText(app, ".settings-section-title", "Application");

  await app.navigate("/no-such-page");
  await waitForText(app, ".not-found", "404");
  await waitForNavigation(app, ["Home", "Tools", "Settings"]);
  assert.equal(await app.url(), "trevanquil://app/no-such-page");
});

test("choosing another language saves it to ui.json, switches every text, and holds after a reload", async (t) => {
  const app = await startWithPack(t, { "settings/user/ui.json": { lang: "en", switchAutoUpdate: false } });
  await waitForNavigation(app, ["Home", "Tools", "Settings"]);
  await app.click(`${NAV_BUTTONS}[data-path="/settings"]`);
  const select = 'input[aria-label="Language selection"]';
  await waitForValueOf(app, select, "English");

  await app.click(select);
  const german = await waitFor(() => app.findByText('[role="option"]', "Deutsch"), "the option Deutsch");
  await app.click(german);

  await waitForNavigation(app, ["Start", "Werkzeuge", "Einstellungen"]);
  await waitForText(app, ".settings-section-title", "Anwendung");
  await waitForValueOf(app, select, "Deutsch");
  assert.equal(await app.execute("return document.documentElement.lang;"), "de");
  // Only the changed key is sent; the file keeps what else it held.
  await waitFor(() => savedUiSettings(app)?.lang === "de", "ui.json to hold the new language");
  assert.deepEqual(savedUiSettings(app), { lang: "de", switchAutoUpdate: false });

  // A fresh page reads the saved language at start-up.
  await app.navigate("/settings");
  await waitForNavigation(app, ["Start", "Werkzeuge", "Einstellungen"]);
  await waitForText(app, ".settings-section-title", "Anwendung");
  await waitForValueOf(app, select, "Deutsch");
});
