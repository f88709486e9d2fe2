import { describe, expect, it } from 'vitest';

import { make_walk_path, type WalkPathInfo } from './walk_path';

// A small tree: /in holds a.txt and sub/, sub holds b.txt and deep/, deep holds c.txt.
const TREE: Record<string, WalkPathInfo> = {
  '/in': { is_exists: true, is_dir: true, is_file: false, sub_paths: ['/in/a.txt', '/in/sub'] },
  '/in/a.txt': { is_exists: true, is_dir: false, is_file: true },
  '/in/sub': { is_exists: true, is_dir: true, is_file: false, sub_paths: ['/in/sub/b.txt', '/in/sub/deep'] },
  '/in/sub/b.txt': { is_exists: true, is_file: true, is_dir: false },
  '/in/sub/deep': { is_exists: true, is_dir: true, is_file: false, sub_paths: ['/in/sub/deep/c.txt'] },
  '/in/sub/deep/c.txt': { is_exists: true, is_file: true, is_dir: false },
  '/other': { is_exists: true, is_dir: true, is_file: false, sub_paths: ['/other/d.txt'] },
  '/other/d.txt': { is_exists: true, is_file: true, is_dir: false },
  '/fifo': { is_exists: true, is_dir: false, is_file: false },
};

function walker(tree: Record<string, WalkPathInfo> = TREE) {
  const reads: string[] = [];
  const task = {
    task_id: 't1',
    counter: { walk: { path_index: 0, path_total: 0 } },
    result: { counter: { path_not_exist: 0, file_error: 0 } as Record<string, number>, path_results: [] as unknown[] },
    read_path: async (path: string) => {
      reads.push(path);
      if (path.includes('unreadable')) throw 'Permission denied (os error 13)';
      return tree[path] ?? { is_exists: false, is_dir: false, is_file: false };
    },
  };
  return { task, reads, walk_path: make_walk_path(task) };
}

describe('walk_path', () => {
  it.each([
    ['unlimited', -1, ['/in/a.txt', '/in/sub/b.txt', '/in/sub/deep/c.txt'], ['/in', '/in/a.txt', '/in/sub', '/in/sub/b.txt', '/in/sub/deep', '/in/sub/deep/c.txt'], 6, 6],
    ['missing depth is unlimited', undefined, ['/in/a.txt', '/in/sub/b.txt', '/in/sub/deep/c.txt'], ['/in', '/in/a.txt', '/in/sub', '/in/sub/b.txt', '/in/sub/deep', '/in/sub/deep/c.txt'], 6, 6],
    ['negative depth is unlimited', -5, ['/in/a.txt', '/in/sub/b.txt', '/in/sub/deep/c.txt'], ['/in', '/in/a.txt', '/in/sub', '/in/sub/b.txt', '/in/sub/deep', '/in/sub/deep/c.txt'], 6, 6],
    // The sub-folder at the limit is read (its entries counted) but none of them visited further.
    ['depth 2', 2, ['/in/a.txt'], ['/in', '/in/a.txt', '/in/sub'], 5, 5],
    ['depth 3', 3, ['/in/a.txt', '/in/sub/b.txt'], ['/in', '/in/a.txt', '/in/sub', '/in/sub/b.txt', '/in/sub/deep'], 6, 6],
  ] as const)('%s', async (_name, depth, processed, reads, path_index, path_total) => {
    const { task, reads: seen, walk_path } = walker();
    const done: string[] = [];
    await expect(walk_path('t1', ['/in'], depth, async (path: string) => done.push(path))).resolves.toBeUndefined();
    expect(done).toEqual(processed);
    expect(seen).toEqual(reads);
    expect(task.counter.walk).toEqual({ path_index, path_total });
    expect(task.result.path_results).toEqual([]);
  });

  it('depth 0 calls process once with the whole list and yields its result', async () => {
    const { task, reads, walk_path } = walker();
    const calls: unknown[] = [];
    const answer = await walk_path('t1', ['/in', '/other'], 0, (paths: unknown) => {
      calls.push(paths);
      return 'all done';
    });
    expect(answer).toBe('all done');
    expect(calls).toEqual([['/in', '/other']]);
    expect(reads).toEqual([]);
    expect(task.counter.walk).toEqual({ path_index: 0, path_total: 0 });
  });

  it('depth 1 processes each given path, folders too, without reading the disk', async () => {
    const { task, reads, walk_path } = walker();
    const done: string[] = [];
    await walk_path('t1', ['/in', '/in/a.txt', '/missing'], 1, async (path: string) => done.push(path));
    expect(done).toEqual(['/in', '/in/a.txt', '/missing']);
    expect(reads).toEqual([]);
    expect(task.counter.walk).toEqual({ path_index: 1, path_total: 3 });
  });

  it('depth 1 stops at the first failure and fails with it', async () => {
    const { walk_path } = walker();
    const done: string[] = [];
    const process = async (path: string) => {
      if (path === '/b') throw new Error('no b');
      done.push(path);
    };
    await expect(walk_path('t1', ['/a', '/b', '/c'], 1, process)).rejects.toThrow('no b');
    expect(done).toEqual(['/a']);
  });

  it('a missing path adds one "ignored" result and is not processed', async () => {
    const { task, walk_path } = walker();
    const done: string[] = [];
    await walk_path('t1', ['/missing', '/other'], -1, async (path: string) => done.push(path));
    expect(done).toEqual(['/other/d.txt']);
    expect(task.result.counter.path_not_exist).toBe(1);
    expect(task.result.path_results).toEqual([
      { status: 'ignored', src_path: '/missing', dest_paths: [], output: null, message: 'Path does not exist' },
    ]);
  });

  it('a failure deep inside the first input records it for that input and goes on with the next', async () => {
    const { task, walk_path } = walker();
    const done: string[] = [];
    const process = async (path: string) => {
      if (path === '/in/sub/b.txt') throw new Error('cannot read b');
      done.push(path);
    };
    await walk_path('t1', ['/in', '/other'], -1, process);
    expect(done).toEqual(['/in/a.txt', '/other/d.txt']);
    expect(task.result.counter.file_error).toBe(1);
    expect(task.result.path_results).toEqual([
      { status: 'error', src_path: '/in', dest_paths: [], output: null, message: 'cannot read b' },
    ]);
  });

  it('a failed read counts as an error of its input with the error text', async () => {
    const { task, walk_path } = walker({ ...TREE, '/in': { is_exists: true, is_dir: true, sub_paths: ['/in/unreadable'] } });
    await walk_path('t1', ['/in'], -1, async () => undefined);
    expect(task.result.path_results).toEqual([
      { status: 'error', src_path: '/in', dest_paths: [], output: null, message: 'Permission denied (os error 13)' },
    ]);
  });

  it('passes over entries that are neither files nor folders', async () => {
    const { walk_path } = walker();
    const done: string[] = [];
    await walk_path('t1', ['/fifo'], -1, async (path: string) => done.push(path));
    expect(done).toEqual([]);
  });

  const nothing = (): undefined => undefined;
  it.each([
    ['no task id', undefined, ['/in'], nothing, 'Missing task id for walk_path'],
    ['no paths', 't1', undefined, nothing, 'Missing input paths for walk_path'],
    ['an empty list of paths', 't1', [], nothing, 'Missing input paths for walk_path'],
    ['no process function', 't1', ['/in'], 'process', 'Missing process function for walk_path'],
    ['another task', 't2', ['/in'], nothing, 'Unknown task id for walk_path: t2'],
  ] as const)('refuses %s before any counter changes', async (_name, task_id, paths, process, message) => {
    const { task, reads, walk_path } = walker();
    await expect(walk_path(task_id, paths, -1, process)).rejects.toThrow(message);
    expect(task.counter.walk).toEqual({ path_index: 0, path_total: 0 });
    expect(reads).toEqual([]);
  });

  it('works from its own source text alone, as the worker frame runs it', async () => {
    const rebuilt = new Function(`return ${make_walk_path.toString()}`)() as typeof make_walk_path;
    const { task } = walker();
    const done: string[] = [];
    await rebuilt(task)('t1', ['/in', '/missing'], 2, async (path: string) => done.push(path));
    expect(done).toEqual(['/in/a.txt']);
    expect(task.result.path_results).toHaveLength(1);
  });
});
