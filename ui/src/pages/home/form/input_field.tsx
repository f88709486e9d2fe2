// The typed kinds of a form field: whole and decimal numbers, text and colours.

import { CloseButton, ColorInput, Text, TextInput } from '@mantine/core';

import {
  clear_value,
  description_line,
  has_unit,
  number_limit,
  number_step,
  width_classes,
  type FieldKind,
  type FunctionVariable,
} from '../../../lib';
import { pick_localized_text, usePassingProps } from '../../../state';

export const DESCRIPTION_BELOW = ['label', 'input', 'description', 'error'] as ('label' | 'input' | 'description' | 'error')[];

export function shown_text(shown: unknown): string {
  return shown === undefined || shown === null ? '' : String(shown);
}

export interface InputFieldProps {
  variable: FunctionVariable;
  name: string;
  kind: FieldKind;
  shown: unknown;
  error: string;
  on_typed: (text: string) => void;
  // A number field holding text that is not a number yet (a lone "-").
  on_unfinished: () => void;
  on_cleared: (value: string) => void;
}

export function InputField({ variable, name, kind, shown, error, on_typed, on_unfinished, on_cleared }: InputFieldProps) {
  const { T } = usePassingProps();
  const cleared = clear_value(variable, kind);
  let right_section = null;
  if (has_unit(variable)) {
    right_section = (
      <Text size="xs" c="dimmed" className="field-unit">
        {pick_localized_text(variable.unit)}
      </Text>
    );
  } else if (cleared !== null) {
    right_section = <CloseButton size="sm" aria-label={`clear ${name}`} onClick={() => on_cleared(cleared)} />;
  }

  const common = {
    id: `arg-${name}`,
    label: pick_localized_text(variable.label),
    placeholder: pick_localized_text(variable.placeholder) || undefined,
    description: kind === 'color' ? T(shown_text(shown)) : description_line(variable, shown, pick_localized_text),
    inputWrapperOrder: DESCRIPTION_BELOW,
    className: width_classes(variable),
    required: variable.required === true,
    error: error || undefined,
    rightSection: right_section,
    rightSectionPointerEvents: 'all' as const,
  };
  const text = shown_text(shown);

  if (kind === 'color') return <ColorInput {...common} value={text} onChange={on_typed} />;
  if (kind === 'text') return <TextInput {...common} value={text} onChange={(event) => on_typed(event.currentTarget.value)} />;
  return (
    <TextInput
      {...common}
      type="number"
      min={number_limit(variable.min)}
      max={number_limit(variable.max)}
      step={number_step(variable, kind)}
      value={text}
      onChange={(event) => {
        const input = event.currentTarget;
        // The browser reports unfinished numbers as empty; only a really empty field is ignored.
        if (input.value === '' && input.validity.badInput) on_unfinished();
        else on_typed(input.value);
      }}
    />
  );
}
