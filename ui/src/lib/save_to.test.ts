import { describe, expect, it } from 'vitest';

import type { FunctionVariable } from './function_variables';
import {
  dialog_answer_paths,
  save_to_key,
  save_to_kind,
  suggested_extension,
  suggested_output_dir,
} from './save_to';

describe('save-to field', () => {
  it.each([
    ['no is_dir, one file', {}, false, 'file'],
    ['no is_dir, several files', {}, true, 'dir'],
    ['is_dir null, several files', { is_dir: null }, true, 'dir'],
    ['is_dir true, one file', { is_dir: true }, false, 'dir'],
    ['is_dir false, several files', { is_dir: false }, true, 'file'],
  ] as const)('%s asks for a %s', (_case, variable, multiple, kind) => {
    expect(save_to_kind(variable as FunctionVariable, multiple)).toBe(kind);
  });

  it('writes output_dir for a folder and output_file for a file', () => {
    expect(save_to_key('dir')).toBe('output_dir');
    expect(save_to_key('file')).toBe('output_file');
  });

  it.each([
    ['the chosen format', { to_format: 'webp' }, { to_format: 'png' }, 'webp'],
    ['the definition\'s format while none is chosen', {}, { to_format: 'png' }, 'png'],
    ['an empty choice falls back', { to_format: '' }, { to_format: 'png' }, 'png'],
    ['nothing: the input keeps its own extension', {}, {}, ''],
    ['a format that is no text is ignored', { to_format: 3 }, {}, ''],
  ] as const)('suggested extension: %s', (_case, args, variable, ext) => {
    expect(suggested_extension({ ...args }, variable)).toBe(ext);
  });

  it.each([
    ['a file: its folder', { is_file: true, parent_dir: '/home/u/pics' }, '/home/u/pics/a.png', '/home/u/pics'],
    ['a folder: the folder itself', { is_file: false, is_dir: true, parent_dir: '/home/u' }, '/home/u/pics', '/home/u/pics'],
    ['a missing path: the path itself', { is_file: false }, '/nope', '/nope'],
    ['no facts', null, '/x', '/x'],
  ] as const)('suggested output folder: %s', (_case, facts, first, dir) => {
    expect(suggested_output_dir(facts, first)).toBe(dir);
  });

  it.each([
    ['cancelled', null, []],
    ['one path', '/a', ['/a']],
    ['a list', ['/a', '/b'], ['/a', '/b']],
    ['records with a path', [{ path: '/a' }, { path: '/b', name: 'b' }], ['/a', '/b']],
    ['one record', { path: '/a' }, ['/a']],
    ['entries without a path are dropped', [{ name: 'x' }, 7, '/c'], ['/c']],
  ] as const)('dialog answer: %s', (_case, answer, paths) => {
    expect(dialog_answer_paths(answer)).toEqual(paths);
  });
});
