// Whether a form field is shown, from the values of the other arguments. A variable may be
// shown only while some arguments have given values (`when_matches`) or do not have them
// (`when_not_matches`). Values are compared with strict equality.

export type Conditions = Record<string, unknown[]>;

export interface ConditionalVariable {
  name?: unknown;
  when_matches?: unknown;
  when_not_matches?: unknown;
}

type ConditionKey = 'when_matches' | 'when_not_matches';

function is_present(value: unknown): boolean {
  return value !== undefined && value !== null;
}

// An object with at least one key, every value a list.
function checked_conditions(variable: ConditionalVariable, key: ConditionKey): Conditions {
  const value = variable[key];
  const well_formed =
    typeof value === 'object' &&
    value !== null &&
    !Array.isArray(value) &&
    Object.keys(value).length > 0 &&
    Object.values(value).every((entry) => Array.isArray(entry));
  if (!well_formed) throw new Error(`Invalid ${String(variable.name)}.${key} structure`);
  return value as Conditions;
}

function in_list(list: unknown[], value: unknown): boolean {
  return list.some((entry) => entry === value);
}

function own_value(args: Record<string, unknown>, key: string): unknown {
  return Object.hasOwn(args, key) ? args[key] : undefined;
}

function matches_all(conditions: Conditions, args: Record<string, unknown>): boolean {
  return Object.entries(conditions).every(([key, list]) => {
    const value = own_value(args, key);
    if (!value) return false;
    return Array.isArray(value) ? value.some((element) => in_list(list, element)) : in_list(list, value);
  });
}

function matches_any(conditions: Conditions, args: Record<string, unknown>): boolean {
  return Object.entries(conditions).some(([key, list]) => {
    const value = own_value(args, key);
    return Array.isArray(value) ? value.some((element) => in_list(list, element)) : in_list(list, value);
  });
}

// Throws "Invalid <name>.when_matches structure" (or .when_not_matches) for a malformed
// condition; both present conditions are checked before either is applied.
export function is_variable_shown(variable: ConditionalVariable, args: Record<string, unknown>): boolean {
  const matches = is_present(variable.when_matches) ? checked_conditions(variable, 'when_matches') : null;
  const not_matches = is_present(variable.when_not_matches) ? checked_conditions(variable, 'when_not_matches') : null;
  if (matches && !matches_all(matches, args)) return false;
  if (not_matches && matches_any(not_matches, args)) return false;
  return true;
}
