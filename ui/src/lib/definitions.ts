// What the back end answers about a selection: the parsed paths and the file functions that
// apply to them. Definitions are downloaded data, so every field is read defensively.

import type { DefinitionTexts } from './texts';

// One selected path as "path.parse_for_task" describes it.
export interface TaskPathEntry {
  full: string;
  rel_full: string;
  dir: string;
  stem: string;
  ext: string;
  is_dir: boolean;
  is_file: boolean;
  is_exist: boolean;
}

export interface FileFunctionDefinition extends DefinitionTexts {
  name: string;
  matches?: unknown;
  variables?: unknown;
  worker_file: string;
  worker_utils_file: string;
  [field: string]: unknown;
}

// The file functions that apply to the whole selection; {} while none are known.
export interface SupportedFunctions {
  names?: string[];
  items?: Record<string, FileFunctionDefinition>;
}

export interface ParseForTaskContent {
  paths: TaskPathEntry[];
  file_exts: string[];
  file_functions: SupportedFunctions;
  is_multiple_files: boolean;
  is_multiple_dirs: boolean;
}

export function supported_names(supported: SupportedFunctions | null | undefined): string[] {
  return Array.isArray(supported?.names) ? supported.names.filter((name) => typeof name === 'string') : [];
}

export function supported_definition(
  supported: SupportedFunctions | null | undefined,
  name: string,
): FileFunctionDefinition | undefined {
  const items = supported?.items;
  if (!items || typeof items !== 'object' || !Object.hasOwn(items, name)) return undefined;
  const definition = items[name];
  return definition && typeof definition === 'object' ? definition : undefined;
}

// A function without an entry in the star settings counts as starred.
export function is_starred(stars: Record<string, { star?: unknown } | undefined>, name: string): boolean {
  const entry = Object.hasOwn(stars, name) ? stars[name] : undefined;
  return entry?.star !== false;
}
