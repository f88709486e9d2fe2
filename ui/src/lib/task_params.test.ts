import { describe, expect, it } from 'vitest';

import { file_task_params } from './task_params';

describe('file_task_params', () => {
  it.each([
    ['one file, no output', ['/a.png'], {}, { width: 3 }, { input_paths: ['/a.png'], width: 3 }],
    [
      'two files into a folder',
      ['/a.png', '/b.png'],
      { output_dir: '/out' },
      { '@from_format': ['png', '/files', '/paths'], to_format: 'webp' },
      { input_paths: ['/a.png', '/b.png'], output_dir: '/out', '@from_format': ['png', '/files', '/paths'], to_format: 'webp' },
    ],
    ['arguments replace the output location', ['/a'], { output_file: '/x' }, { output_file: '/y' }, { input_paths: ['/a'], output_file: '/y' }],
    ['arguments replace input_paths', ['/a'], {}, { input_paths: ['/z'] }, { input_paths: ['/z'] }],
  ] as const)('%s', (_case, paths, save_to, args, params) => {
    expect(file_task_params([...paths], { ...save_to }, structuredClone(args) as Record<string, unknown>)).toEqual(params);
  });

  it('keeps its own copy when the form is emptied', () => {
    const args = { list: ['a'] };
    const paths = ['/a'];
    const params = file_task_params(paths, {}, args);
    args.list.push('b');
    paths.push('/b');
    expect(params).toEqual({ input_paths: ['/a'], list: ['a'] });
  });
});
