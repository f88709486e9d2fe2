// Canvas size and emoji set, in a modal behind an icon button.

import { ActionIcon, Group, Modal, Select, Slider, Stack, Text, TextInput, Tooltip } from '@mantine/core';
import { useState } from 'react';

import { EMOJI_SOURCES } from '../../lib/creator/emoji';
import { usePassingProps, type CanvasSize } from '../../state';
import { CanvasIcon } from './icons';

const EMOJI_CHOICES = Object.entries(EMOJI_SOURCES).map(([value, source]) => ({ value, label: source.label }));

function SizeRow({ label, value, onChange }: { label: string; value: number; onChange: (value: number) => void }) {
  const [sliding, setSliding] = useState<number | null>(null);
  return (
    <Group gap="sm" wrap="nowrap" align="end">
      <Stack gap={2} style={{ flex: 1 }}>
        <Text size="sm">{label}</Text>
        <Slider
          min={0}
          max={10_000}
          step={100}
          value={sliding ?? value}
          onChange={setSliding}
          onChangeEnd={(end) => {
            setSliding(null);
            onChange(end);
          }}
        />
      </Stack>
      <TextInput
        aria-label={label}
        w={90}
        size="xs"
        value={String(value)}
        // Whole numbers become numbers; anything else is handed on as typed.
        onChange={(event) => {
          const text = event.currentTarget.value;
          onChange(/^\d+$/.test(text) ? Number(text) : (text as unknown as number));
        }}
      />
    </Group>
  );
}

function CanvasSizePanel() {
  const { T, canvasSize, setCanvasSize } = usePassingProps();
  const set = (change: Partial<CanvasSize>) => setCanvasSize((previous) => ({ ...previous, ...change }));
  return (
    <Stack gap="xs">
      <Text fw={600}>{T('app.creator.canvas.size')}</Text>
      <SizeRow label={T('app.creator.canvas.width')} value={canvasSize.width} onChange={(width) => set({ width })} />
      <SizeRow label={T('app.creator.canvas.height')} value={canvasSize.height} onChange={(height) => set({ height })} />
    </Stack>
  );
}

function EmojiTypeSelect() {
  const { T, emojiType, setEmojiType } = usePassingProps();
  return (
    <Select
      label={T('app.creator.emoji_type')}
      placeholder="Select Emoji Type"
      data={EMOJI_CHOICES}
      value={emojiType}
      comboboxProps={{ withinPortal: false }}
      onChange={(value) => value && setEmojiType(value)}
    />
  );
}

export function CreatorConfigButton() {
  const { T } = usePassingProps();
  const [opened, setOpened] = useState(false);
  return (
    <>
      <Tooltip label={T('app.creator.config_summary')}>
        <ActionIcon variant="subtle" aria-label="creator-config-button" onClick={() => setOpened(true)}>
          <CanvasIcon size={18} />
        </ActionIcon>
      </Tooltip>
      <Modal opened={opened} onClose={() => setOpened(false)} title={T('app.creator.config')}>
        <Stack>
          <CanvasSizePanel />
          <EmojiTypeSelect />
        </Stack>
      </Modal>
    </>
  );
}
