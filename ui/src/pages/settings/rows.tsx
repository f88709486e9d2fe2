// The building blocks of the settings page: sections of rows with an action at the right.

import { Group, Stack, Text } from '@mantine/core';
import type { ReactNode } from 'react';

export function Section({ title, id, children }: { title?: string; id?: string; children: ReactNode }) {
  return (
    <Stack gap="0.25rem" component="section" id={id} className="settings-section">
      {title !== undefined && <h2 className="settings-section-title">{title}</h2>}
      {children}
    </Stack>
  );
}

interface RowProps {
  title: ReactNode;
  summary?: ReactNode;
  detail?: ReactNode;
  action?: ReactNode;
  testId?: string;
}

export function Row({ title, summary, detail, action, testId }: RowProps) {
  return (
    <div className="settings-row" data-testid={testId}>
      <div className="settings-row-texts">
        <Text fw={700} className="settings-row-title">
          {title}
        </Text>
        {summary !== undefined && (
          <Text size="sm" opacity={0.5}>
            {summary}
          </Text>
        )}
        {detail !== undefined && (
          <Text size="sm" opacity={0.5} component="div" className="settings-row-detail">
            {detail}
          </Text>
        )}
      </div>
      <div className="settings-row-gap" />
      <Group gap="0.25rem" wrap="wrap" className="settings-row-action">
        {action}
      </Group>
    </div>
  );
}
