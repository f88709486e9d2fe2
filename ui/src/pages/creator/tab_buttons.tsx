// Two or more tab buttons in a row, the current one drawn solid.

import { Button } from '@mantine/core';

export interface TabButtonsProps<Key extends string> {
  tabs: readonly { key: Key; label: string }[];
  current: Key;
  onChoose: (key: Key) => void;
}

export function TabButtons<Key extends string>({ tabs, current, onChoose }: TabButtonsProps<Key>) {
  return (
    <Button.Group>
      {tabs.map(({ key, label }) => (
        <Button key={key} size="xs" variant={current === key ? 'filled' : 'default'} onClick={() => onChoose(key)}>
          {label}
        </Button>
      ))}
    </Button.Group>
  );
}
