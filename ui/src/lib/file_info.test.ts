import { describe, expect, it } from 'vitest';

import { human_readable_byte_size } from './byte_size';
import { clean_metadata, fact_label, metadata_sections, size_line, value_text } from './file_info';
import { lookup_text } from './texts';

describe('file facts', () => {
  it.each([
    ['a file of 1,500 bytes', { PathType: 'FILE', FileSize: '1500' }, { type_key: 'file-info.file', size: { readable: '1.5 KB', bytes: '1500' } }],
    ['an empty file', { PathType: 'FILE', FileSize: '0' }, { type_key: 'file-info.file', size: { readable: '0 B', bytes: '0' } }],
    ['a folder: no size', { PathType: 'DIR', FileSize: '4096' }, { type_key: 'file-info.dir' }],
    ['a link', { PathType: 'SYMLINK', FileSize: 12 }, { type_key: 'file-info.symlink' }],
    ['no size at all', { PathType: 'DIR', FileSize: -1 }, null],
    ['size -1 as text', { PathType: 'FILE', FileSize: '-1' }, null],
    ['size missing', { PathType: 'FILE' }, null],
  ] as const)('size line of %s', (_case, basic, line) => {
    expect(size_line(basic, (size) => human_readable_byte_size(size))).toEqual(line);
  });

  it('renames dotted extended attributes and copies the rest', () => {
    const content = {
      File: { FileType: 'PNG' },
      'Extended file attributes': { 'user.xdg.origin.url': 'https://x', plain: 1 },
    };
    expect(clean_metadata(content)).toEqual({
      File: { FileType: 'PNG' },
      'Extended file attributes': { user_xdg_origin_url: 'https://x', plain: 1 },
    });
    expect(content['Extended file attributes']).toHaveProperty(['user.xdg.origin.url']);
    expect(clean_metadata(null)).toEqual({});
    expect(clean_metadata([1])).toEqual({});
  });

  it('lists the group File first without a heading, skips file keys, nests objects', () => {
    // The shape ExifTool answers with -j -g.
    const sections = metadata_sections({
      SourceFile: '/x/a.png',
      ExifTool: { ExifToolVersion: 12.57 },
      PNG: { ImageWidth: 2, Nested: { Depth: 8 } },
      File: { FileName: 'a.png', FileSize: '1 kB', Directory: '/x', MIMEType: 'image/png', ExifTool: 'v' },
    });
    expect(sections).toEqual([
      { group: null, lines: [{ kind: 'value', key: 'MIMEType', text: 'image/png' }] },
      {
        group: 'PNG',
        lines: [
          { kind: 'value', key: 'ImageWidth', text: '2' },
          { kind: 'group', key: 'Nested', lines: [{ kind: 'value', key: 'Depth', text: '8' }] },
        ],
      },
    ]);
  });

  it.each([
    ['<img src=x onerror=alert(1)>', '<img src=x onerror=alert(1)>'],
    [12.5, '12.5'],
    [true, 'true'],
    [null, ''],
    [['a', 2], 'a, 2'],
  ] as const)('value %j reads as text %j', (value, text) => {
    expect(value_text(value)).toBe(text);
  });

  it('labels a fact by its translation, else by its key', () => {
    const translate = (key: string) => lookup_text({ 'file-info': { ImageWidth: 'Width' } }, key);
    expect(fact_label('ImageWidth', translate)).toBe('Width');
    expect(fact_label('BitDepth', translate)).toBe('BitDepth');
  });
});
