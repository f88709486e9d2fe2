import { describe, expect, it } from 'vitest';

import { compare_dotted_versions } from './versions';

describe('compare_dotted_versions', () => {
  it.each([
    ['1.10', '1.9', 1],
    ['1.9', '1.10', -1],
    ['0.7.10', '0.7.9', 1],
    ['0.7.2', '0.7.2', 0],
    ['1.2', '1.2.0', -1],
    ['1.2.0', '1.2', 1],
    ['2', '1.99.99', 1],
    ['1.x', '1.3', 0],
    ['1.3', '1.x', 0],
    ['1.02', '1.2', 0],
    ['', '0.7.2', -1],
  ] as const)('%s against %s is %s', (a, b, expected) => {
    expect(compare_dotted_versions(a, b)).toBe(expected);
  });
});
