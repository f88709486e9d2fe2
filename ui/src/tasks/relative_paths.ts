// Adds the "~" forms of a finished task's paths to its path results, without waiting.

import { error_text, invoke_action_call } from '../bridge';
import type { TaskRecord } from '../state';
import type { PathResult } from './task_record';

export function resolve_relative_paths(task: TaskRecord): void {
  const path_results = Array.isArray(task.result.path_results) ? (task.result.path_results as PathResult[]) : [];
  for (const path_result of path_results) {
    if (!path_result || typeof path_result !== 'object') continue;
    if (path_result.src_path) {
      invoke_action_call<{ content: string[] }>('path.relative.with_home_dir', { input_paths: [path_result.src_path] }).then(
        (answer) => {
          path_result.rel_src_path = answer.content[0];
        },
        (error: unknown) => console.error('Failed to get relative src path:', error_text(error)),
      );
    }
    if (Array.isArray(path_result.dest_paths) && path_result.dest_paths.length > 0) {
      invoke_action_call<{ content: string[] }>('path.relative.with_home_dir', { input_paths: path_result.dest_paths }).then(
        (answer) => {
          path_result.rel_dest_paths = answer.content;
        },
        (error: unknown) => console.error('Failed to get relative dest paths:', error_text(error)),
      );
    }
  }
}
