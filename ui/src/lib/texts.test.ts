import { describe, expect, it } from 'vitest';

import { choose_language, definition_text, lookup_text, pick_localized, type Translation } from './texts';

const TRANSLATION: Translation = {
  app: { settings: { title: 'Settings' }, empty: '', home: { title: 'Home' } },
  'file-info': { size: 'Size' },
  flat: 'flat text',
  messages: {
    'a.b': 'from messages',
    'Failed to install {0}.': 'Could not install {0}.',
    'Copy {0} to {1}, then {0} again': 'Copy {0} to {1}, then {0} again!',
  },
};

describe('lookup_text', () => {
  it.each([
    ['nested key walks the tree', TRANSLATION, 'app.settings.title', [], true, 'Settings'],
    ['nested key a.b', { a: { b: 'x' } }, 'a.b', [], true, 'x'],
    ['flat lookup reads the whole key at the top', { a: { b: 'x' }, messages: { 'a.b': 'm' } }, 'a.b', [], false, 'm'],
    ['flat lookup without a messages entry gives the key', { a: { b: 'x' } }, 'a.b', [], false, 'a.b'],
    ['flat lookup of a top-level text', TRANSLATION, 'flat', [], false, 'flat text'],
    ['missing step falls back to messages', TRANSLATION, 'a.b', [], true, 'from messages'],
    ['empty value counts as missing', TRANSLATION, 'app.empty', [], true, 'app.empty'],
    ['unknown key reads as itself', TRANSLATION, 'Some English sentence.', [], true, 'Some English sentence.'],
    ['a group is not a text', TRANSLATION, 'app', [], true, ''],
    ['a group read flat is not a text', TRANSLATION, 'app', [], false, ''],
    ['messages entry with arguments', TRANSLATION, 'Failed to install {0}.', ['Foo'], true, 'Could not install Foo.'],
    ['missing key with arguments', { app: {} }, 'Failed to install {0}.', ['Foo'], true, 'Failed to install Foo.'],
    ['every occurrence of every argument', TRANSLATION, 'Copy {0} to {1}, then {0} again', ['a', 2], true, 'Copy a to 2, then a again!'],
    ['arguments in their text form', {}, '{0}/{1}/{2}', [null, true, 1.5], true, 'null/true/1.5'],
    ['empty key', TRANSLATION, '', [], true, ''],
    ['inherited names are not entries', {}, 'constructor', [], true, 'constructor'],
    ['inherited names are not entries (nested)', { app: {} }, 'app.toString', [], true, 'app.toString'],
    ['an empty translation gives keys', {}, 'app.settings.title', [], true, 'app.settings.title'],
  ] as const)('%s', (_name, translation, key, args, nested, expected) => {
    expect(lookup_text(translation as Translation, key, [...args], nested)).toBe(expected);
  });

  it('gives the empty text for every key before a translation is loaded', () => {
    for (const key of ['app.settings.title', 'Page error', 'a.b', 'Failed to install {0}.']) {
      expect(lookup_text(undefined, key, ['x'])).toBe('');
    }
  });

  it('leaves placeholders alone when the arguments are not a list', () => {
    expect(lookup_text({}, 'Hello {0}', 'x' as unknown as unknown[])).toBe('Hello {0}');
  });
});

describe('choose_language', () => {
  it.each([
    ['saved language', { saved: 'fr', browser_lang: 'de-DE' }, 'fr'],
    ['query item replaces the saved language', { saved: 'fr', query: 'de' }, 'de'],
    ['nothing anywhere but the browser', { browser_lang: 'pt-BR' }, 'pt'],
    ['document language before the browser', { document_lang: 'ja', browser_lang: 'pt-BR' }, 'ja'],
    ['an empty query item falls through', { saved: 'fr', query: '', browser_lang: 'it' }, 'it'],
    ['region and case are dropped', { saved: 'zh-CN' }, 'zh'],
    ['upper case is lowered', { saved: 'EN' }, 'en'],
    ['nothing at all', {}, 'en'],
    ['a C locale names no language', { browser_lang: 'c' }, 'en'],
    ['a POSIX locale names no language', { browser_lang: 'POSIX' }, 'en'],
    ['an underscore form is a language', { browser_lang: 'de_AT' }, 'de'],
    ['a saved value that is not a text is ignored', { saved: 42, browser_lang: 'es' }, 'es'],
  ] as const)('%s', (_name, sources, expected) => {
    expect(choose_language(sources)).toBe(expected);
  });
});

describe('pick_localized', () => {
  it.each([
    ['empty value', '', 'en', ''],
    ['null', null, 'en', ''],
    ['plain text', 'hello', 'fr', 'hello'],
    ['entry for the language', { en: 'x', fr: 'y' }, 'fr', 'y'],
    ['english when the language is missing', { en: 'x', fr: 'y' }, 'de', 'x'],
    ['first entry when neither exists', { de: 'x', fr: 'y' }, 'en', 'x'],
    ['language entry wins over first', { de: 'x', fr: 'y' }, 'fr', 'y'],
    ['empty object', {}, 'en', ''],
  ] as const)('%s', (_name, value, lang, expected) => {
    expect(pick_localized(value, lang)).toBe(expected);
  });
});

describe('definition_text', () => {
  const translate = (key: string) => `T(${key})`;
  it.each([
    ['title as text', { name: 'file.x', profile: { title: 'Convert' } }, 'title', 'de', 'Convert'],
    ['title in the language', { name: 'file.x', profile: { title: { en: 'Convert', de: 'Umwandeln' } } }, 'title', 'de', 'Umwandeln'],
    ['english when the language entry is empty', { name: 'file.x', profile: { title: { en: 'Convert', de: '' } } }, 'title', 'de', 'Convert'],
    ['no first-entry fallback', { name: 'file.x', profile: { summary: { fr: 'Résumé' } } }, 'summary', 'de', 'T(app.zelths.file.x.summary)'],
    ['empty text falls back to the key', { name: 'file.x', profile: { title: '' } }, 'title', 'en', 'T(app.zelths.file.x.title)'],
    ['no profile', { name: 'tool.exe.y' }, 'title', 'en', 'T(app.zelths.tool.exe.y.title)'],
  ] as const)('%s', (_name, definition, field, lang, expected) => {
    expect(definition_text(definition, field, lang, translate)).toBe(expected);
  });
});
