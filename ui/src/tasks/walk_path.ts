// `walk_path` of the task methods. It runs inside the sandboxed worker frame (where
// `process` lives) as its own source text, so the factory uses nothing from outside its
// body: it gets the task's counters, its result and a way to read a path.

export interface WalkCounter {
  walk: { path_index: number; path_total: number };
}

export interface WalkResult {
  counter: Record<string, number>;
  path_results: unknown[];
}

// What "path.read" with list_sub_paths answers, as far as the walk reads it.
export interface WalkPathInfo {
  is_exists?: boolean;
  is_dir?: boolean;
  is_file?: boolean;
  sub_paths?: string[];
}

export interface WalkTask {
  task_id: string;
  counter: WalkCounter;
  result: WalkResult;
  read_path: (path: string) => Promise<WalkPathInfo>;
}

export type WalkPath = (
  task_id: unknown,
  input_paths: unknown,
  depth: unknown,
  process: unknown,
) => Promise<unknown>;

export function make_walk_path(task: WalkTask): WalkPath {
  const failure_text = (error: unknown): string => {
    const message = error !== null && typeof error === 'object' ? (error as { message?: unknown }).message : undefined;
    return message === undefined || message === null ? String(error) : String(message);
  };
  return async (task_id, input_paths, depth, process) => {
    if (task_id === undefined || task_id === null || task_id === '') throw new Error('Missing task id for walk_path');
    if (!Array.isArray(input_paths) || input_paths.length === 0) throw new Error('Missing input paths for walk_path');
    if (typeof process !== 'function') throw new Error('Missing process function for walk_path');
    // Each task runs in a frame of its own, so only the calling task can be walked here.
    if (String(task_id) !== task.task_id) throw new Error(`Unknown task id for walk_path: ${String(task_id)}`);
    const limit = typeof depth === 'number' && depth >= 0 ? depth : -1;
    const { counter, result } = task;
    const walk = counter.walk;
    if (limit === 0) return process(input_paths);
    if (limit === 1) {
      walk.path_total = input_paths.length;
      walk.path_index += 1;
      for (const path of input_paths) await process(path);
      return undefined;
    }
    const visit = async (path: string, current: number): Promise<void> => {
      walk.path_index += 1;
      if (limit > 0 && current > limit) return;
      const info = await task.read_path(path);
      if (info?.is_exists === false) {
        result.counter.path_not_exist = (result.counter.path_not_exist ?? 0) + 1;
        result.path_results.push({ status: 'ignored', src_path: path, dest_paths: [], output: null, message: 'Path does not exist' });
        return;
      }
      if (info?.is_dir) {
        const sub_paths = Array.isArray(info.sub_paths) ? info.sub_paths : [];
        walk.path_total += sub_paths.length;
        for (const sub_path of sub_paths) await visit(sub_path, current + 1);
      } else if (info?.is_file) {
        await process(path);
      }
    };
    walk.path_total = input_paths.length;
    for (const path of input_paths) {
      try {
        await visit(path, 1);
      } catch (error) {
        result.counter.file_error = (result.counter.file_error ?? 0) + 1;
        result.path_results.push({ status: 'error', src_path: path, dest_paths: [], output: null, message: failure_text(error) });
      }
    }
    return undefined;
  };
}
