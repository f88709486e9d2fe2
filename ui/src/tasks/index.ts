// The task runner: runs a definition's worker code as a task in a sandboxed frame. The form
// starts file tasks and the tools page starts tool tasks through `start_task`.
export { compute_display_status, NO_MAIN_MESSAGE, start_task, type RunnableDefinition, type StartTaskRequest } from './start_task';
export { resolve_relative_paths } from './relative_paths';
export { FILE_TASK_RESULT_TEMPLATE, new_task_id, TOOL_TASK_RESULT_TEMPLATE, type PathResult } from './task_record';
export type { TaskProgressReport } from './task_methods';
