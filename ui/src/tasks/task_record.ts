// Task ids, result templates and the new record of a task.

import type { TaskRecord, TaskResult } from '../state';

export const TOOL_TASK_RESULT_TEMPLATE: TaskResult = { status: 'ok', message: '', output: null };

export const FILE_TASK_RESULT_TEMPLATE: TaskResult = {
  status: 'ok',
  message: '',
  output: null,
  path_results: [],
  counter: {
    path_not_exist: 0,
    dir: 0,
    file: 0,
    dir_ok: 0,
    file_ok: 0,
    dir_error: 0,
    file_error: 0,
    file_ignored: 0,
  },
};

// One record of the worker's outcome, as worker code and `walk_path` append them.
export interface PathResult {
  status: 'ok' | 'error' | 'ignored' | string;
  src_path: string;
  dest_paths: string[];
  output: unknown;
  message: string;
  rel_src_path?: string;
  rel_dest_paths?: string[];
}

// The time in milliseconds, then the hexadecimal digits of a random fraction: two tasks
// started in the same millisecond still differ.
export function new_task_id(now = Date.now(), random = Math.random()): string {
  return `${now}${random.toString(16).replace(/^0\./, '')}`;
}

export function is_tool_task(task_type: string): boolean {
  return task_type === 'tool';
}

export function task_store(task_type: string): Record<string, TaskRecord> {
  return is_tool_task(task_type) ? window.toolTasks : window.fileTaskManager.tasks;
}

export function new_task_record(
  task_type: string,
  the_function: { name: string },
  action_name: string,
  action_params: unknown,
): TaskRecord {
  const tool = is_tool_task(task_type);
  return {
    task_id: new_task_id(),
    task_type: tool ? 'tool' : 'file',
    function_name: the_function.name,
    the_function,
    status: { running: false, result_read_times: 0, result_read: false },
    progress: {},
    start_time: new Date().toLocaleString(),
    action: { name: action_name, parameters: action_params },
    result: structuredClone(tool ? TOOL_TASK_RESULT_TEMPLATE : FILE_TASK_RESULT_TEMPLATE),
    counter: { walk: { path_index: 0, path_total: 0 } },
  };
}
