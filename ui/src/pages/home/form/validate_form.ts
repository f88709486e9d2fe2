// The submit check: each shown variable in order, stopping at the first that fails, whose
// field then takes the focus.

import { check_variable, focus_selector, type FunctionVariable } from '../../../lib';
import type { PreparedTask } from '../../../state';
import { toast, translate } from '../../../state';
import { matches_pattern } from './pattern_check';

function focus_failed_field(form: HTMLFormElement | null, variable: FunctionVariable): void {
  const selector = focus_selector(variable);
  // Names come from definitions: looked up by id, never parsed as a selector.
  const id = selector.slice(1);
  const element = form ? [...form.querySelectorAll<HTMLElement>('[id]')].find((candidate) => candidate.id === id) : undefined;
  if (element) element.focus();
  else console.error(`Element not found: ${selector}`);
}

// true when a variable failed (the submission stops), false when all passed.
export async function validate_form(
  variables: FunctionVariable[],
  prepared: PreparedTask,
  form: HTMLFormElement | null,
): Promise<boolean> {
  for (const variable of variables) {
    const check = check_variable(variable, prepared.args, prepared.save_to);
    let failed = false;
    if (check.outcome === 'malformed') {
      console.error(check.error.message);
      failed = true;
    } else if (check.outcome === 'required') {
      toast.error(translate('Required field is not filled in'));
      failed = true;
    } else if (check.outcome === 'pattern' && !(await matches_pattern(check.pattern, check.text))) {
      toast.error(translate('Invalid input, please check the format.'));
      failed = true;
    }
    if (failed) {
      focus_failed_field(form, variable);
      return true;
    }
  }
  return false;
}
