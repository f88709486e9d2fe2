import { describe, expect, it } from 'vitest';

import { file_kind, shown_name } from './file_kinds';

describe('file kinds', () => {
  it.each([
    ['png', 'image'],
    ['heic', 'image'],
    ['woff2', 'font'],
    ['mkv', 'video'],
    ['flac', 'audio'],
    ['conf', 'text'],
    ['html', 'markup'],
    ['htm', 'markup'],
    ['toml', 'data'],
    ['rtx', 'document'],
    ['key', 'slides'],
    ['csv', 'spreadsheet'],
    ['pdf', 'pdf'],
    ['azw3', 'ebook'],
    ['rs', 'code'],
    ['7z', 'archive'],
    ['exe', 'generic'],
    ['', 'generic'],
  ] as const)('%s is %s', (ext, kind) => {
    expect(file_kind(ext)).toBe(kind);
  });

  it.each([
    [{ stem: 'Photo', ext: 'JPG', is_dir: false }, 'Photo.jpg'],
    [{ stem: 'README', ext: '', is_dir: false }, 'README'],
    [{ stem: 'photos', ext: '', is_dir: true }, 'photos'],
  ] as const)('a row shows %j as %s', (entry, name) => {
    expect(shown_name(entry)).toBe(name);
  });
});
