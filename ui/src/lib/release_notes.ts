// The release notes of a newer version in the saved language, else in English.
export function release_notes_text(info: unknown, lang: unknown): string {
  if (typeof info === 'string') return info;
  if (info === null || typeof info !== 'object' || Array.isArray(info)) return '';
  const notes = info as Record<string, unknown>;
  const in_lang = typeof lang === 'string' && Object.hasOwn(notes, lang) ? notes[lang] : undefined;
  const text = in_lang ?? (Object.hasOwn(notes, 'en') ? notes.en : undefined);
  return typeof text === 'string' ? text : '';
}
