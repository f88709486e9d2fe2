// The user's selection of files and folders, shared by the home page and the function form.
// Each change empties the pending form request and asks the back end which file functions
// apply to the new selection.

import { error_text, invoke_action_call, open_dialog } from '../bridge';
import {
  apply_selection_change,
  dialog_answer_paths,
  type FileInfoEntry,
  type ParseForTaskContent,
  type SupportedFunctions,
  type TaskPathEntry,
} from '../lib';

type Setter<T> = (value: T) => void;

// The setters of the shared state that a selection change drives.
export interface SelectionStateProps {
  setParsedPaths: Setter<TaskPathEntry[]>;
  setSupportedFileFunctions: Setter<SupportedFunctions>;
  setSelectedFileFunctionName: Setter<string>;
  setFileInfos: Setter<Record<string, FileInfoEntry>>;
  setSelectedTaskId: Setter<string | null>;
}

export interface SelectionChangeRequest {
  action?: string;
  paths?: Iterable<string>;
}

// Answers that arrive after a newer change was made describe an old selection.
let latest_parse = 0;

function parsed_content(): Partial<ParseForTaskContent> {
  const parsed = window.app.paths.parsed;
  return parsed !== null && typeof parsed === 'object' && !Array.isArray(parsed) ? (parsed as ParseForTaskContent) : {};
}

export function select_file_function({ value, stateProps }: { value: string; stateProps: SelectionStateProps }): void {
  const name = value || '';
  window.fileTaskManager.prepared.file_function_name = name;
  stateProps.setSelectedFileFunctionName(name);
}

// Returns whether the answer still belongs to the current selection.
export async function parse_paths_for_task({ stateProps }: { stateProps: SelectionStateProps }): Promise<boolean> {
  const selected = window.app.paths.selected;
  if (selected.length === 0) return true;
  const parse = ++latest_parse;
  try {
    const answer = await invoke_action_call<{ content: ParseForTaskContent }>('path.parse_for_task', { input_paths: selected });
    if (parse !== latest_parse) return false;
    const content = answer.content;
    window.app.paths.parsed = content;
    stateProps.setParsedPaths(Array.isArray(content?.paths) ? content.paths : []);
    stateProps.setSupportedFileFunctions(content?.file_functions ?? {});
  } catch (error) {
    if (parse !== latest_parse) return false;
    console.error('path.parse_for_task error:', error_text(error));
  }
  return true;
}

export async function update_selected_paths({
  action = 'append',
  paths = [],
  stateProps,
}: SelectionChangeRequest & { stateProps: SelectionStateProps }): Promise<void> {
  const given = [...paths];
  const { paths: selection } = window.app;
  window.fileTaskManager.init_prepared();
  stateProps.setSelectedTaskId(null);

  const change = apply_selection_change(selection.selected, action, given);
  if (!change.supported) console.error('update_selected_paths action not supported:', action);
  selection.selected = change.selected;
  if (action === 'clear') selection.infos = {};

  select_file_function({ value: '', stateProps });
  selection.parsed = [];
  stateProps.setSupportedFileFunctions({});

  if (selection.selected.length > 0) {
    const current = await parse_paths_for_task({ stateProps });
    if (!current) return;
    window.fileTaskManager.prepared.args['@from_format'] = parsed_content().file_exts;
  } else {
    latest_parse += 1;
    stateProps.setParsedPaths([]);
  }

  const kept = new Set(selection.selected);
  selection.infos = Object.fromEntries(Object.entries(selection.infos).filter(([path]) => kept.has(path)));
  stateProps.setFileInfos({ ...selection.infos });
}

// Lets the user pick files (or folders); null when the dialog was cancelled or failed.
export async function pick_task_source_paths(is_directory: boolean): Promise<string[] | null> {
  try {
    const answer = await open_dialog({ multiple: true, directory: is_directory });
    const paths = dialog_answer_paths(answer);
    return paths.length > 0 ? paths : null;
  } catch (error) {
    console.error('open dialog error:', error_text(error));
    return null;
  }
}
