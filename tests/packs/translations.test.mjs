// The shipped translations cover every text the interface and the packs ask for, in every
// shipped language, and the definitions carry their own texts in every language.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { join } from 'node:path';

import {
  I18N_DIR,
  TEMPLATES_DIR,
  findFlatText,
  findText,
  interfaceKeys,
  leafKeys,
  loadTranslation,
  localizedTexts,
  packKeys,
  readJson,
  shippedDefinitions,
  subDirs,
} from './pack_texts.mjs';

const languages = readJson(join(I18N_DIR, 'languages.json'));
const codes = languages.map((language) => language.code);

function missingIn(code, keys, find = findText) {
  const translation = loadTranslation(code);
  return [...keys].filter(([key]) => find(translation, key) === undefined).map(([key, file]) => `${key} (${file})`);
}

test('the languages are English and a second one, each with a name', () => {
  assert.equal(codes[0], 'en');
  assert.ok(codes.length >= 2, 'a second language');
  for (const language of languages) {
    assert.match(language.code, /^[a-z]{2}$/);
    assert.ok(typeof language.name === 'string' && language.name !== '');
  }
});

test('the reading of keys finds the forms the interface uses', () => {
  const keys = interfaceKeys();
  // A call, a key kept in a table, and a sentence used as its own key.
  for (const key of ['app.zelths.run', 'app.home.title', 'Invalid input, please check the format.']) {
    assert.ok(keys.has(key), key);
  }
  const prefixes = [...keys.keys()].filter((key) => /^(app|file-info)\.\S*\.$/.test(key));
  assert.deepEqual(prefixes, [], 'prefixes of keys built at run time are left out');
});

// Keys the interface builds at run time: the kind line and the date lines of a path's facts
// ("file-info." + the lower-cased path type or the field), and the template list's heading
// ("app.creator." + a shipped template category).
function runTimeKeys() {
  const keys = new Map();
  for (const type of ['file', 'dir', 'symlink', 'unknown']) keys.set(`file-info.${type}`, 'path types');
  for (const field of ['FileCreateDate', 'FileModifyDate', 'FileAccessDate']) keys.set(`file-info.${field}`, 'date facts');
  for (const scope of subDirs(TEMPLATES_DIR)) {
    for (const category of subDirs(join(TEMPLATES_DIR, scope))) keys.set(`app.creator.${category}`, 'template categories');
  }
  return keys;
}

for (const code of codes) {
  test(`${code}: every key the interface uses has a text`, () => {
    assert.deepEqual(missingIn(code, interfaceKeys()), []);
  });

  test(`${code}: every key the interface builds at run time has a text`, () => {
    assert.deepEqual(missingIn(code, runTimeKeys()), []);
  });

  // Worker code translates flat (the whole key), and so do the tasks page's messages.
  test(`${code}: every text the packs' worker code shows has a text`, () => {
    const keys = packKeys();
    assert.ok(keys.size > 0);
    assert.deepEqual(missingIn(code, keys, findFlatText), []);
  });

  test(`${code}: every shipped definition has its title and summary`, () => {
    const translation = loadTranslation(code);
    const missing = [];
    for (const definition of shippedDefinitions()) {
      for (const field of ['title', 'summary']) {
        const value = definition.config.profile?.[field];
        const own = typeof value === 'string' ? value : value?.[code];
        // Without a text of its own the interface looks for "app.zelths.<name>.<field>".
        if (definition.kind === 'file' && !own && !findText(translation, `app.zelths.${definition.name}.${field}`)) {
          missing.push(`${definition.name}.${field}`);
        }
        if (definition.kind !== 'file' && !own) missing.push(`${definition.name}.${field}`);
      }
    }
    assert.deepEqual(missing, []);
  });
}

test('every language has the same keys as English', () => {
  const english = loadTranslation('en');
  for (const code of codes.slice(1)) {
    const other = loadTranslation(code);
    for (const file of ['app', 'file-info', 'messages']) {
      const want = leafKeys(english[file] ?? {}).sort();
      const have = leafKeys(other[file] ?? {}).sort();
      assert.deepEqual(
        want.filter((key) => !have.includes(key)),
        [],
        `${code}/${file}.json lacks keys of English`,
      );
      assert.deepEqual(
        have.filter((key) => !want.includes(key)),
        [],
        `${code}/${file}.json has keys English lacks`,
      );
    }
  }
});

test('the texts of the definitions and the tools come in every language', () => {
  const missing = [];
  for (const definition of shippedDefinitions()) {
    for (const { where, value } of localizedTexts(definition.config)) {
      for (const code of codes) if (typeof value[code] !== 'string' || value[code] === '') missing.push(`${definition.name} ${where} ${code}`);
    }
    const manual = definition.config.bin?.installation?.manual;
    if (manual) for (const code of codes) if (!Array.isArray(manual[code]?.links)) missing.push(`${definition.name} manual links ${code}`);
  }
  assert.deepEqual(missing, []);
});
