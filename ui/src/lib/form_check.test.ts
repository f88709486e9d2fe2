import { describe, expect, it } from 'vitest';

import { check_variable, focus_selector, type SaveTo } from './form_check';
import type { FunctionVariable } from './function_variables';

describe('check_variable', () => {
  it.each([
    ['optional without a value passes', { name: 'a' }, {}, {}, { outcome: 'pass' }],
    ['required with a value passes', { name: 'a', required: true }, { a: 'x' }, {}, { outcome: 'pass' }],
    ['required and absent fails', { name: 'a', required: true }, {}, {}, { outcome: 'required' }],
    ['required and empty fails', { name: 'a', required: true }, { a: '' }, {}, { outcome: 'required' }],
    ['required and null fails', { name: 'a', required: true }, { a: null }, {}, { outcome: 'required' }],
    ['required 0 is a value', { name: 'a', required: true }, { a: 0 }, {}, { outcome: 'pass' }],
    ['required false is a value', { name: 'a', required: true }, { a: false }, {}, { outcome: 'pass' }],
    ['a hidden required variable passes', { name: 'a', required: true, when_matches: { m: ['x'] } }, { m: 'y' }, {}, { outcome: 'pass' }],
    ['save-to with an output folder passes', { name: '@save_to', required: true }, {}, { output_dir: '/out' }, { outcome: 'pass' }],
    ['save-to with an output file passes', { name: '@save_to', required: true }, {}, { output_file: '/out/a.png' }, { outcome: 'pass' }],
    ['save-to with neither fails', { name: '@save_to', required: true }, { '@save_to': 'x' }, {}, { outcome: 'required' }],
    ['save-to with empty texts fails', { name: '@save_to', required: true }, {}, { output_dir: '', output_file: '' }, { outcome: 'required' }],
    ['a save-to field named otherwise is tested against the arguments', { name: 'out', type: '@save_to', required: true }, {}, { output_dir: '/o' }, { outcome: 'required' }],
    ['a pattern tests the text', { name: 'a', validation: { regex: '^\\d+$' } }, { a: 12 }, {}, { outcome: 'pattern', pattern: '^\\d+$', text: '12' }],
    ['an optional value with a pattern is tested as "undefined"', { name: 'a', validation: { regex: '^\\d+$' } }, {}, {}, { outcome: 'pattern', pattern: '^\\d+$', text: 'undefined' }],
    ['required comes before the pattern', { name: 'a', required: true, validation: { regex: '.' } }, {}, {}, { outcome: 'required' }],
    ['a hidden variable skips its pattern', { name: 'a', validation: { regex: 'x' }, when_not_matches: { a: ['y'] } }, { a: 'y' }, {}, { outcome: 'pass' }],
  ] as const)('%s', (_case, variable, args, save_to, outcome) => {
    expect(check_variable(variable as FunctionVariable, { ...args }, save_to as SaveTo)).toEqual(outcome);
  });

  it('fails a malformed condition without a toast outcome', () => {
    const check = check_variable({ name: 'v', when_matches: {} }, {}, {});
    expect(check.outcome).toBe('malformed');
    expect(check.outcome === 'malformed' && check.error.message).toBe('Invalid v.when_matches structure');
  });

  it.each([
    [{ name: '@save_to' }, '#input-save-to-path'],
    [{ name: 'width' }, '#arg-width'],
    [{ name: 'out', type: '@save_to' }, '#arg-out'],
  ] as const)('focuses %j by %s', (variable, selector) => {
    expect(focus_selector(variable)).toBe(selector);
  });
});
