// Turns one request (run an action of a definition) into a task: a record in its store, the
// definition's code read through the back end, and a sandboxed frame that runs it.

import { createRoot, type Root } from 'react-dom/client';
import { createElement } from 'react';

import { error_text, invoke_action_call } from '../bridge';
import { display_status } from '../lib';
import { get_lang, translate, type TaskRecord } from '../state';
import { resolve_relative_paths } from './relative_paths';
import { make_task_methods, read_path_info, task_invoke, type TaskProgressReport } from './task_methods';
import { new_task_record, task_store } from './task_record';
import { serve_worker } from './worker_channel';
import { TaskWorkerFrame } from './worker_frame';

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

export const NO_MAIN_MESSAGE = 'Handler function not found in worker code after max attempts';

export interface TaskWorker {
  code: string;
  utils_code: string;
  containerId: string;
  root: Root | null;
  unmount: (task_id: string) => void;
  on_error: (task_id: string, message: string) => void;
  on_done: (task_id: string) => void;
  connect: (frame: Window) => void;
}

export function compute_display_status(task: TaskRecord): void {
  task.result.displayStatus = display_status(task.result, (key) => translate(key, [], false));
}

async function read_code(file: unknown, failure: string): Promise<string> {
  try {
    const answer = await invoke_action_call<{ content: unknown }>('file.read', { input_file: file, format: 'text' });
    return typeof answer.content === 'string' ? answer.content : '';
  } catch (error) {
    throw new Error(`${failure}${error_text(error)}`);
  }
}

function fail_to_load(record: TaskRecord, message: string): never {
  record.result.status = 'error';
  record.result.message = message;
  compute_display_status(record);
  throw new Error(message);
}

export async function start_task(request: StartTaskRequest): Promise<void> {
  const { task_type, the_function, action_name, action_params } = request;
  const record = new_task_record(task_type, the_function, action_name, action_params);
  task_store(task_type)[record.task_id] = record;
  const report_progress = (value: number, message: string) =>
    request.on_task_progress?.({ task: record, value, message });
  record.methods = make_task_methods(record, report_progress);

  let code = '';
  let utils_code = '';
  try {
    code = await read_code(the_function.worker_file, 'Failed to read worker code: ');
    if (!code) throw new Error('No worker code loaded');
    utils_code = await read_code(the_function.worker_utils_file, 'Failed to read worker utils code: ');
  } catch (error) {
    fail_to_load(record, error_text(error));
  }

  const container = document.getElementById('function-worker-container');
  if (!container) fail_to_load(record, 'The worker container is missing');
  const holder = document.createElement('div');
  holder.id = `function-worker-${record.task_id}`;
  container.appendChild(holder);

  let ended = false;
  let stop_serving: () => void = () => undefined;
  const worker: TaskWorker = {
    code,
    utils_code,
    containerId: holder.id,
    root: createRoot(holder),
    unmount: () => {
      stop_serving();
      worker.root?.unmount();
      worker.root = null;
      holder.remove();
    },
    on_error: (_task_id, message) => {
      if (ended) return;
      ended = true;
      record.result.status = 'error';
      record.result.message = message;
      compute_display_status(record);
      resolve_relative_paths(record);
      request.on_task_error?.(record);
      worker.unmount(record.task_id);
    },
    on_done: () => {
      if (ended) return;
      ended = true;
      compute_display_status(record);
      resolve_relative_paths(record);
      request.on_task_done?.(record);
      worker.unmount(record.task_id);
    },
    connect: (frame) => {
      stop_serving = serve_worker(
        record,
        frame,
        {
          kind: 'start',
          task_id: record.task_id,
          utils_code,
          worker_code: code,
          action: { name: action_name, parameters: action_params },
          matches: the_function.matches,
          counter: record.counter,
          result: record.result,
          language: get_lang(),
          translation: window.app?.translation,
        },
        {
          invoke: (command, params) => task_invoke(record.task_type, command, params),
          read_path: read_path_info,
          progress: async (value, message) => report_progress(value, message),
        },
        {
          on_done: () => worker.on_done(record.task_id),
          on_failed: (error) => {
            const message = `${action_name} failed: ${error}`;
            console.error(message);
            worker.on_error(record.task_id, message);
          },
          on_no_main: () => worker.on_error(record.task_id, NO_MAIN_MESSAGE),
        },
      );
    },
  };
  record.worker = worker;
  request.on_task_started?.(record);
  worker.root?.render(createElement(TaskWorkerFrame, { task: record }));
}
