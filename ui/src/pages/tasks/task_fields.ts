// The fields of a file task's record that the tasks page reads, typed for it.

import type { DisplayStatus, FileFunctionDefinition } from '../../lib';
import type { TaskRecord } from '../../state';
import type { PathResult } from '../../tasks';

export function definition_of(task: TaskRecord): FileFunctionDefinition | undefined {
  return task.the_function as FileFunctionDefinition | undefined;
}

export function display_status_of(task: TaskRecord): DisplayStatus | undefined {
  return task.result.displayStatus as DisplayStatus | undefined;
}

export function path_results_of(task: TaskRecord): PathResult[] {
  return Array.isArray(task.result.path_results) ? (task.result.path_results as PathResult[]) : [];
}

export function progress_of(task: TaskRecord): { value?: number; message?: string } {
  return (task.progress ?? {}) as { value?: number; message?: string };
}

// A task has ended once its display status is known.
export function has_ended(task: TaskRecord): boolean {
  return !task.status.running && display_status_of(task) !== undefined;
}

// The row's updaters: each replaces the record's status or progress with a merged copy and
// redraws the row, so the starter's callbacks reach a shown row.
export function attach_row_updaters(task: TaskRecord, redraw: () => void): void {
  task.update_task_status = (changes: Record<string, unknown>) => {
    task.status = { ...task.status, ...changes };
    redraw();
  };
  task.update_task_progress = (changes: Record<string, unknown>) => {
    task.progress = { ...progress_of(task), ...changes };
    redraw();
  };
}

// Every drawing of the result marks it read; answers how often it has been drawn.
export function mark_result_read(task: TaskRecord): number {
  task.status.result_read_times += 1;
  task.status.result_read = true;
  return task.status.result_read_times;
}
