import { ActionIcon, Code, CopyButton, Group, Tooltip } from '@mantine/core';

import { CheckIcon } from '../frame';

// A short text with a copy button, shown without a prompt sign.
export function CopyableText({ text }: { text: string }) {
  return (
    <Group gap={4} wrap="nowrap" className="copyable-text">
      <Code className="select-text">{text}</Code>
      <CopyButton value={text}>
        {({ copied, copy }) => (
          <Tooltip label={copied ? '✓' : text} withArrow>
            <ActionIcon size="xs" variant="subtle" aria-label="copy" onClick={copy}>
              <CheckIcon size={12} />
            </ActionIcon>
          </Tooltip>
        )}
      </CopyButton>
    </Group>
  );
}
