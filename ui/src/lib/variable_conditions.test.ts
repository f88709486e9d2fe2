import { describe, expect, it } from 'vitest';

import { is_variable_shown, type ConditionalVariable } from './variable_conditions';

const SHOWN_FOR_A_OR_B: ConditionalVariable = { name: 'v', when_matches: { mode: ['a', 'b'] } };
const HIDDEN_FOR_A: ConditionalVariable = { name: 'v', when_not_matches: { mode: ['a'] } };

describe('is_variable_shown', () => {
  it.each([
    ['no condition', { name: 'v' }, {}, true],
    ['null conditions count as absent', { name: 'v', when_matches: null, when_not_matches: null }, {}, true],
    ['when_matches: the text b', SHOWN_FOR_A_OR_B, { mode: 'b' }, true],
    ['when_matches: a list holding a', SHOWN_FOR_A_OR_B, { mode: ['x', 'a'] }, true],
    ['when_matches: absent', SHOWN_FOR_A_OR_B, {}, false],
    ['when_matches: the empty text', SHOWN_FOR_A_OR_B, { mode: '' }, false],
    ['when_matches: the text c', SHOWN_FOR_A_OR_B, { mode: 'c' }, false],
    ['when_matches: a list holding neither', SHOWN_FOR_A_OR_B, { mode: ['c'] }, false],
    ['when_matches: an empty list', SHOWN_FOR_A_OR_B, { mode: [] }, false],
    ['when_matches: false in the list never matches', { name: 'v', when_matches: { on: [false] } }, { on: false }, false],
    ['when_matches: 0 in the list never matches', { name: 'v', when_matches: { n: [0] } }, { n: 0 }, false],
    ['when_matches: null never matches', { name: 'v', when_matches: { n: [null] } }, { n: null }, false],
    ['when_matches: strict equality, "1" is not 1', { name: 'v', when_matches: { n: [1] } }, { n: '1' }, false],
    ['when_matches: the number 1', { name: 'v', when_matches: { n: [1] } }, { n: 1 }, true],
    ['when_matches: true', { name: 'v', when_matches: { on: [true] } }, { on: true }, true],
    ['when_matches: every key must match', { name: 'v', when_matches: { a: ['x'], b: ['y'] } }, { a: 'x', b: 'z' }, false],
    ['when_matches: all keys match', { name: 'v', when_matches: { a: ['x'], b: ['y'] } }, { a: 'x', b: 'y' }, true],
    ['when_matches: inherited names are no arguments', { name: 'v', when_matches: { constructor: [Object] } }, {}, false],
    ['when_not_matches: the text a', HIDDEN_FOR_A, { mode: 'a' }, false],
    ['when_not_matches: a list holding a', HIDDEN_FOR_A, { mode: ['b', 'a'] }, false],
    ['when_not_matches: the text b', HIDDEN_FOR_A, { mode: 'b' }, true],
    ['when_not_matches: absent', HIDDEN_FOR_A, {}, true],
    ['when_not_matches: any one key hides', { name: 'v', when_not_matches: { a: ['x'], b: ['y'] } }, { a: 'q', b: 'y' }, false],
    ['when_not_matches: strict equality', { name: 'v', when_not_matches: { n: [1] } }, { n: '1' }, true],
    ['when_not_matches: false in the list hides on false', { name: 'v', when_not_matches: { on: [false] } }, { on: false }, false],
    ['both: shown', { name: 'v', when_matches: { a: ['x'] }, when_not_matches: { b: ['y'] } }, { a: 'x', b: 'z' }, true],
    ['both: the second hides', { name: 'v', when_matches: { a: ['x'] }, when_not_matches: { b: ['y'] } }, { a: 'x', b: 'y' }, false],
  ] as const)('%s', (_case, variable, args, shown) => {
    expect(is_variable_shown(variable as ConditionalVariable, args as Record<string, unknown>)).toBe(shown);
  });

  it.each([
    ['an empty object', { name: 'mode_x', when_matches: {} }, 'Invalid mode_x.when_matches structure'],
    ['a single text instead of a list', { name: 'mode_x', when_matches: { mode: 'a' } }, 'Invalid mode_x.when_matches structure'],
    ['one key of two is no list', { name: 'v', when_matches: { a: ['x'], b: 1 } }, 'Invalid v.when_matches structure'],
    ['a list instead of an object', { name: 'v', when_matches: [['a']] }, 'Invalid v.when_matches structure'],
    ['a text instead of an object', { name: 'v', when_matches: 'mode' }, 'Invalid v.when_matches structure'],
    ['when_not_matches empty', { name: 'v', when_not_matches: {} }, 'Invalid v.when_not_matches structure'],
    ['when_not_matches with a text', { name: 'v', when_not_matches: { mode: 'a' } }, 'Invalid v.when_not_matches structure'],
    // A malformed second condition fails even when the first already hides the variable.
    ['checked before either applies', { name: 'v', when_matches: { a: ['x'] }, when_not_matches: 3 }, 'Invalid v.when_not_matches structure'],
  ] as const)('fails for a malformed condition: %s', (_case, variable, message) => {
    expect(() => is_variable_shown(variable as ConditionalVariable, {})).toThrow(message);
  });
});
