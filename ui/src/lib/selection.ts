// One change of the selected paths. The selection never holds a path twice; a path keeps
// the place of its first addition.

export type SelectionAction = 'clear' | 'replace' | 'append' | 'remove';

export interface SelectionChange {
  selected: string[];
  // false for an action outside the four: the selection is left as it was.
  supported: boolean;
}

export function apply_selection_change(current: string[], action: string, paths: Iterable<string>): SelectionChange {
  const given = [...paths];
  let selected: string[];
  let supported = true;
  switch (action) {
    case 'clear':
      selected = [];
      break;
    case 'replace':
      selected = given;
      break;
    case 'append':
      selected = [...current, ...given];
      break;
    case 'remove': {
      const removed = new Set(given);
      selected = current.filter((path) => !removed.has(path));
      break;
    }
    default:
      selected = [...current];
      supported = false;
  }
  return { selected: [...new Set(selected)], supported };
}
