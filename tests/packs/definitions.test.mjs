// The program, as built, finds the shipped packs beside itself and accepts every
// definition in them; a selection is offered the functions that fit it.
import assert from 'node:assert/strict';
import { execFile } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';

import { discPng, writeFile } from './fixtures.mjs';
import { TEMPLATES_DIR, readJson, shippedDefinitions, subDirs } from './pack_texts.mjs';
import { INVOKE } from './worker_driver.mjs';

// Runs the harness with these calls in one process: {answers, log}.
function invokeAll(t, calls) {
  const root = mkdtempSync(join(tmpdir(), 'trevanquil-packs-'));
  t.after(() => rmSync(root, { recursive: true, force: true }));
  const args = calls.flatMap((call, index) => (index === 0 ? call : ['--', ...call]));
  const env = { ...process.env, XDG_DATA_HOME: join(root, 'data'), HOME: join(root, 'home'), TREVANQUIL_LOG: 'info' };
  return new Promise((resolve, reject) => {
    execFile(INVOKE, args, { env, maxBuffer: 16 * 1024 * 1024 }, (error, stdout, stderr) => {
      if (error && !stdout) reject(error);
      else resolve({ answers: stdout.trimEnd().split('\n'), log: stderr, root });
    });
  });
}

const REFUSALS = /Ignore function|Failed to read config\.json|Worker file not found/;

test('every shipped definition and tool loads without a refusal', async (t) => {
  const shipped = shippedDefinitions();
  const { answers, log } = await invokeAll(t, [
    ['action_call', 'load.file.functions', '{}'],
    ['action_call', 'load.tools', '{}'],
    ['action_call', 'tool_data.get_all_tools', '{}'],
  ]);
  assert.deepEqual(answers.slice(0, 2), ['"ok"', '"ok"'], log);
  assert.doesNotMatch(log, REFUSALS);
  const files = shipped.filter((definition) => definition.kind === 'file');
  assert.match(log, new RegExp(`Loaded ${files.length} file functions`));
  const catalog = JSON.parse(answers[2]).content;
  assert.deepEqual(catalog.exe_names, shipped.filter((d) => d.kind === 'tool.exe').map((d) => d.name).sort());
  assert.deepEqual(catalog.model_names, shipped.filter((d) => d.kind === 'tool.model').map((d) => d.name).sort());
  for (const item of Object.values(catalog.items)) {
    assert.ok(existsSync(item.worker_file), item.worker_file);
    assert.ok(existsSync(item.worker_utils_file), item.worker_utils_file);
  }
});

test('a picture, a folder and split parts are offered the functions that fit them', async (t) => {
  const root = mkdtempSync(join(tmpdir(), 'trevanquil-selection-'));
  t.after(() => rmSync(root, { recursive: true, force: true }));
  const picture = writeFile(join(root, 'pictures', 'a.png'), discPng(4));
  writeFile(join(root, 'pictures', 'b.png'), discPng(4));
  const part = writeFile(join(root, 'movie.mkv.001'), 'x');
  const offered = async (paths) => {
    const { answers, log } = await invokeAll(t, [
      ['action_call', 'load.file.functions', '{}'],
      ['file_function_command_invoke', 'path.parse_for_task', JSON.stringify({ input_paths: paths })],
    ]);
    assert.doesNotMatch(log, REFUSALS);
    return JSON.parse(answers[1]).content.file_functions.names;
  };
  const forPicture = await offered([picture]);
  for (const name of ['file.image_to_svg', 'file.png_optimize', 'file.remove_background', 'file.count.files', 'file.metadata', 'file.split_file']) {
    assert.ok(forPicture.includes(name), `${name} for a PNG file: ${forPicture}`);
  }
  assert.ok(!forPicture.includes('file.svg_to_png'));
  assert.ok(!forPicture.includes('file.clear_files'));

  const forFolder = await offered([join(root, 'pictures')]);
  for (const name of ['file.image_to_svg', 'file.png_optimize', 'file.count.files', 'file.clear_files']) {
    assert.ok(forFolder.includes(name), `${name} for a folder: ${forFolder}`);
  }
  assert.ok(!forFolder.includes('file.split_file'), 'a folder is not split');
  assert.ok(!forFolder.includes('file.metadata'));

  assert.ok((await offered([part])).includes('file.join_files'));
});

test('the templates are listed with their canvases and their content is served', async (t) => {
  const scopes = subDirs(TEMPLATES_DIR);
  assert.deepEqual(scopes, ['html-to-image']);
  const categories = subDirs(join(TEMPLATES_DIR, 'html-to-image'));
  assert.deepEqual(categories, ['text-to-svg']);
  const params = { scope: 'html-to-image', category: 'text-to-svg' };
  const { answers } = await invokeAll(t, [['action_call', 'template.list_templates', JSON.stringify(params)]]);
  const templates = JSON.parse(answers[0]).content;
  assert.deepEqual(templates.map((template) => template.name), subDirs(join(TEMPLATES_DIR, 'html-to-image', 'text-to-svg')));
  for (const template of templates) {
    const { canvas, content_file: contentFile, title } = template.meta;
    assert.ok(canvas.width > 0 && canvas.height > 0 && typeof canvas.background === 'string', template.name);
    assert.ok(title.en && title.de, template.name);
    const content = await invokeAll(t, [
      ['action_call', 'template.get_template_content', JSON.stringify({ ...params, template: template.name, content_file: contentFile })],
    ]);
    const html = JSON.parse(content.answers[0]).content;
    assert.match(html, /^<div style="display: flex;/);
    assert.doesNotMatch(html, /<script|<style|<iframe/i);
    assert.deepEqual(readJson(join(TEMPLATES_DIR, 'html-to-image', 'text-to-svg', template.name, 'meta.json')), template.meta);
  }
});

test('the templates use only fonts that the setup installs', () => {
  const installed = ["'DejaVu Sans'", "'DejaVu Sans Mono'", "'DejaVu Serif'"];
  for (const name of subDirs(join(TEMPLATES_DIR, 'html-to-image', 'text-to-svg'))) {
    const folder = join(TEMPLATES_DIR, 'html-to-image', 'text-to-svg', name);
    const html = readJson(join(folder, 'meta.json')).content_file;
    const text = readFileSync(join(folder, html), 'utf8');
    for (const [, family] of text.matchAll(/font-family:\s*([^;"]+)/g)) assert.ok(installed.includes(family.trim()), `${name}: ${family}`);
  }
});
