// Starts the chosen file function as a task with the request taken at submission, then
// shows the tasks page. The callbacks keep the task's record (and its row, when the tasks
// page shows one) up to date.

import type { NavigateFunction } from 'react-router';

import { error_text } from '../../../bridge';
import type { FileFunctionDefinition } from '../../../lib';
import { toast, type AppState, type TaskRecord } from '../../../state';
import { start_task } from '../../../tasks';

type RecordUpdate = (changes: Record<string, unknown>) => void;

function update_of(task: TaskRecord, field: 'update_task_status' | 'update_task_progress'): RecordUpdate | null {
  const update = task[field];
  return typeof update === 'function' ? (update as RecordUpdate) : null;
}

function set_running(task: TaskRecord, running: boolean): void {
  const update = update_of(task, 'update_task_status');
  if (update) update({ running });
  else task.status.running = running;
}

function set_progress(task: TaskRecord, value: number, message: string): void {
  const update = update_of(task, 'update_task_progress');
  if (update) update({ value, message });
  else task.progress = { value, message };
}

export interface RunRequest {
  definition: FileFunctionDefinition;
  action_params: Record<string, unknown>;
  navigate: NavigateFunction;
  state: Pick<AppState, 'showTaskResult' | 'setSelectedTaskId' | 'setShowTaskResult'>;
}

export async function run_file_function({ definition, action_params, navigate, state }: RunRequest): Promise<void> {
  // A result already open when the form was submitted stays the one shown.
  const result_shown_at_submit = state.showTaskResult;
  let landed = false;
  const ended = (task: TaskRecord) => {
    set_running(task, false);
    // A quick task can end before the tasks page has opened: its result opens with the page.
    if (result_shown_at_submit || (window.location.pathname !== '/tasks' && landed)) return;
    state.setSelectedTaskId(task.task_id);
    state.setShowTaskResult(true);
  };
  try {
    await start_task({
      task_type: 'file',
      the_function: definition,
      action_name: 'main',
      action_params,
      on_task_started: (task) => set_running(task, true),
      on_task_progress: ({ task, value, message }) => set_progress(task, value, message),
      on_task_error: ended,
      on_task_done: ended,
    });
    await navigate('/tasks');
    landed = true;
  } catch (error) {
    console.error(error);
    toast.error(`Failed to start task: ${error_text(error)}`);
  }
}
