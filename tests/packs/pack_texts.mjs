// Reading the shipped packs and the texts the interface and the packs ask for, shared by
// the pack tests.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

export const SOURCE_DIR = join(dirname(fileURLToPath(import.meta.url)), '..', '..');
export const RESOURCES_DIR = join(SOURCE_DIR, 'resources');
export const FUNCTIONS_DIR = join(RESOURCES_DIR, 'functions');
export const I18N_DIR = join(RESOURCES_DIR, 'i18n');
export const TEMPLATES_DIR = join(RESOURCES_DIR, 'templates');
const UI_SOURCE_DIR = join(SOURCE_DIR, 'ui', 'src');

export function readJson(path) {
  return JSON.parse(readFileSync(path, 'utf8'));
}

function isDir(path) {
  try {
    return statSync(path).isDirectory();
  } catch {
    return false;
  }
}

export function subDirs(path) {
  return isDir(path) ? readdirSync(path).filter((name) => isDir(join(path, name))).sort() : [];
}

function filesBelow(dir, keep) {
  const found = [];
  for (const entry of readdirSync(dir, { withFileTypes: true })) {
    const path = join(dir, entry.name);
    if (entry.isDirectory()) found.push(...filesBelow(path, keep));
    else if (keep(entry.name)) found.push(path);
  }
  return found.sort();
}

// Every shipped definition: {kind, folder, name, dir, config, worker, utils}.
export function shippedDefinitions() {
  const kinds = [
    ['files', 'file', 'file.js'],
    ['executables', 'tool.exe', 'tool.js'],
    ['models', 'tool.model', 'tool.js'],
  ];
  const definitions = [];
  for (const [folder, kind, utils] of kinds) {
    for (const name of subDirs(join(FUNCTIONS_DIR, folder))) {
      const dir = join(FUNCTIONS_DIR, folder, name);
      definitions.push({
        kind,
        folder: name,
        name: `${kind}.${name}`,
        dir,
        config: readJson(join(dir, 'config.json')),
        worker: join(dir, 'worker.js'),
        utils: join(FUNCTIONS_DIR, '_utils', utils),
      });
    }
  }
  return definitions;
}

// A language as "i18n.load.translation" answers it: one member per file that exists.
export function loadTranslation(code) {
  const translation = {};
  for (const file of ['app', 'file-info', 'messages']) {
    const path = join(I18N_DIR, code, `${file}.json`);
    try {
      statSync(path);
    } catch {
      continue;
    }
    translation[file] = readJson(path);
  }
  return translation;
}

function own(tree, key) {
  return tree !== null && typeof tree === 'object' && !Array.isArray(tree) && Object.hasOwn(tree, key) ? tree[key] : undefined;
}

// The text a key finds as the interface looks it up: the dotted path through the
// translation, else the key at the top level, else under "messages"; undefined for none.
export function findText(translation, key) {
  let found = translation;
  for (const part of key.split('.')) {
    found = own(found, part);
    if (found === undefined || found === null || found === '') break;
  }
  if (typeof found === 'string' && found !== '') return found;
  return findFlatText(translation, key);
}

// The text a worker's translate finds: the whole key at the top level, else under "messages".
export function findFlatText(translation, key) {
  return [own(translation, key), own(own(translation, 'messages'), key)].find((text) => typeof text === 'string' && text !== '');
}

// Every leaf of a text tree as a dotted key.
export function leafKeys(tree, prefix = '') {
  const keys = [];
  for (const [key, value] of Object.entries(tree)) {
    const path = prefix ? `${prefix}.${key}` : key;
    if (value !== null && typeof value === 'object' && !Array.isArray(value)) keys.push(...leafKeys(value, path));
    else keys.push(path);
  }
  return keys;
}

function unescape(text) {
  return text.replace(/\\(.)/g, '$1');
}

const LITERAL = String.raw`'((?:\\.|[^'\\])*)'|"((?:\\.|[^"\\])*)"|\x60((?:\\.|[^\x60\\$])*)\x60`;
const CALL = new RegExp(String.raw`\b(?:T|translate)\(\s*(?:${LITERAL})`, 'g');
// Quoted texts shaped like a whole key (a key that ends in "." is the start of one built at
// run time, which the definitions' checks cover).
const FULL_KEY = /(['"\x60])((?:app|file-info)\.[A-Za-z0-9_.-]*[A-Za-z0-9_-])\1/g;

function literalOf(match) {
  const text = match[1] ?? match[2] ?? match[3];
  return text === undefined ? undefined : unescape(text);
}

// Keys the interface looks up: the literal first argument of every T(...) and translate(...)
// call, and every literal that is a whole "app." or "file-info." key (menus keep their keys
// in tables). Test files are not the interface.
export function interfaceKeys() {
  const keys = new Map();
  const files = filesBelow(UI_SOURCE_DIR, (name) => /\.(ts|tsx)$/.test(name) && !/\.test\.tsx?$/.test(name));
  for (const file of files) {
    const text = readFileSync(file, 'utf8');
    for (const match of text.matchAll(CALL)) {
      const key = literalOf(match);
      if (key) keys.set(key, file);
    }
    for (const match of text.matchAll(FULL_KEY)) keys.set(match[2], file);
  }
  return keys;
}

// The helpers that translate a text given to them: t, and require_tool's message.
const PACK_CALL = new RegExp(String.raw`\b(?:translate|t|require_tool)\(\s*(?:task,\s*)?(?:${LITERAL})`, 'g');
const PACK_MESSAGE = new RegExp(String.raw`\bmessage\s*(?::|=)\s*(?:${LITERAL})`, 'g');

// Texts the packs' worker code shows: what it translates, and the messages it records
// (the tasks page translates those).
export function packKeys() {
  const keys = new Map();
  for (const file of filesBelow(FUNCTIONS_DIR, (name) => name.endsWith('.js'))) {
    const text = readFileSync(file, 'utf8');
    for (const pattern of [PACK_CALL, PACK_MESSAGE]) {
      for (const match of text.matchAll(pattern)) {
        const key = literalOf(match);
        if (key) keys.set(key, file);
      }
    }
  }
  return keys;
}

// Every localized text of a definition ({en: ..., de: ...} objects) with where it stands.
export function localizedTexts(config) {
  const found = [];
  const visit = (value, where) => {
    if (Array.isArray(value)) value.forEach((item, index) => visit(item, `${where}[${index}]`));
    else if (value !== null && typeof value === 'object') {
      if (typeof value.en === 'string') found.push({ where, value });
      else for (const [key, inner] of Object.entries(value)) visit(inner, `${where}.${key}`);
    }
  };
  visit(config.profile, 'profile');
  visit(config.variables, 'variables');
  return found;
}
