import { describe, expect, it } from 'vitest';

import {
  as_variable,
  clear_value,
  description_line,
  field_kind,
  file_filters,
  initial_value,
  number_step,
  select_options,
  switch_label,
  typed_value,
  validation_pattern,
  width_classes,
  type FieldKind,
  type FunctionVariable,
} from './function_variables';
import { pick_localized, type LocalizedText } from './texts';

const localize = (text: LocalizedText) => pick_localized(text, 'de');

describe('field kinds', () => {
  it.each([
    ['integer', 'integer'],
    ['int', 'integer'],
    ['number', 'integer'],
    ['float', 'float'],
    ['text', 'text'],
    ['string', 'text'],
    ['color', 'color'],
    ['file', 'file'],
    ['select', 'select'],
    ['switch', 'switch'],
    ['@save_to', 'save_to'],
    ['textarea', null],
    ['Integer', null],
    ['constructor', null],
    [undefined, null],
    [3, null],
  ] as const)('type %s is the %s kind', (type, kind) => {
    expect(field_kind(type)).toBe(kind);
  });
});

describe('typed values', () => {
  it.each([
    ['integer', '42', 42],
    ['integer', '12abc', 12],
    ['integer', '1.9', 1],
    ['integer', '-7', -7],
    ['integer', '-', undefined],
    ['integer', 'abc', undefined],
    ['float', '1.5', 1.5],
    ['float', '1.', 1],
    ['float', '.25', 0.25],
    ['float', '-', undefined],
    ['text', ' two words ', ' two words '],
    ['color', '#ff0000', '#ff0000'],
  ] as const)('%s field: %j reads as %j', (kind, text, value) => {
    expect(typed_value(kind as FieldKind, text)).toBe(value);
  });
});

describe('clear buttons and steps', () => {
  it.each([
    ['integer', {}, ''],
    ['integer', { unit: 'px' }, null],
    ['integer', { unit: { en: 'px' } }, null],
    ['integer', { unit: '' }, ''],
    ['float', {}, null],
    ['text', {}, ''],
    ['text', { unit: 'ms' }, null],
    ['color', {}, 'transparent'],
    ['file', {}, null],
    ['select', {}, null],
    ['switch', {}, null],
  ] as const)('%s kind with %j clears to %j', (kind, variable, value) => {
    expect(clear_value(variable as FunctionVariable, kind as FieldKind)).toBe(value);
  });

  it.each([
    ['integer', {}, 1],
    ['float', {}, 0.1],
    ['integer', { step: 5 }, 5],
    ['float', { step: 0.01 }, 0.01],
    ['float', { step: '2' }, 0.1],
    ['text', {}, undefined],
  ] as const)('%s kind with %j steps by %j', (kind, variable, step) => {
    expect(number_step(variable as FunctionVariable, kind as FieldKind)).toBe(step);
  });
});

describe('initial values', () => {
  it.each([
    ['the given argument', { name: 'n', default: 1 }, { n: 5 }, 5],
    ['the default when absent', { name: 'n', default: 1 }, {}, 1],
    ['the default when null', { name: 'n', default: 1 }, { n: null }, 1],
    ['an empty text is a value', { name: 'n', default: 1 }, { n: '' }, ''],
    ['false is a value', { name: 'n', default: true }, { n: false }, false],
    ['no default', { name: 'n' }, {}, undefined],
  ] as const)('%s', (_case, variable, args, value) => {
    expect(initial_value(variable, { ...args })).toBe(value);
  });
});

describe('description line', () => {
  it.each([
    ['the description', { description: 'Help' }, 'x', 'Help'],
    ['localized description', { description: { en: 'Help', de: 'Hilfe' } }, 'x', 'Hilfe'],
    ['value description first', { description: 'Help', value_descriptions: { fast: 'Quick' } }, 'fast', 'Quick'],
    ['value description by the number\'s text', { value_descriptions: { '2': 'Two' } }, 2, 'Two'],
    ['other value falls back', { description: 'Help', value_descriptions: { fast: 'Quick' } }, 'slow', 'Help'],
    ['inherited names are no descriptions', { description: 'Help', value_descriptions: {} }, 'constructor', 'Help'],
    ['byte sizes in both bases', { description: '@human_readable_byte_size' }, 1536, '1.5 KB (1.5 KiB)'],
    ['byte size marker as a value description', { value_descriptions: { '1000': '@human_readable_byte_size' } }, 1000, '1 KB (1000 B)'],
    ['nothing gives a blank', {}, 'x', ' '],
  ] as const)('%s', (_case, variable, value, line) => {
    expect(description_line(variable as FunctionVariable, value, localize)).toBe(line);
  });
});

describe('definition fields read defensively', () => {
  it('reads a variable that is not an object as one without fields', () => {
    expect(as_variable(null)).toEqual({});
    expect(as_variable('x')).toEqual({});
    expect(as_variable([1])).toEqual({});
  });

  it.each([
    [{}, ' w-5/12 max-w-screen-lg min-w-fit '],
    [{ style_width: 'w-full' }, 'w-full'],
    [{ style_width: 'w-full', hidden: true }, 'w-full hidden'],
    [{ hidden: true }, ' w-5/12 max-w-screen-lg min-w-fit  hidden'],
    [{ style_width: 3 }, ' w-5/12 max-w-screen-lg min-w-fit '],
  ] as const)('width classes of %j', (variable, classes) => {
    expect(width_classes(variable as FunctionVariable)).toBe(classes);
  });

  it('takes a pattern only when it is a non-empty text', () => {
    expect(validation_pattern({ validation: { regex: '^a$' } })).toBe('^a$');
    expect(validation_pattern({ validation: { regex: '' } })).toBeNull();
    expect(validation_pattern({ validation: { regex: 3 } })).toBeNull();
    expect(validation_pattern({ validation: null })).toBeNull();
    expect(validation_pattern({})).toBeNull();
  });

  it('reads options, switch labels and filters', () => {
    expect(select_options({ options: [{ value: 1, label: 'One' }, null, 'x', { value: 'b' }] })).toEqual([
      { value: 1, label: 'One' },
      { value: 'b', label: undefined },
    ]);
    expect(select_options({ options: 'abc' })).toEqual([]);
    expect(switch_label({ true: { label: 'On' }, false: { label: 'Off' } }, true)).toBe('On');
    expect(switch_label({ true: { label: 'On' } }, false)).toBe('');
    expect(
      file_filters({ filters: [{ name: { en: 'Images', de: 'Bilder' }, extensions: ['png', 'jpg'] }, 7] }, localize),
    ).toEqual([{ name: 'Bilder', extensions: ['png', 'jpg'] }]);
  });
});
