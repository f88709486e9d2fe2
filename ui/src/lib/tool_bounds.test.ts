import { describe, expect, it } from 'vitest';

import { tool_availability, type VersionBounds } from './tool_bounds';

describe('tool_availability', () => {
  it.each([
    ['not installed', '', { min: '1' }, { available: false }],
    ['no bounds', '1.0', undefined, { available: true }],
    ['within bounds', '2.5', { min: '2', max: '3' }, { available: true, error: null }],
    ['empty bounds', '9', { min: '', max: '' }, { available: true, error: null }],
    ['too low', '2.0', { min: '2.0.1', max: '' }, { available: true, error: 'The installed version is too low: 2.0, at least 2.0.1 is required' }],
    ['too high', '3.1', { min: '2', max: '3' }, { available: true, error: 'The installed version is too high: 3.1, at most 3 is required' }],
    ['1.10 is above 1.9', '1.10', { min: '1.9' }, { available: true, error: null }],
    // Both bounds broken (min above max): the upper bound's message wins.
    ['both broken', '5', { min: '6', max: '4' }, { available: true, error: 'The installed version is too high: 5, at most 4 is required' }],
  ] as [string, string, VersionBounds | undefined, object][])('%s', (_name, version, bounds, expected) => {
    expect(tool_availability(version, bounds)).toEqual(expected);
  });
});
