// The form of the chosen file function, built from its definition's variables. Every value
// goes straight into the pending request (`window.fileTaskManager.prepared`), which is what
// the task receives; the form itself keeps only what each field shows and its error.

import { Button, Group } from '@mantine/core';
import { useEffect, useRef, useState, type FormEvent } from 'react';
import { useNavigate } from 'react-router';

import {
  as_variable,
  field_kind,
  file_task_params,
  initial_value,
  is_variable_shown,
  typed_value,
  validation_pattern,
  variable_name,
  type FieldKind,
  type FileFunctionDefinition,
  type FunctionVariable,
  type ParseForTaskContent,
} from '../../../lib';
import { toast, translate, usePassingProps } from '../../../state';
import { CancelIcon, RunIcon } from '../icons';
import { FileField, SelectField, SwitchField } from './choice_fields';
import { InputField } from './input_field';
import { matches_pattern } from './pattern_check';
import { run_file_function } from './run_file_function';
import { SaveToField } from './save_to_field';
import { validate_form } from './validate_form';

interface FormSetup {
  variables: FunctionVariable[];
  // `variables` was not a list: no fields, and no task can start.
  invalid: boolean;
  shown: Record<string, unknown>;
}

// Every variable, shown or not, starts from the argument already given or its default.
function set_up_form(definition: FileFunctionDefinition): FormSetup {
  const raw = definition.variables;
  if (raw === undefined || raw === null) return { variables: [], invalid: false, shown: {} };
  if (!Array.isArray(raw)) return { variables: [], invalid: true, shown: {} };
  const args = window.fileTaskManager.prepared.args;
  const variables = raw.map(as_variable);
  const shown: Record<string, unknown> = {};
  for (const variable of variables) {
    const name = variable_name(variable);
    const value = initial_value(variable, args);
    args[name] = value;
    shown[name] = value;
  }
  return { variables, invalid: false, shown };
}

function report_definition_faults({ variables, invalid }: FormSetup): void {
  if (invalid) {
    console.error('Zelth variables is not an array');
    toast.error(translate('Invalid file_function/function variables format, must be an array.'));
  }
  for (const variable of variables) {
    if (field_kind(variable.type) !== null) continue;
    console.error('Unknown function variable type: ', variable.type);
    toast.error(translate('Unknown function variable type: ') + String(variable.type));
  }
}

function shown_or_reported(variable: FunctionVariable, args: Record<string, unknown>): boolean {
  try {
    return is_variable_shown(variable, args);
  } catch (error) {
    console.error(error instanceof Error ? error.message : error);
    return false;
  }
}

export function FunctionForm({ definition, on_cancel }: { definition: FileFunctionDefinition; on_cancel: () => void }) {
  const state = usePassingProps();
  const { T, setShowModalZelth, on_paths_change } = state;
  const navigate = useNavigate();
  const [setup] = useState(() => set_up_form(definition));
  const [shown, set_shown] = useState(setup.shown);
  const [errors, set_errors] = useState<Record<string, string>>({});
  const [submitting, set_submitting] = useState(false);
  const form = useRef<HTMLFormElement>(null);
  const pattern_checks = useRef(new Map<string, AbortController>());

  useEffect(() => report_definition_faults(setup), [setup]);
  useEffect(() => {
    const checks = pattern_checks.current;
    return () => checks.forEach((check) => check.abort());
  }, []);

  const args = window.fileTaskManager.prepared.args;
  const show = (name: string, value: unknown) => set_shown((previous) => ({ ...previous, [name]: value }));
  const set_error = (name: string, error: string) => set_errors((previous) => ({ ...previous, [name]: error }));

  const check_typed = (name: string, pattern: string, text: string) => {
    pattern_checks.current.get(name)?.abort();
    const check = new AbortController();
    pattern_checks.current.set(name, check);
    void matches_pattern(pattern, text, { signal: check.signal }).then((matched) => {
      if (!matched && !check.signal.aborted) set_error(name, T('Invalid input, please check the format.'));
    });
  };

  const typed = (variable: FunctionVariable, kind: FieldKind, text: string) => {
    // Erasing everything changes nothing: the field goes on showing the argument.
    if (text === '') return;
    const name = variable_name(variable);
    const value = typed_value(kind, text);
    if (value !== undefined) args[name] = value;
    show(name, text);
    set_error(name, '');
    const pattern = validation_pattern(variable);
    if (pattern !== null) check_typed(name, pattern, text);
    else pattern_checks.current.get(name)?.abort();
  };

  const chosen = (variable: FunctionVariable, value: unknown) => {
    const name = variable_name(variable);
    args[name] = value;
    show(name, value);
  };

  const submit = async (event: FormEvent) => {
    event.preventDefault();
    if (submitting || setup.invalid) return;
    const prepared = window.fileTaskManager.prepared;
    set_submitting(true);
    const failed = await validate_form(setup.variables, prepared, form.current);
    set_submitting(false);
    // A selection change while the patterns ran emptied the request this form filled.
    if (failed || prepared !== window.fileTaskManager.prepared) return;

    const selected = window.app.paths.selected;
    const action_params = file_task_params(selected, prepared.save_to, prepared.args);
    setShowModalZelth(false);
    void run_file_function({ definition, action_params, navigate, state });
    void on_paths_change({ action: 'replace', paths: selected });
  };

  const parsed = window.app.paths.parsed as Partial<ParseForTaskContent>;
  const field = (variable: FunctionVariable, index: number) => {
    if (!shown_or_reported(variable, args)) return null;
    const kind = field_kind(variable.type);
    const name = variable_name(variable);
    const value = Object.hasOwn(shown, name) ? shown[name] : undefined;
    const error = Object.hasOwn(errors, name) ? errors[name] : '';
    const choice = { variable, name, shown: value, error, on_chosen: (next: unknown) => chosen(variable, next) };
    switch (kind) {
      case null:
        return null;
      case 'save_to':
        return <SaveToField key={index} variable={variable} is_multiple_files={parsed.is_multiple_files === true} />;
      case 'select':
        return <SelectField key={index} {...choice} />;
      case 'switch':
        return <SwitchField key={index} {...choice} />;
      case 'file':
        return <FileField key={index} {...choice} />;
      default:
        return (
          <InputField
            key={index}
            variable={variable}
            name={name}
            kind={kind}
            shown={value}
            error={error}
            on_typed={(text) => typed(variable, kind, text)}
            on_unfinished={() => show(name, '')}
            on_cleared={(cleared) => chosen(variable, cleared)}
          />
        );
    }
  };

  return (
    <form id="file_function-form" ref={form} noValidate onSubmit={(event) => void submit(event)}>
      <div className="function-fields">{setup.variables.map(field)}</div>
      <Group justify="center" mt="lg">
        <Button variant="default" leftSection={<CancelIcon size={16} />} onClick={on_cancel}>
          {T('app.zelths.cancel')}
        </Button>
        <Button type="submit" leftSection={<RunIcon size={16} />} loading={submitting}>
          {T('app.zelths.run')}
        </Button>
      </Group>
    </form>
  );
}
