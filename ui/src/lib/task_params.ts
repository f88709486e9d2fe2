// The parameters a file task's "main" action receives from the function form: the
// selection, then the output location, then the arguments; a later key replaces an earlier
// one of the same name. A copy, so the task keeps them when the form is emptied.

export function file_task_params(
  input_paths: string[],
  save_to: Record<string, unknown>,
  args: Record<string, unknown>,
): Record<string, unknown> {
  return structuredClone({ input_paths: [...input_paths], ...save_to, ...args });
}
