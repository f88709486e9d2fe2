// The output location field: whether it asks for a folder or a file, and what it suggests.

import type { FunctionVariable } from './function_variables';

export type SaveToKind = 'dir' | 'file';

// Without `is_dir` the selection decides: several files go to a folder.
export function save_to_kind(variable: FunctionVariable, is_multiple_files: boolean): SaveToKind {
  if (variable.is_dir === undefined || variable.is_dir === null) return is_multiple_files ? 'dir' : 'file';
  return variable.is_dir === true ? 'dir' : 'file';
}

export function save_to_key(kind: SaveToKind): 'output_dir' | 'output_file' {
  return kind === 'dir' ? 'output_dir' : 'output_file';
}

function text_or_empty(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

// The extension of the suggested output file: the chosen format, else the definition's.
// Empty: the back end keeps the input's own extension.
export function suggested_extension(args: Record<string, unknown>, variable: FunctionVariable): string {
  return text_or_empty(args.to_format) || text_or_empty(variable.to_format);
}

export interface PathFacts {
  is_file?: unknown;
  parent_dir?: unknown;
}

// A folder output next to the first selected path: its folder when it is a file.
export function suggested_output_dir(facts: PathFacts | null | undefined, first_path: string): string {
  return facts?.is_file === true && typeof facts.parent_dir === 'string' ? facts.parent_dir : first_path;
}

// A dialog answers a path text, or a record whose `path` is the path.
export function dialog_answer_path(entry: unknown): string | null {
  if (typeof entry === 'string') return entry;
  if (entry !== null && typeof entry === 'object' && typeof (entry as { path?: unknown }).path === 'string') {
    return (entry as { path: string }).path;
  }
  return null;
}

// Every path of a dialog's answer: one entry or a list; null when cancelled.
export function dialog_answer_paths(answer: unknown): string[] {
  const entries = Array.isArray(answer) ? answer : answer === null || answer === undefined ? [] : [answer];
  return entries.map(dialog_answer_path).filter((path): path is string => path !== null);
}
