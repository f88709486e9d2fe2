import { describe, expect, it } from 'vitest';

import { apply_selection_change } from './selection';

describe('apply_selection_change', () => {
  it.each([
    ['append adds after the current paths', ['/a'], 'append', ['/b', '/c'], ['/a', '/b', '/c'], true],
    ['append of a selected path changes nothing', ['/a', '/b'], 'append', ['/a'], ['/a', '/b'], true],
    ['a path keeps the place of its first addition', ['/a', '/b'], 'append', ['/c', '/a'], ['/a', '/b', '/c'], true],
    ['duplicates inside the given paths collapse', [], 'append', ['/a', '/a'], ['/a'], true],
    ['replace takes the given list', ['/a'], 'replace', ['/b', '/b', '/c'], ['/b', '/c'], true],
    ['remove drops every given path', ['/a', '/b', '/c'], 'remove', ['/a', '/c', '/x'], ['/b'], true],
    ['remove the last path', ['/a'], 'remove', ['/a'], [], true],
    ['clear empties', ['/a', '/b'], 'clear', ['/ignored'], [], true],
    ['another action leaves the selection', ['/a'], 'toggle', ['/b'], ['/a'], false],
  ] as const)('%s', (_case, current, action, paths, selected, supported) => {
    expect(apply_selection_change([...current], action, [...paths])).toEqual({ selected, supported });
  });

  it('takes a set of paths', () => {
    expect(apply_selection_change(['/a'], 'append', new Set(['/b', '/a'])).selected).toEqual(['/a', '/b']);
  });
});
