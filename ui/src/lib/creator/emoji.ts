// Emoji pictures come from folders of SVG files, one folder per set; the set decides how a
// file is named from the emoji's code.

export interface EmojiSource {
  label: string;
  // The public folder the pictures are fetched from, ending in "/".
  base: string;
  file_name: (code: string) => string;
}

const lower = (suffix: string) => (code: string) => `${code.toLowerCase()}${suffix}`;
const upper = (code: string) => `${code.toUpperCase()}.svg`;

export const EMOJI_SOURCES = {
  twemoji: { label: 'Twemoji', base: 'https://cdn.jsdelivr.net/gh/twitter/twemoji@14.0.2/assets/svg/', file_name: lower('.svg') },
  fluent: { label: 'Fluent Emoji', base: 'https://cdn.jsdelivr.net/gh/shuding/fluentui-emoji-unicode/assets/', file_name: lower('_color.svg') },
  fluentFlat: { label: 'Fluent Emoji Flat', base: 'https://cdn.jsdelivr.net/gh/shuding/fluentui-emoji-unicode/assets/', file_name: lower('_flat.svg') },
  noto: { label: 'Noto Emoji', base: 'https://cdn.jsdelivr.net/gh/svgmoji/svgmoji/packages/svgmoji__noto/svg/', file_name: upper },
  blobmoji: { label: 'Blobmoji', base: 'https://cdn.jsdelivr.net/gh/svgmoji/svgmoji/packages/svgmoji__blob/svg/', file_name: upper },
  openmoji: { label: 'OpenMoji', base: 'https://cdn.jsdelivr.net/npm/@svgmoji/openmoji@2.0.0/svg/', file_name: upper },
} as const satisfies Record<string, EmojiSource>;

export type EmojiSetKey = keyof typeof EMOJI_SOURCES;

export function emoji_set_key(key: string | null | undefined): EmojiSetKey {
  return key && Object.hasOwn(EMOJI_SOURCES, key) ? (key as EmojiSetKey) : 'twemoji';
}

// Code points in lower-case hexadecimal joined by "-"; the emoji presentation selector is
// dropped unless the grapheme is a joined sequence, which the files name with it.
export function emoji_code(grapheme: string): string {
  const text = grapheme.includes('\u200d') ? grapheme : grapheme.replaceAll('\ufe0f', '');
  return Array.from(text, (char) => (char.codePointAt(0) ?? 0).toString(16)).join('-');
}

// `base_override` (a setting) replaces the public folders: its address followed by the set
// key and "/" is the set's folder.
export function emoji_address(set: string, code: string, base_override = ''): string {
  const key = emoji_set_key(set);
  const source: EmojiSource = EMOJI_SOURCES[key];
  const base = base_override ? `${base_override.replace(/\/+$/, '')}/${key}/` : source.base;
  return base + source.file_name(code);
}
