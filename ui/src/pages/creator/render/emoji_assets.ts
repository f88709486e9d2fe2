// Emoji the fonts cannot draw come as pictures from the chosen set's folder, fetched once
// per set and code for the whole run (a failure is kept too).

import { emoji_address, emoji_code, emoji_set_key } from '../../../lib/creator/emoji';

// A setting that replaces the public folders (tests and offline mirrors use it).
export const EMOJI_BASE_SETTING = 'creatorEmojiBase';

const downloads = new Map<string, Promise<string>>();
const assets = new Map<string, string>();

function emoji_base(): string {
  const value = window.app?.config.ui[EMOJI_BASE_SETTING];
  return typeof value === 'string' ? value : '';
}

export function loadEmojiSvg(set: string, code: string): Promise<string> {
  const key = `${emoji_set_key(set)}:${code}`;
  let download = downloads.get(key);
  if (!download) {
    download = fetch(emoji_address(set, code, emoji_base())).then((response) => response.text());
    downloads.set(key, download);
  }
  return download;
}

// The renderer's asset callback, bound to one emoji set. Only emoji get an answer.
export function asset_for_segment(emojiType: string) {
  return async (languageCode: string, segment: string): Promise<string | []> => {
    if (languageCode !== 'emoji') return [];
    const key = `${emoji_set_key(emojiType)}\u0000${languageCode}\u0000${segment}`;
    const kept = assets.get(key);
    if (kept) return kept;
    // Each character of the picture's text is one byte; wider characters fail the rendering.
    const address = `data:image/svg+xml;base64,${btoa(await loadEmojiSvg(emojiType, emoji_code(segment)))}`;
    assets.set(key, address);
    return address;
  };
}
