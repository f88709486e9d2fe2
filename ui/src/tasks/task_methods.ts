// The task methods as the page carries them out. Worker code calls them from its frame
// in messages to the page; the record keeps the same operations as its `methods`.

import { invoke_action_call, invoke_file_function_command, worker_command_name } from '../bridge';
import { get_lang, translate, type TaskRecord } from '../state';
import { is_tool_task } from './task_record';
import { make_walk_path, type WalkCounter, type WalkPathInfo, type WalkResult } from './walk_path';

export interface TaskProgressReport {
  task: TaskRecord;
  value: number;
  message: string;
}

// File tasks go through the gate of file_function_command_invoke (no "shell." commands);
// tool tasks send their commands as actions.
export function task_invoke(task_type: string, command: unknown, params: unknown): Promise<unknown> {
  const name = String(command ?? '');
  if (is_tool_task(task_type)) return invoke_action_call(worker_command_name(name), (params ?? {}) as object);
  return invoke_file_function_command(name, params);
}

// `walk_path` reads folders through the file-function gate, also for tool tasks.
export async function read_path_info(path: string): Promise<WalkPathInfo> {
  const answer = await invoke_file_function_command<WalkPathInfo>('path.read', { path, list_sub_paths: true });
  return answer.content;
}

export function make_task_methods(record: TaskRecord, on_progress: (value: number, message: string) => void) {
  return {
    invoke: (command: unknown, params: unknown) => task_invoke(record.task_type, command, params),
    get_language: () => get_lang(),
    translate: (key: string, args: unknown[] = []) => translate(key, args, false),
    progress: async (value: number, message: string) => on_progress(value, message),
    walk_path: make_walk_path({
      task_id: record.task_id,
      counter: record.counter as WalkCounter,
      result: record.result as unknown as WalkResult,
      read_path: read_path_info,
    }),
  };
}
