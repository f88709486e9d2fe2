// The text operations bound to the loaded translation and the saved language.

import { choose_language, definition_text, lookup_text, pick_localized, type DefinitionTexts, type LocalizedText } from '../lib';

export function get_lang(): string {
  return choose_language({
    saved: window.app?.config.ui.lang,
    query: new URLSearchParams(window.location.search).get('lang'),
    document_lang: document.documentElement.lang,
    browser_lang: navigator.language,
  });
}

export function set_lang(code: string): void {
  if (code) document.documentElement.lang = code;
}

export function translate(key: string, args: unknown[] = [], nested = true): string {
  return lookup_text(window.app?.translation, key, args, nested);
}

export function pick_localized_text(value: LocalizedText): string {
  return pick_localized(value, get_lang());
}

export function function_title(definition: DefinitionTexts | null | undefined): string {
  return definition_text(definition, 'title', get_lang(), (key) => translate(key));
}

export function function_summary(definition: DefinitionTexts | null | undefined): string {
  return definition_text(definition, 'summary', get_lang(), (key) => translate(key));
}

// Pages use the operations through this one object, as `T` and `get_lang`.
export const TEXTS = { translate, get_lang, set_lang } as const;
