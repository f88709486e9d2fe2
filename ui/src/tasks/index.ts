// The task runner: runs a definition's worker code as a task. The form starts file tasks and
// the tools page starts tool tasks through `start_task`.

import type { TaskRecord } from '../state';

export interface TaskProgressReport {
  task: TaskRecord;
  value: number;
  message: string;
}

// The definition fields the runner reads; file and tool definitions carry more.
export interface RunnableDefinition {
  name: string;
  worker_file: string;
  worker_utils_file: string;
  matches?: unknown;
  [field: string]: unknown;
}

export interface StartTaskRequest {
  task_type: 'file' | 'tool' | string;
  the_function: RunnableDefinition;
  action_name: string;
  action_params: unknown;
  on_task_started?: (task: TaskRecord) => void;
  on_task_progress?: (report: TaskProgressReport) => void;
  on_task_error?: (task: TaskRecord) => void;
  on_task_done?: (task: TaskRecord) => void;
}

export async function start_task(request: StartTaskRequest): Promise<void> {
  throw new Error(`The task runner cannot start ${request.the_function.name} yet`);
}
