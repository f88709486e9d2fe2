// The chosen kinds of a form field: a drop-down list, an on/off switch and a file.

import { ActionIcon, Select, Switch, TextInput } from '@mantine/core';

import { error_text, open_dialog } from '../../../bridge';
import {
  description_line,
  dialog_answer_paths,
  file_filters,
  select_options,
  switch_label,
  width_classes,
  type FunctionVariable,
} from '../../../lib';
import { pick_localized_text } from '../../../state';
import { BrowseIcon } from '../icons';
import { DESCRIPTION_BELOW, shown_text } from './input_field';

export interface ChoiceFieldProps {
  variable: FunctionVariable;
  name: string;
  shown: unknown;
  error: string;
  on_chosen: (value: unknown) => void;
}

export function SelectField({ variable, name, shown, error, on_chosen }: ChoiceFieldProps) {
  const options = select_options(variable);
  // Option values may be numbers or booleans; the list keys them by position.
  const data = options.map((option, index) => ({
    value: String(index),
    label: pick_localized_text(option.label) || shown_text(option.value),
  }));
  const selected = options.findIndex((option) => option.value === shown);
  return (
    <Select
      id={`arg-${name}`}
      label={pick_localized_text(variable.label)}
      description={description_line(variable, shown, pick_localized_text)}
      inputWrapperOrder={DESCRIPTION_BELOW}
      className={width_classes(variable)}
      required={variable.required === true}
      error={error || undefined}
      searchable
      allowDeselect={false}
      data={data}
      value={selected >= 0 ? String(selected) : null}
      onChange={(key) => {
        if (key !== null) on_chosen(options[Number(key)].value);
      }}
    />
  );
}

export function SwitchField({ variable, shown, on_chosen }: ChoiceFieldProps) {
  const on = shown === true;
  return (
    <Switch
      className={width_classes(variable, false)}
      checked={on}
      label={pick_localized_text(switch_label(variable, on))}
      onChange={(event) => on_chosen(event.currentTarget.checked)}
    />
  );
}

export function FileField({ variable, name, shown, error, on_chosen }: ChoiceFieldProps) {
  const browse = async () => {
    try {
      const answer = await open_dialog({
        multiple: false,
        directory: false,
        filters: file_filters(variable, pick_localized_text),
      });
      const [path] = dialog_answer_paths(answer);
      if (path !== undefined) on_chosen(path);
    } catch (error) {
      console.error('open dialog error:', error_text(error));
    }
  };
  return (
    <TextInput
      id={`arg-${name}`}
      label={pick_localized_text(variable.label)}
      className={width_classes(variable)}
      required={variable.required === true}
      error={error || undefined}
      readOnly
      value={shown_text(shown)}
      rightSectionPointerEvents="all"
      rightSection={
        <ActionIcon variant="subtle" aria-label={`browse ${name}`} onClick={() => void browse()}>
          <BrowseIcon size={16} />
        </ActionIcon>
      }
    />
  );
}
