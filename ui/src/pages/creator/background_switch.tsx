// A round button of a black and a white half; each press flips its colour and reports it.

import { Tooltip, UnstyledButton } from '@mantine/core';
import { useState } from 'react';

export type SwitchColor = 'white' | 'black';

export function BackgroundSwitch({ label, onSwitch }: { label: string; onSwitch: (color: SwitchColor) => void }) {
  const [color, setColor] = useState<SwitchColor>('white');
  const press = () => {
    const next = color === 'white' ? 'black' : 'white';
    setColor(next);
    onSwitch(next);
  };
  return (
    <Tooltip label={label}>
      <UnstyledButton className={`bg-switch bg-switch-${color}`} aria-label="background-switch" onClick={press} />
    </Tooltip>
  );
}
