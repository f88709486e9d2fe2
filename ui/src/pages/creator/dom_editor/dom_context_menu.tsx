// The style menu of one element of the design. Every change goes into the element's inline
// style inside the frame, whose observer then reports the new HTML.

import { ActionIcon, ColorInput, Group, NumberInput, Stack } from '@mantine/core';
import { useEffect, useState } from 'react';

import {
  DEFAULT_FONT_SIZE,
  color_field_value,
  font_family_value,
  font_size_value,
  initial_font_size,
} from '../../../lib/creator/fonts';
import { usePassingProps } from '../../../state';
import { CloseIcon } from '../../frame';
import { ResetIcon } from '../icons';
import type { MenuEvent } from './dom_editor_frame';
import { FontSelect } from './font_select';
import type { PageToFrame } from './frame_script';

interface MenuProps {
  event: MenuEvent;
  send: (message: PageToFrame) => void;
  onClose: () => void;
}

// A colour input with its reset button; an empty value removes the property.
interface ColorRowProps {
  label: string;
  name: string;
  initial: string;
  onChange: (value: string) => void;
}

function ColorRow({ label, name, initial, onChange }: ColorRowProps) {
  const [value, setValue] = useState(initial);
  const change = (next: string) => {
    setValue(next);
    onChange(next);
  };
  return (
    <Group gap={4} align="end" wrap="nowrap">
      <ColorInput
        label={label}
        size="xs"
        format="hex"
        value={color_field_value(value)}
        onChange={change}
        popoverProps={{ withinPortal: false }}
      />
      <ActionIcon variant="subtle" aria-label={`reset-${name}`} onClick={() => change('')}>
        <ResetIcon size={14} />
      </ActionIcon>
    </Group>
  );
}

export function DomContextMenu({ event, send, onClose }: MenuProps) {
  const { T } = usePassingProps();
  const [fontFamily, setFontFamily] = useState(event.style.fontFamily);
  const [fontSize, setFontSize] = useState<string | number>(initial_font_size(event.style.fontSize));

  const set_style = (property: string, value: string | null) =>
    send({ type: 'style', property, value: value === '' ? null : value });

  // Opening the menu gives the element its font size at once.
  useEffect(() => {
    send({ type: 'style', property: 'font-size', value: `${initial_font_size(event.style.fontSize)}px` });
  }, [event, send]);

  const change_size = (value: string | number) => {
    setFontSize(value);
    set_style('font-size', font_size_value(value));
  };

  return (
    <>
      <div
        className="dom-menu-outline"
        style={{ left: event.rect.left, top: event.rect.top, width: event.rect.width, height: event.rect.height }}
      />
      <div
        className="dom-context-menu"
        data-testid="dom-context-menu"
        style={{ left: event.x, top: event.y }}
        onContextMenu={(e) => e.preventDefault()}
      >
        <ActionIcon className="dom-menu-close" radius="xl" size="sm" variant="filled" aria-label="close" onClick={onClose}>
          <CloseIcon size={12} />
        </ActionIcon>
        <Stack gap={6}>
          <FontSelect
            label={T('app.option.select_font')}
            fontFamily={fontFamily}
            onChange={(names) => {
              const value = font_family_value(names);
              setFontFamily(value);
              set_style('font-family', value);
            }}
          />
          <Group gap={4} align="end" wrap="nowrap">
            <NumberInput
              label={T('app.creator.font_size')}
              aria-label="font-size"
              size="xs"
              min={1}
              value={fontSize}
              onChange={change_size}
            />
            <ActionIcon variant="subtle" aria-label="reset-font-size" onClick={() => change_size(DEFAULT_FONT_SIZE)}>
              <ResetIcon size={14} />
            </ActionIcon>
          </Group>
          <ColorRow
            label={T('app.creator.text_color')}
            name="text-color"
            initial={event.style.color}
            onChange={(value) => set_style('color', value)}
          />
          <ColorRow
            label={T('app.creator.bg_color')}
            name="bg-color"
            initial={event.style.backgroundColor}
            onChange={(value) => set_style('background-color', value)}
          />
        </Stack>
      </div>
    </>
  );
}
