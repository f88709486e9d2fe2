import { describe, expect, it } from 'vitest';

import { count_files_tables, count_path_results, has_keys } from './task_results';

describe('count_path_results', () => {
  it.each([
    ['none', [], { all: 0, ok: 0, error: 0, ignored: 0 }],
    ['not a list', 'x', { all: 0, ok: 0, error: 0, ignored: 0 }],
    ['a mix', [{ status: 'ok' }, { status: 'error' }, { status: 'ignored' }, { status: 'ok' }, null], { all: 5, ok: 2, error: 1, ignored: 1 }],
  ])('%s', (_name, path_results, counts) => {
    expect(count_path_results(path_results)).toEqual(counts);
  });
});

describe('has_keys', () => {
  it.each([
    [null, false],
    [undefined, false],
    [0, false],
    [true, false],
    ['', false],
    ['text', true],
    [[], false],
    [[1], true],
    [{}, false],
    [{ a: 1 }, true],
  ])('%j -> %s', (value, expected) => {
    expect(has_keys(value)).toBe(expected);
  });
});

describe('count_files_tables', () => {
  it('gives one path row per key other than "total", in the output order, and one row per file type', () => {
    const output = {
      '~/b': { dir_quantity: 1, file_quantity: 2, file_size_sum: 30 },
      total: {
        dir_quantity: 3,
        file_quantity: 5,
        file_type_quantity: 2,
        file_size_sum: 1500,
        file_size_of_types: { png: 1000, txt: 500 },
        file_quantity_of_types: { png: 2, txt: 3 },
      },
      '~/a': { dir_quantity: 2, file_quantity: 3, file_size_sum: 1470 },
    };
    const tables = count_files_tables(output);
    expect(tables.paths.map((row) => row.path)).toEqual(['~/b', '~/a']);
    expect(tables.paths[1]).toEqual({ path: '~/a', dir_quantity: 2, file_quantity: 3, file_size_sum: 1470 });
    expect(tables.types).toEqual([
      { type: 'png', quantity: 2, size: 1000 },
      { type: 'txt', quantity: 3, size: 500 },
    ]);
    expect(tables.total.file_size_sum).toBe(1500);
  });

  it('reads an output that is not an object as empty', () => {
    expect(count_files_tables('x')).toEqual({ total: {}, paths: [], types: [] });
  });
});
