// The submit check of one form variable. The pattern test itself runs elsewhere (a pattern
// from a definition must never run on the page's thread); this decides what is tested.

import { SAVE_TO_NAME, validation_pattern, variable_name, type FunctionVariable } from './function_variables';
import { is_variable_shown } from './variable_conditions';

export interface SaveTo {
  output_dir?: unknown;
  output_file?: unknown;
  [key: string]: unknown;
}

export type VariableCheck =
  | { outcome: 'pass' }
  // A malformed condition: the check fails without a toast.
  | { outcome: 'malformed'; error: Error }
  | { outcome: 'required' }
  | { outcome: 'pattern'; pattern: string; text: string };

function is_empty(value: unknown): boolean {
  return value === undefined || value === null || value === '';
}

export function check_variable(variable: FunctionVariable, args: Record<string, unknown>, save_to: SaveTo): VariableCheck {
  try {
    if (!is_variable_shown(variable, args)) return { outcome: 'pass' };
  } catch (error) {
    return { outcome: 'malformed', error: error instanceof Error ? error : new Error(String(error)) };
  }
  const name = variable_name(variable);
  const value = Object.hasOwn(args, name) ? args[name] : undefined;
  if (variable.required === true) {
    const missing =
      name === SAVE_TO_NAME ? is_empty(save_to.output_dir) && is_empty(save_to.output_file) : is_empty(value);
    if (missing) return { outcome: 'required' };
  }
  const pattern = validation_pattern(variable);
  // An absent value is tested as the text "undefined", as the text form of any value is.
  if (pattern !== null) return { outcome: 'pattern', pattern, text: String(value) };
  return { outcome: 'pass' };
}

// The element that takes the focus when the variable fails its check.
export function focus_selector(variable: FunctionVariable): string {
  const name = variable_name(variable);
  return name === SAVE_TO_NAME ? '#input-save-to-path' : `#arg-${name}`;
}
