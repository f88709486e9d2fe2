// One input of a file-function definition as the form shows it, and the rules that turn
// typed text into argument values. Definitions are downloaded data: any field may be
// missing or of another type, and nothing here trusts them.

import { human_readable_byte_size } from './byte_size';
import type { LocalizedText } from './texts';

export interface FunctionVariable {
  name?: unknown;
  type?: unknown;
  label?: LocalizedText;
  default?: unknown;
  required?: unknown;
  hidden?: unknown;
  style_width?: unknown;
  description?: LocalizedText;
  value_descriptions?: unknown;
  placeholder?: LocalizedText;
  unit?: LocalizedText;
  min?: unknown;
  max?: unknown;
  step?: unknown;
  validation?: unknown;
  filters?: unknown;
  options?: unknown;
  true?: unknown;
  false?: unknown;
  is_dir?: unknown;
  to_format?: unknown;
  when_matches?: unknown;
  when_not_matches?: unknown;
}

export type FieldKind = 'integer' | 'float' | 'text' | 'color' | 'file' | 'select' | 'switch' | 'save_to';

const KIND_BY_TYPE: Record<string, FieldKind> = {
  integer: 'integer',
  int: 'integer',
  number: 'integer',
  float: 'float',
  text: 'text',
  string: 'text',
  color: 'color',
  file: 'file',
  select: 'select',
  switch: 'switch',
  '@save_to': 'save_to',
};

// null for a type outside the table.
export function field_kind(type: unknown): FieldKind | null {
  return typeof type === 'string' && Object.hasOwn(KIND_BY_TYPE, type) ? KIND_BY_TYPE[type] : null;
}

export const SAVE_TO_NAME = '@save_to';

export const DEFAULT_FIELD_WIDTH = ' w-5/12 max-w-screen-lg min-w-fit ';

// Variables arrive as whatever the definition holds; anything that is not an object reads
// as a variable with no fields (and so an unknown type).
export function as_variable(value: unknown): FunctionVariable {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as FunctionVariable) : {};
}

export function variable_name(variable: FunctionVariable): string {
  return typeof variable.name === 'string' ? variable.name : String(variable.name);
}

// The value a field starts with: the argument already given, else the definition's default.
export function initial_value(variable: FunctionVariable, args: Record<string, unknown>): unknown {
  const name = variable_name(variable);
  const given = Object.hasOwn(args, name) ? args[name] : undefined;
  return given !== undefined && given !== null ? given : variable.default;
}

// Typed text as the argument value. A number kind whose text does not read as a number
// (an unfinished "-") gives undefined: the argument keeps its previous value.
export function typed_value(kind: FieldKind, text: string): unknown {
  if (kind === 'integer' || kind === 'float') {
    const value = kind === 'integer' ? Number.parseInt(text, 10) : Number.parseFloat(text);
    return Number.isNaN(value) ? undefined : value;
  }
  return text;
}

export function has_unit(variable: FunctionVariable): boolean {
  const unit = variable.unit;
  return unit !== undefined && unit !== null && unit !== '';
}

// The value the clear button gives, or null when the kind has no clear button.
export function clear_value(variable: FunctionVariable, kind: FieldKind): string | null {
  if (has_unit(variable)) return null;
  if (kind === 'integer' || kind === 'text') return '';
  if (kind === 'color') return 'transparent';
  return null;
}

export function number_step(variable: FunctionVariable, kind: FieldKind): number | undefined {
  if (typeof variable.step === 'number') return variable.step;
  if (kind === 'integer') return 1;
  if (kind === 'float') return 0.1;
  return undefined;
}

export function number_limit(value: unknown): number | undefined {
  return typeof value === 'number' && Number.isFinite(value) ? value : undefined;
}

export function width_classes(variable: FunctionVariable, use_style_width = true): string {
  const width = use_style_width && typeof variable.style_width === 'string' ? variable.style_width : DEFAULT_FIELD_WIDTH;
  return variable.hidden === true ? `${width} hidden` : width;
}

// The help line under a field: the value's own description, else the variable's; the marker
// "@human_readable_byte_size" shows the value as a size in both bases; never empty.
export function description_line(
  variable: FunctionVariable,
  value: unknown,
  localize: (text: LocalizedText) => string,
): string {
  let text = '';
  const descriptions = variable.value_descriptions;
  const key = String(value);
  if (descriptions !== null && typeof descriptions === 'object' && Object.hasOwn(descriptions, key)) {
    text = localize((descriptions as Record<string, LocalizedText>)[key]);
  }
  if (!text) text = localize(variable.description);
  if (text === '@human_readable_byte_size') {
    text = `${human_readable_byte_size(value)} (${human_readable_byte_size(value, false)})`;
  }
  return text || ' ';
}

export function validation_pattern(variable: FunctionVariable): string | null {
  const validation = variable.validation;
  if (validation === null || typeof validation !== 'object') return null;
  const regex = (validation as { regex?: unknown }).regex;
  return typeof regex === 'string' && regex !== '' ? regex : null;
}

export interface SelectOption {
  value: unknown;
  label: LocalizedText;
}

export function select_options(variable: FunctionVariable): SelectOption[] {
  if (!Array.isArray(variable.options)) return [];
  return variable.options
    .filter((option): option is Record<string, unknown> => option !== null && typeof option === 'object')
    .map((option) => ({ value: option.value, label: option.label as LocalizedText }));
}

export function switch_label(variable: FunctionVariable, on: boolean): LocalizedText {
  const state = on ? variable.true : variable.false;
  return state !== null && typeof state === 'object' ? ((state as { label?: LocalizedText }).label ?? '') : '';
}

export interface FileFilter {
  name: string;
  extensions: string[];
}

// The file kind's dialog filters, their names in the interface language.
export function file_filters(variable: FunctionVariable, localize: (text: LocalizedText) => string): FileFilter[] {
  if (!Array.isArray(variable.filters)) return [];
  return variable.filters
    .filter((filter): filter is Record<string, unknown> => filter !== null && typeof filter === 'object')
    .map((filter) => ({
      name: localize(filter.name as LocalizedText),
      extensions: Array.isArray(filter.extensions) ? filter.extensions.map(String) : [],
    }));
}
