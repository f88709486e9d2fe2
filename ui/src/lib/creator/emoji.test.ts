import { describe, expect, it } from 'vitest';

import { EMOJI_SOURCES, emoji_address, emoji_code, emoji_set_key } from './emoji';

describe('emoji_code', () => {
  it.each([
    ['grinning face', '\u{1f600}', '1f600'],
    ['red heart with the presentation selector', '\u2764\ufe0f', '2764'],
    ['keycap', '1\ufe0f\u20e3', '31-20e3'],
    ['joined sequence keeps its selector', '\u{1f3f3}\ufe0f\u200d\u{1f308}', '1f3f3-fe0f-200d-1f308'],
    ['skin tone', '\u{1f44d}\u{1f3fd}', '1f44d-1f3fd'],
  ])('%s', (_name, grapheme, code) => {
    expect(emoji_code(grapheme)).toBe(code);
  });
});

describe('emoji file names of each set', () => {
  it.each([
    ['twemoji', '1f600.svg'],
    ['fluent', '1f600_color.svg'],
    ['fluentFlat', '1f600_flat.svg'],
    ['noto', '1F600.svg'],
    ['blobmoji', '1F600.svg'],
    ['openmoji', '1F600.svg'],
  ])('%s', (set, file) => {
    const address = emoji_address(set, '1f600');
    expect(address).toBe(EMOJI_SOURCES[emoji_set_key(set)].base + file);
    expect(address.startsWith('https://')).toBe(true);
  });

  it.each([['', 'twemoji'], ['nonsense', 'twemoji'], ['toString', 'twemoji'], ['noto', 'noto']])(
    'set key %j counts as %s',
    (key, set) => {
      expect(emoji_set_key(key)).toBe(set);
    },
  );

  it('takes the folder from the address setting when one is given', () => {
    expect(emoji_address('noto', '1f600', 'http://127.0.0.1:8080/emoji/')).toBe('http://127.0.0.1:8080/emoji/noto/1F600.svg');
    expect(emoji_address('fluentFlat', '2764', 'http://127.0.0.1:8080')).toBe('http://127.0.0.1:8080/fluentFlat/2764_flat.svg');
  });
});
