// The creator page in the real window: the live DOM editor's behaviour in WebKit (its
// sandboxed frame, policy and message channel) and a design rendered to a PNG file by the
// real back end.
import assert from "node:assert/strict";
import { existsSync, readFileSync } from "node:fs";
import { join } from "node:path";
import { test } from "node:test";

import { openCreatorFromHome } from "./creator_steps.mjs";
import { templatePack } from "./fixture_pack.mjs";
import { startApp, waitFor } from "./harness.mjs";

const ELEMENT_KEY = "element-6066-11e4-a52e-4f735466cecf";

// Opens the creator from the home page's entry, as the user does.
async function openCreator(t, templates) {
  const app = await startApp(t, { appData: templatePack(templates) });
  await openCreatorFromHome(app);
  return app;
}

function codeText(app) {
  return app.execute("return [...document.querySelectorAll('#code-editor .cm-line')].map((line) => line.textContent).join('\\n');");
}

// Runs `body` with the DOM editor's frame as the browsing context.
async function inEditorFrame(app, body) {
  const frame = await app.find('[data-testid="dom-editor-frame"]');
  await app.request("POST", app.sessionPath("/frame"), { id: { [ELEMENT_KEY]: frame } });
  try {
    return await body();
  } finally {
    await app.request("POST", app.sessionPath("/frame/parent"), {});
  }
}

test("a right-click on an element opens the style menu, and a new font size lands in the code editor", async (t) => {
  const app = await openCreator(t, [
    { name: "card", content: '<div style="display: flex"><p id="title" style="font-size: 20px">Styled</p></div>' },
  ]);
  await waitFor(async () => (await codeText(app)).includes("Styled"), "the template in the code editor");
  await inEditorFrame(app, async () => {
    await waitFor(() => app.execute("return !!document.getElementById('title');"), "the design in the frame");
    await app.execute(`const title = document.getElementById('title');
      const box = title.getBoundingClientRect();
      title.dispatchEvent(new MouseEvent('contextmenu', { bubbles: true, cancelable: true, button: 2,
        clientX: box.left + 2, clientY: box.top + 2 }));`);
  });
  await waitFor(() => app.execute("return !!document.querySelector('[data-testid=\"dom-context-menu\"]');"), "the style menu");
  const field = await app.find('[data-testid="dom-context-menu"] input[aria-label="font-size"]');
  assert.equal(await app.request("GET", app.sessionPath(`/element/${field}/property/value`)), "20");
  // The new size goes in as the field's input event, without moving the focus out of the
  // design: the driver's clear-and-type did not always reach the field on a loaded machine.
  await app.execute(`const field = document.querySelector('[data-testid="dom-context-menu"] input[aria-label="font-size"]');
    Object.getOwnPropertyDescriptor(HTMLInputElement.prototype, 'value').set.call(field, '31');
    field.dispatchEvent(new Event('input', { bubbles: true }));`);
  await waitFor(async () => (await codeText(app)).includes("font-size: 31px"), "the new size in the code editor");
  // The driver can fail a script while the frame takes the change in (an "unknown error"
  // under load), so the frame is asked again until it answers.
  const frameSize = () =>
    inEditorFrame(app, () => app.execute("return document.getElementById('title').style.fontSize;")).catch(() => null);
  await waitFor(async () => (await frameSize()) === "31px", "the new size in the frame");
});

test("typing into a field of the design keeps the value in its defaultValue attribute", async (t) => {
  const app = await openCreator(t, [{ name: "form", content: '<div style="display: flex"><input id="name" value=""></div>' }]);
  await waitFor(async () => (await codeText(app)).includes("<input"), "the template in the code editor");
  await inEditorFrame(app, async () => {
    await waitFor(() => app.execute("return !!document.getElementById('name');"), "the field in the frame");
    // The driver refuses to type into a field of the sandboxed frame ("not focusable"), so the
    // field gets its text and the input event a keystroke would bring.
    await app.execute(`const field = document.getElementById('name');
      field.focus();
      field.value = 'Ada';
      field.dispatchEvent(new InputEvent('input', { bubbles: true, inputType: 'insertText', data: 'Ada' }));`);
  });
  await waitFor(async () => /defaultvalue="Ada"/i.test(await codeText(app)), "the typed value in the code");
});

test("a template's onerror handler and script write nothing", async (t) => {
  const app = await openCreator(t, [
    {
      name: "hostile",
      content:
        '<div style="display: flex"><img src="x" onerror="document.body.setAttribute(\'data-ran\', \'yes\'); parent.postMessage(\'ran\', \'*\')">' +
        '<svg><script>document.body.setAttribute("data-ran", "script")</script></svg><p id="after">after</p></div>',
    },
  ]);
  await app.execute("window.addEventListener('message', (event) => { if (event.data === 'ran') document.body.dataset.ran = 'parent'; });");
  const ran = await inEditorFrame(app, async () => {
    await waitFor(() => app.execute("return !!document.getElementById('after');"), "the design in the frame");
    // The broken picture has had its chance to fail by the time it reports complete.
    await waitFor(() => app.execute("return document.querySelector('img').complete;"), "the picture to fail");
    return app.execute("return document.body.getAttribute('data-ran');");
  });
  assert.equal(ran, null);
  assert.equal(await app.execute("return document.body.dataset.ran || null;"), null);
  assert.equal(await app.execute("return document.querySelector('[data-testid=\"dom-editor-frame\"]').getAttribute('sandbox');"), "allow-scripts");
});

test("a template opened from the home page is drawn as SVG and saved as a PNG of twice its size", async (t) => {
  const app = await openCreator(t, [
    {
      name: "a-title",
      content:
        '<div style="display: flex; width: 100%; height: 100%; background: #204060; color: white; font-family: \'DejaVu Sans\'; font-size: 48px">Hello PNG</div>',
      canvas: { background: "black", width: 300, height: 200 },
    },
    { name: "b-other", content: "<p>other</p>" },
  ]);
  await waitFor(async () => (await codeText(app)).includes("Hello PNG"), "the first template in the code editor");
  await waitFor(() => app.execute("return !!document.querySelector('[data-testid=\"svg-picture\"]');"), "the SVG preview");
  await waitFor(
    () => app.execute("const bar = document.querySelector('[data-testid=\"png-bar\"]'); return bar && bar.textContent.includes('PNG 2x generated');"),
    "the double-size PNG",
  );
  await app.execute("[...document.querySelectorAll('button')].find((button) => button.textContent === 'PNG').click();");
  const target = join(app.root, "saved.png");
  app.answerDialogs([target]);
  await app.execute("document.querySelector('[aria-label=\"save-button\"]').click();");
  await waitFor(() => existsSync(target) && readFileSync(target).length > 24, "the saved file");
  const png = readFileSync(target);
  assert.deepEqual([...png.subarray(0, 8)], [137, 80, 78, 71, 13, 10, 26, 10]);
  assert.equal(png.readUInt32BE(16), 600);
  assert.equal(png.readUInt32BE(20), 400);
  const [request] = app.dialogRequests();
  assert.equal(request.command, "save");
  assert.deepEqual(request.options.filters[0].extensions, ["png"]);
});
