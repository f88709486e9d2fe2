import { describe, expect, it } from 'vitest';

import { HOUR_MS, is_run_due } from './update_spacing';

const NOW = Date.UTC(2026, 0, 15, 12);

describe('is_run_due', () => {
  it.each([
    ['first start, no stored time', undefined, 12, true],
    ['stored time 0', 0, 12, true],
    ['11 hours ago', NOW - 11 * HOUR_MS, 12, false],
    ['one millisecond short of 12 hours', NOW - 12 * HOUR_MS + 1, 12, false],
    ['exactly 12 hours ago', NOW - 12 * HOUR_MS, 12, true],
    ['13 hours ago', NOW - 13 * HOUR_MS, 12, true],
    ['clock set back before the stored time', NOW + 5 * HOUR_MS, 12, false],
    ['a stored text counts as nothing stored', '123', 12, true],
    ['interval 0 always runs', NOW, 0, true],
  ] as const)('%s', (_name, last, hours, expected) => {
    expect(is_run_due(NOW, last, hours)).toBe(expected);
  });
});
