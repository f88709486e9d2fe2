// Text lookup rules, kept free of globals so they can be tested as plain functions. The
// state layer binds them to the loaded translation and the saved language.

export type TextTree = { [key: string]: unknown };

// A loaded translation: one member per translation file ("app", "file-info", "messages").
export type Translation = TextTree;

// Localized text: a plain text, or texts by two-letter language code.
export type LocalizedText = string | { [lang: string]: unknown } | null | undefined;

function own(tree: unknown, key: string): unknown {
  if (tree === null || typeof tree !== 'object' || Array.isArray(tree)) return undefined;
  return Object.hasOwn(tree, key) ? (tree as TextTree)[key] : undefined;
}

function is_nothing(value: unknown): boolean {
  return value === undefined || value === null || value === '';
}

function walk(tree: unknown, parts: string[]): unknown {
  let found: unknown = tree;
  for (const part of parts) {
    found = own(found, part);
    if (is_nothing(found)) return undefined;
  }
  return found;
}

// The whole key at the first level, then in "messages", else the key itself. Written
// without any helper from outside its body: the task runner also runs it, as its own
// source text, inside the sandboxed worker frame.
export function flat_lookup_text(translation: unknown, key: string, args: unknown = []): string {
  const entry = (tree: unknown, name: string): unknown =>
    tree !== null && typeof tree === 'object' && !Array.isArray(tree) && Object.hasOwn(tree, name)
      ? (tree as Record<string, unknown>)[name]
      : undefined;
  const empty = (value: unknown) => value === undefined || value === null || value === '';
  if (translation === undefined || !key) return '';
  let found = entry(translation, key);
  if (empty(found)) found = entry(entry(translation, 'messages'), key);
  if (empty(found)) found = key;
  if (typeof found !== 'string') return '';
  if (!Array.isArray(args)) return found;
  return args.reduce<string>((text, arg, index) => text.split(`{${index}}`).join(String(arg)), found);
}

// `translation` undefined means "not loaded yet": every text is empty until it arrives.
export function lookup_text(
  translation: Translation | undefined,
  key: string,
  args: unknown[] = [],
  nested = true,
): string {
  if (!nested) return flat_lookup_text(translation, key, args);
  if (translation === undefined || !key) return '';
  let found = walk(translation, key.split('.'));
  if (is_nothing(found)) found = own(own(translation, 'messages'), key);
  if (is_nothing(found)) found = key;
  if (typeof found !== 'string') return '';
  if (!Array.isArray(args)) return found;
  return args.reduce<string>((text, arg, index) => text.split(`{${index}}`).join(String(arg)), found);
}

export interface LanguageSources {
  saved?: unknown;
  query?: string | null;
  document_lang?: string;
  browser_lang?: string;
}

// Under a C or POSIX locale the browser reports "c", which names no language.
function language_tag(tag: string | undefined): string {
  return tag && /^[a-z]{2}(?:[-_]|$)/i.test(tag) ? tag : '';
}

// A lower-case two-letter code: the saved language, replaced by an address query item
// "lang", else the document's language, the browser's, and finally "en".
export function choose_language({ saved, query, document_lang, browser_lang }: LanguageSources): string {
  let lang = typeof saved === 'string' ? saved : '';
  if (query !== null && query !== undefined) lang = query;
  if (!lang) lang = document_lang || language_tag(browser_lang) || 'en';
  return lang.toLowerCase().slice(0, 2);
}

function as_text(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

export function pick_localized(value: LocalizedText, lang: string): string {
  if (is_nothing(value)) return '';
  if (typeof value === 'string') return value;
  if (typeof value !== 'object' || value === null) return '';
  const in_lang = own(value, lang);
  if (in_lang !== undefined && in_lang !== null) return as_text(in_lang);
  const english = own(value, 'en');
  if (english !== undefined && english !== null) return as_text(english);
  const first = Object.values(value)[0];
  return as_text(first);
}

export interface DefinitionTexts {
  name?: string;
  profile?: { title?: LocalizedText; summary?: LocalizedText } | null;
}

// A definition's title or summary: the text itself, or its entry for the language, then
// "en"; when that leaves nothing, the translation key "app.zelths.<name>.<field>".
export function definition_text(
  definition: DefinitionTexts | null | undefined,
  field: 'title' | 'summary',
  lang: string,
  translate: (key: string) => string,
): string {
  const value = definition?.profile?.[field];
  let text = '';
  if (typeof value === 'string') text = value;
  else if (value && typeof value === 'object') text = as_text(own(value, lang)) || as_text(own(value, 'en'));
  return text || translate(`app.zelths.${definition?.name ?? ''}.${field}`);
}
