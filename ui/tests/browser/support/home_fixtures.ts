// A small back end for the home page: a few selected paths, the file functions that apply,
// and the texts of the home page and the form.

import { ENGLISH, healthy_back_end } from './fixtures';
import { result, type Answer, type AnswerTable } from './stand_in_shell';

export const HOME_ENGLISH = {
  ...ENGLISH,
  app: {
    ...ENGLISH.app,
    paths: {
      'file-landing-placeholder': 'Choose {0}',
      files: 'files',
      'add-files': 'Add files',
      'add-folders': 'Add folders',
      'clear-selected': 'Clear selection',
      info: 'Facts',
      cancel: 'Remove',
    },
    zelths: {
      title: 'Functions',
      'expand-all': 'All functions',
      select: 'Choose a function',
      'no-matched': 'Nothing matches',
      stared: 'Starred',
      'un-stared': 'Unstarred',
      cancel: 'Cancel',
      run: 'Run',
    },
    option: { save_to: 'Save to', select_save_to_path: 'Choose where to save' },
    creator: { ...ENGLISH.app.creator, create_file: 'Create a file', 'text-to-svg': 'Text to SVG' },
  },
  'file-info': { title: 'File facts', file: 'File', dir: 'Folder', bytes: 'bytes', FileModifyDate: 'Modified' },
  messages: {
    ...ENGLISH.messages,
    'Required field is not filled in': 'Please fill in the required field',
    'Invalid input, please check the format.': 'Invalid input, please check the format.',
  },
};

export const HOME = '/home/u';

export interface FixtureDefinition {
  name: string;
  profile?: unknown;
  variables?: unknown;
  [field: string]: unknown;
}

export function definition(name: string, fields: Partial<FixtureDefinition> = {}): FixtureDefinition {
  const folder = name.replace(/^file\./, '');
  return {
    name,
    func_type: 'file',
    profile: { title: { en: `${folder} title` }, summary: { en: `${folder} summary` } },
    matches: { extensions: ['png'], platforms: ['linux'], app: { min: '', max: '' } },
    variables: null,
    worker_file: `/data/functions/files/${folder}/worker.js`,
    worker_utils_file: '/data/functions/_utils/file.js',
    ...fields,
  };
}

function entry(full: string) {
  const slash = full.lastIndexOf('/');
  const name = full.slice(slash + 1);
  const dot = name.lastIndexOf('.');
  const is_dir = dot <= 0;
  return {
    full,
    rel_full: full.startsWith(HOME) ? `~${full.slice(HOME.length)}` : full,
    dir: full.slice(0, slash),
    stem: is_dir ? name : name.slice(0, dot),
    ext: is_dir ? '' : name.slice(dot + 1),
    is_dir,
    is_file: !is_dir,
    is_exist: true,
  };
}

// What "path.parse_for_task" answers for these paths, offering these definitions.
export function parse_content(paths: string[], definitions: FixtureDefinition[]) {
  const entries = [...new Set(paths)].map(entry).sort((a, b) => (a.full < b.full ? -1 : 1));
  const files = entries.filter((item) => item.is_file);
  const exts = [...new Set(files.map((item) => item.ext.toLowerCase()))];
  if (entries.length > 1) exts.push('/paths');
  if (files.length === 1) exts.push('/file');
  if (files.length > 1) exts.push('/files');
  return {
    paths: entries,
    file_exts: exts,
    file_functions: {
      names: definitions.map((item) => item.name).sort(),
      items: Object.fromEntries(definitions.map((item) => [item.name, item])),
    },
    is_multiple_files: files.length > 1,
    is_multiple_dirs: false,
  };
}

export function params_text(params: unknown): string {
  return JSON.stringify(params);
}

// Parse answers for each listed selection (in the order the interface sends it).
export function parse_answers(selections: string[][], definitions: FixtureDefinition[]): Answer {
  return {
    by_params: Object.fromEntries(
      selections.map((paths) => [params_text({ input_paths: paths }), result(parse_content(paths, definitions))]),
    ),
    otherwise: { error: 'unexpected selection' },
  };
}

export function home_back_end(overrides: AnswerTable = {}): AnswerTable {
  return healthy_back_end({
    'action:i18n.load.translation': result(HOME_ENGLISH),
    'config:file_function:set': { ok: JSON.stringify({}) },
    ...overrides,
  });
}
