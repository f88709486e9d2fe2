// Every shipped worker runs once on small real files through the real back end.
import assert from 'node:assert/strict';
import { existsSync, mkdtempSync, readFileSync, readdirSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { createServer } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { test } from 'node:test';
import { execFileSync } from 'node:child_process';

import { decodePng, differingShare, discPng, pngSize, writeFile, zipBytes } from './fixtures.mjs';
import { SOURCE_DIR, shippedDefinitions } from './pack_texts.mjs';
import { invokeBackEnd, runWorker } from './worker_driver.mjs';

const DEFINITIONS = new Map(shippedDefinitions().map((definition) => [definition.name, definition]));

function definition(name) {
  const found = DEFINITIONS.get(name);
  assert.ok(found, `${name} is shipped`);
  return found;
}

// A data folder, a home and a work folder of the test's own; removed after the test.
function workplace(t) {
  const root = mkdtempSync(join(tmpdir(), 'trevanquil-packs-'));
  t.after(() => rmSync(root, { recursive: true, force: true }));
  const env = { ...process.env, XDG_DATA_HOME: join(root, 'data'), HOME: join(root, 'home') };
  return { root, env, dir: join(root, 'work'), appData: join(root, 'data', 'Trevanquil') };
}

function statuses(result) {
  return result.path_results.map((entry) => entry.status);
}

function assertAllOk(run) {
  assert.equal(run.failure, undefined);
  assert.equal(run.result.status, 'ok', run.result.message);
  assert.ok(run.result.path_results.length > 0);
  for (const entry of run.result.path_results) assert.equal(entry.status, 'ok', `${entry.src_path}: ${entry.message}`);
}

test('image to SVG traces a picture in colour and in black and white', async (t) => {
  const place = workplace(t);
  const input = writeFile(join(place.dir, 'disc.png'), discPng(64));
  for (const [colour, name] of [[true, 'colour.svg'], [false, 'plain.svg']]) {
    const output = join(place.dir, name);
    const run = await runWorker(definition('file.image_to_svg'), {
      env: place.env,
      params: { input_paths: [input], output_file: output, color_colorful: colour, to_format: 'svg' },
    });
    assertAllOk(run);
    assert.deepEqual(run.result.path_results[0].dest_paths, [output]);
    const svg = readFileSync(output, 'utf8');
    assert.match(svg, /<svg[\s\S]*<path[\s\S]*<\/svg>\s*$/);
    // Colour keeps the blue of the disc; black and white has only greys.
    const fills = [...svg.matchAll(/fill="#([0-9a-f]{2})([0-9a-f]{2})([0-9a-f]{2})"/gi)].map((m) => m.slice(1).map((hex) => parseInt(hex, 16)));
    assert.ok(fills.length > 0);
    assert.equal(fills.some(([r, , b]) => b - r > 100), colour, svg);
    if (!colour) assert.ok(fills.every(([r, g, b]) => r === g && g === b), svg);
    const differing = await drawnBackDiffers(place, input, output, colour);
    assert.ok(differing < 0.05, `${differing} of the pixels differ`);
  }
});

// The share of pixels where the SVG, drawn back by the back end, differs from its input.
async function drawnBackDiffers(place, input, svg, colour) {
  const drawn = join(place.dir, 'drawn.png');
  await invokeBackEnd(place.env, 'file_function_command_invoke', 'file.svg_to_png', { input_file: svg, output_file: drawn });
  return differingShare(decodePng(readFileSync(input)), decodePng(readFileSync(drawn)), colour);
}

test('PNG optimise writes a smaller PNG beside each picture of a folder and leaves the inputs', async (t) => {
  const place = workplace(t);
  const stored = discPng(32, { level: 0 });
  writeFile(join(place.dir, 'pictures', 'a.png'), stored);
  writeFile(join(place.dir, 'pictures', 'notes.txt'), 'not a picture');
  const run = await runWorker(definition('file.png_optimize'), { env: place.env, params: { input_paths: [join(place.dir, 'pictures')] } });
  assertAllOk(run);
  assert.equal(run.result.path_results.length, 1, 'the text file is passed over');
  const [output] = run.result.path_results[0].dest_paths;
  assert.equal(output, join(place.dir, 'pictures', 'a-1.png'));
  const optimised = readFileSync(output);
  assert.ok(optimised.length < stored.length, `${optimised.length} < ${stored.length}`);
  assert.deepEqual(decodePng(optimised), decodePng(stored), 'the same pixels');
  assert.deepEqual(readFileSync(join(place.dir, 'pictures', 'a.png')), stored);
  assert.ok(run.progress.length > 0 && run.progress.at(-1).value === 100);
});

test('SVG to PNG renders at the chosen size, or at the drawing\'s own', async (t) => {
  const place = workplace(t);
  const input = writeFile(join(place.dir, 'box.svg'), '<svg xmlns="http://www.w3.org/2000/svg" width="40" height="20"><rect width="40" height="20" fill="#08f"/></svg>');
  for (const [width, height, expected] of [[80, 40, { width: 80, height: 40 }], [0, 0, { width: 40, height: 20 }]]) {
    const output = join(place.dir, `box-${width}.png`);
    const run = await runWorker(definition('file.svg_to_png'), {
      env: place.env,
      params: { input_paths: [input], output_file: output, width, height },
    });
    assertAllOk(run);
    assert.deepEqual(pngSize(readFileSync(output)), expected);
  }
});

test('remove background without the model fails once with a clear message and writes nothing', async (t) => {
  const place = workplace(t);
  const input = writeFile(join(place.dir, 'photo.png'), discPng(16));
  const run = await runWorker(definition('file.remove_background'), { env: place.env, params: { input_paths: [input] } });
  assert.equal(run.failure, 'main failed: Error: The background-removal model is not installed. Install it on the Tools page.');
  assert.deepEqual(readdirSync(place.dir), ['photo.png']);
});

test('split and join give back the file byte for byte, without replacing the original', async (t) => {
  const place = workplace(t);
  const bytes = Buffer.from(Array.from({ length: 25_000 }, (_, index) => (index * 7) % 251));
  const input = writeFile(join(place.dir, 'data.bin'), bytes);
  const parts = join(place.dir, 'parts');
  const split = await runWorker(definition('file.split_file'), {
    env: place.env,
    params: { input_paths: [input], chunk_size: 10_000, output_dir: parts },
  });
  assertAllOk(split);
  assert.deepEqual(readdirSync(parts).sort(), ['data.bin.001', 'data.bin.002', 'data.bin.003']);
  assert.equal(statSync(join(parts, 'data.bin.003')).size, 5_000);

  // A file already has the joined name: it is kept and the output gets a free name.
  writeFileSync(join(parts, 'data.bin'), 'keep me');
  const joined = await runWorker(definition('file.join_files'), { env: place.env, params: { input_paths: [join(parts, 'data.bin.001')] } });
  assertAllOk(joined);
  assert.deepEqual(joined.result.path_results[0].dest_paths, [join(parts, 'data-1.bin')]);
  assert.deepEqual(readFileSync(join(parts, 'data-1.bin')), bytes);
  assert.equal(readFileSync(join(parts, 'data.bin'), 'utf8'), 'keep me');
});

test('split refuses a part size that is not a whole number above 0', async (t) => {
  const place = workplace(t);
  const input = writeFile(join(place.dir, 'data.bin'), 'abc');
  for (const chunk_size of [0, -5, 1.5, 'ten']) {
    const run = await runWorker(definition('file.split_file'), { env: place.env, params: { input_paths: [input], chunk_size } });
    assert.equal(run.failure, 'main failed: Error: The part size must be a whole number of bytes above 0.');
  }
  assert.deepEqual(readdirSync(place.dir), ['data.bin']);
});

test('count files stores the back end\'s totals as the task output', async (t) => {
  const place = workplace(t);
  writeFile(join(place.dir, 'tree', 'a.txt'), '12345');
  writeFile(join(place.dir, 'tree', 'sub', 'b.txt'), '123');
  writeFile(join(place.dir, 'tree', 'sub', 'c.png'), discPng(4));
  const run = await runWorker(definition('file.count.files'), { env: place.env, params: { input_paths: [join(place.dir, 'tree')] } });
  assert.equal(run.failure, undefined);
  const { total } = run.result.output;
  assert.equal(total.file_quantity, 3);
  assert.equal(total.dir_quantity, 2);
  assert.deepEqual(total.file_quantity_of_types, { png: 1, txt: 2 });
  assert.equal(total.file_size_of_types.txt, 8);
  assert.ok(Object.hasOwn(run.result.output, join(place.dir, 'tree')));
});

test('clear files deletes only the files whose names match, below each folder', async (t) => {
  const place = workplace(t);
  writeFile(join(place.dir, 'tree', 'Thumbs.db'), 'x');
  writeFile(join(place.dir, 'tree', 'sub', '.DS_Store'), 'x');
  writeFile(join(place.dir, 'tree', 'sub', 'Thumbs.db.txt'), 'kept: the name only contains it');
  writeFile(join(place.dir, 'tree', 'keep.txt'), 'kept');
  const config = definition('file.clear_files').config;
  const pattern = config.variables.find((variable) => variable.name === 'name_pattern').default;
  const run = await runWorker(definition('file.clear_files'), {
    env: place.env,
    params: { input_paths: [join(place.dir, 'tree'), join(place.dir, 'missing')], name_pattern: pattern },
  });
  assert.equal(run.failure, undefined);
  assert.deepEqual(statuses(run.result), ['ok', 'ignored']);
  assert.equal(run.result.path_results[0].output, 2);
  assert.equal(run.result.path_results[0].message, 'Deleted 2 files');
  assert.equal(run.result.path_results[1].message, 'Path does not exist');
  assert.ok(!existsSync(join(place.dir, 'tree', 'Thumbs.db')));
  assert.ok(!existsSync(join(place.dir, 'tree', 'sub', '.DS_Store')));
  assert.ok(existsSync(join(place.dir, 'tree', 'sub', 'Thumbs.db.txt')));
  assert.ok(existsSync(join(place.dir, 'tree', 'keep.txt')));
});

test('clear files speaks the interface language', async (t) => {
  const place = workplace(t);
  writeFile(join(place.dir, 'tree', 'Thumbs.db'), 'x');
  const run = await runWorker(definition('file.clear_files'), {
    env: place.env,
    lang: 'de',
    params: { input_paths: [join(place.dir, 'tree')], name_pattern: '^Thumbs\\.db$' },
  });
  assert.equal(run.result.path_results[0].message, '1 Dateien gelöscht');
});

test('unzip extracts each archive into a new folder and never into an existing one', async (t) => {
  const place = workplace(t);
  const archive = writeFile(join(place.dir, 'pack.zip'), zipBytes({ 'docs/': null, 'docs/readme.txt': 'hello', 'top.txt': 'top' }));
  writeFile(join(place.dir, 'pack', 'mine.txt'), 'already here');
  const run = await runWorker(definition('file.unzip'), { env: place.env, params: { input_paths: [archive] } });
  assertAllOk(run);
  const output = join(place.dir, 'pack-1');
  assert.deepEqual(run.result.path_results[0].dest_paths, [output]);
  assert.equal(readFileSync(join(output, 'docs', 'readme.txt'), 'utf8'), 'hello');
  assert.equal(readFileSync(join(output, 'top.txt'), 'utf8'), 'top');
  assert.deepEqual(readdirSync(join(place.dir, 'pack')), ['mine.txt']);
});

// A small PNG with this EXIF capture time; `raw` writes the text as it stands, unchecked.
function exifPng(path, taken, { raw = false } = {}) {
  writeFile(path, discPng(8));
  if (taken) execFileSync('exiftool', ['-q', '-overwrite_original', `-EXIF:DateTimeOriginal${raw ? '#' : ''}=${taken}`, path]);
  return path;
}

test('rename by date taken fills the template, keeps the extension and skips photos without a date', async (t) => {
  const place = workplace(t);
  const photos = join(place.dir, 'photos');
  exifPng(join(photos, 'IMG_1.PNG'), '2023:12:24 18:00:05');
  exifPng(join(photos, 'IMG_2.png'), '2024:03:01 10:20:30');
  exifPng(join(photos, 'IMG_3.png'), '2024:03:01 10:20:30');
  exifPng(join(photos, 'plain.png'), null);
  const run = await runWorker(definition('file.rename_by_exif_date'), {
    env: place.env,
    params: { input_paths: [photos], name_template: '{year}-{month}-{day}_{hour}{minute}{second}' },
  });
  assert.equal(run.failure, undefined);
  // The second photo of the same second gets a free numbered name, whichever comes first.
  assert.deepEqual(readdirSync(photos).sort(), ['2023-12-24_180005.PNG', '2024-03-01_102030-1.png', '2024-03-01_102030.png', 'plain.png']);
  assert.deepEqual(statuses(run.result).sort(), ['ignored', 'ok', 'ok', 'ok']);
  const skipped = run.result.path_results.find((entry) => entry.status === 'ignored');
  assert.deepEqual([skipped.src_path, skipped.message], [join(photos, 'plain.png'), 'No capture time in the EXIF data']);
});

test('rename by date taken leaves a photo whose capture time is damaged where it is', async (t) => {
  const place = workplace(t);
  // Read back as raw text, this would put a folder into the new name.
  const photo = exifPng(join(place.dir, 'a.png'), 'x/y-m-d 1:2:3', { raw: true });
  const run = await runWorker(definition('file.rename_by_exif_date'), {
    env: place.env,
    params: { input_paths: [photo], name_template: '{year}-{month}-{day}' },
  });
  assert.deepEqual(statuses(run.result), ['ignored']);
  assert.deepEqual(readdirSync(place.dir), ['a.png']);
});

test('rename by date taken refuses a name with a folder in it', async (t) => {
  const place = workplace(t);
  const photo = exifPng(join(place.dir, 'a.png'), '2024:03:01 10:20:30');
  const run = await runWorker(definition('file.rename_by_exif_date'), {
    env: place.env,
    params: { input_paths: [photo], name_template: '../{year}' },
  });
  assert.equal(run.failure, 'main failed: Error: The new name must be a file name without "/".');
  assert.deepEqual(readdirSync(place.dir), ['a.png']);
});

test('file metadata writes what ExifTool reads beside the file', async (t) => {
  const place = workplace(t);
  const input = writeFile(join(place.dir, 'disc.png'), discPng(12));
  const run = await runWorker(definition('file.metadata'), { env: place.env, params: { input_paths: [input] } });
  assertAllOk(run);
  const [output] = run.result.path_results[0].dest_paths;
  assert.equal(output, join(place.dir, 'disc.png.metadata.json'));
  const metadata = JSON.parse(readFileSync(output, 'utf8'));
  assert.equal(metadata.PNG.ImageWidth, 12);
});

test('ExifTool reports its version and asks to be installed by hand', async (t) => {
  const place = workplace(t);
  const version = await runWorker(definition('tool.exe.exiftool'), { env: place.env, action: 'get_version' });
  assert.equal(version.failure, undefined);
  assert.match(version.result.output.version, /^\d+\.\d+/);
  const install = await runWorker(definition('tool.exe.exiftool'), { env: place.env, action: 'install' });
  assert.equal(install.result.status, 'error');
  assert.equal(install.result.message, 'Please install it manually.');
});

// Serves `body` at /model.onnx on 127.0.0.1 until the test ends.
async function modelServer(t, body) {
  const server = createServer((request, response) => {
    if (request.url !== '/model.onnx') {
      response.writeHead(404).end();
      return;
    }
    response.writeHead(200, { 'Content-Length': body.length, 'Content-Type': 'application/octet-stream' });
    response.end(body);
  });
  await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
  t.after(() => server.close());
  return `http://127.0.0.1:${server.address().port}/model.onnx`;
}

// A small model with the background-removal model's contract, made by the background-
// removal tests' model maker.
function testModel(t) {
  const folder = mkdtempSync(join(tmpdir(), 'trevanquil-model-'));
  t.after(() => rmSync(folder, { recursive: true, force: true }));
  execFileSync('/usr/bin/python3', [join(SOURCE_DIR, 'tests', 'background_removal', 'make_models.py'), folder]);
  return readFileSync(join(folder, 'reduce_mean.onnx'));
}

test('the model tool downloads the model from the address in the settings, and remove background then uses it', async (t) => {
  const place = workplace(t);
  const model = testModel(t);
  const address = await modelServer(t, model);
  writeFile(join(place.appData, 'settings', 'user', 'ui.json'), JSON.stringify({ backgroundRemovalModelAddress: address }));
  const tool = definition('tool.model.briaai_rmbg');

  const before = await runWorker(tool, { env: place.env, action: 'get_version' });
  assert.equal(before.result.output.version, '');

  const install = await runWorker(tool, { env: place.env, action: 'install' });
  assert.equal(install.failure, undefined);
  const modelPath = join(place.appData, 'models', 'briaai_rmbg', 'model.onnx');
  assert.deepEqual(readFileSync(modelPath), model);
  assert.ok(!existsSync(`${modelPath}.download`), 'the side file became the model');
  assert.equal(install.progress[0].value, 0);
  assert.deepEqual(install.progress.at(-1), { value: 100, message: 'The model is installed.' });

  const after = await runWorker(tool, { env: place.env, action: 'get_version' });
  assert.equal(after.result.output.version, tool.config.profile.version);

  const input = writeFile(join(place.dir, 'photo.jpg.png'), discPng(16));
  const output = join(place.dir, 'cut.png');
  const run = await runWorker(definition('file.remove_background'), { env: place.env, params: { input_paths: [input], output_file: output } });
  assertAllOk(run);
  assert.deepEqual(run.result.path_results[0].dest_paths, [output]);
  assert.deepEqual(pngSize(readFileSync(output)), { width: 16, height: 16 });
});

test('a failed model download leaves no model behind', async (t) => {
  const place = workplace(t);
  const address = await modelServer(t, Buffer.from('x'));
  writeFile(join(place.appData, 'settings', 'user', 'ui.json'), JSON.stringify({ backgroundRemovalModelAddress: address.replace('model.onnx', 'missing.onnx') }));
  const install = await runWorker(definition('tool.model.briaai_rmbg'), { env: place.env, action: 'install' });
  assert.match(install.failure, /^install failed: Error: Error downloading file: 404 Not Found/);
  assert.ok(!existsSync(join(place.appData, 'models', 'briaai_rmbg', 'model.onnx')));
  const version = await runWorker(definition('tool.model.briaai_rmbg'), { env: place.env, action: 'get_version' });
  assert.equal(version.result.output.version, '');
});

test('every shipped worker is run by one of these tests', () => {
  const source = readFileSync(new URL(import.meta.url), 'utf8');
  const missing = [...DEFINITIONS.keys()].filter((name) => !source.includes(`definition('${name}')`));
  assert.deepEqual(missing, []);
});

test('the harness answers through the real back end', async (t) => {
  const place = workplace(t);
  const answer = await invokeBackEnd(place.env, 'file_function_command_invoke', 'env.platform', {});
  assert.equal(answer.content, 'linux');
});
