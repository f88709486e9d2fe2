// One tool: installed or not, its version, what is running for it, and its summary or error.

import { Anchor, Button, Group, Loader, RingProgress, Text } from '@mantine/core';
import { useEffect, useReducer } from 'react';

import { error_text } from '../../bridge';
import type { LocalizedText } from '../../lib';
import { open_link, pick_localized_text, usePassingProps } from '../../state';
import { EmptyCircleIcon, ExternalLinkIcon, InstalledIcon } from './icons';
import { ManualNotice } from './manual_notice';
import { attach_tool_updater, settle_availability, tool_item, update_tool, type ToolItem } from './tool_state';
import { check_tool_version, install_tool } from './tool_tasks';

// Each tool is checked once per run of the program, when its row is first shown.
function first_check(item: ToolItem): void {
  if (item.checking || item.installing || item.checked) return;
  check_tool_version(item).then(
    () => update_tool(item, { checked: true }),
    (error: unknown) => console.error('Failed to get tool version:', error_text(error)),
  );
}

function InstallState({ item }: { item: ToolItem }) {
  const { T } = usePassingProps();
  const progress = item.installProgress;
  if (!progress) {
    return (
      <Group gap={6}>
        <Loader size={14} aria-label="install-progress" />
        <Text size="sm">{T('app.tools.auto-installing')}</Text>
      </Group>
    );
  }
  const value = typeof progress.value === 'number' ? progress.value : 0;
  return (
    <Group gap={6}>
      {value > 0 ? (
        <RingProgress size={24} thickness={3} sections={[{ value, color: 'blue' }]} aria-label="install-progress" data-value={value} />
      ) : (
        <Loader size={14} aria-label="install-progress" />
      )}
      <Text size="sm">{T(progress.message || 'app.tools.auto-installing')}</Text>
    </Group>
  );
}

export function ToolRow({ name }: { name: string }) {
  const { T } = usePassingProps();
  const [, redraw] = useReducer((count: number) => count + 1, 0);
  const item = tool_item(name);
  if (item) attach_tool_updater(item, redraw);

  useEffect(() => {
    if (item) first_check(item);
  }, [item]);
  useEffect(() => {
    if (item) settle_availability(item);
  }, [item, item?.version, item?.checking, item?.installing]);

  if (!item) return null;
  const website = typeof item.profile?.website === 'string' ? item.profile.website : '';
  const auto = item.installation?.auto !== false;
  const show_version = Boolean(item.version) && item.func_type === 'tool.exe';
  return (
    <div className="tool-row" data-testid={`tool-${name}`}>
      <Group gap={8} wrap="nowrap">
        <span aria-label={item.available === true ? 'installed' : 'not-installed'} style={{ opacity: item.available === true ? 1 : 0.5 }}>
          {item.available === true ? <InstalledIcon size={18} /> : <EmptyCircleIcon size={18} />}
        </span>
        <Text fw={700}>{pick_localized_text(item.profile?.title as LocalizedText)}</Text>
        {show_version && (
          <Text size="sm" opacity={0.5} data-testid="tool-version">
            v{item.version}
          </Text>
        )}
        {item.available === false && auto && !item.installing && (
          <Button size="compact-xs" radius="xl" aria-label={`install-button-${name}`} onClick={() => void install_tool(item)}>
            {T('app.tools.install')}
          </Button>
        )}
        {item.available === false && !auto && <ManualNotice manual={item.installation?.manual} />}
        {item.checking && (
          <Group gap={6}>
            <Loader size={14} aria-label="checking" />
            <Text size="sm">{T('app.tools.checking')}</Text>
          </Group>
        )}
        {item.installing && <InstallState item={item} />}
        <div style={{ flex: 1 }} />
        {website && (
          <Anchor size="xs" component="button" type="button" onClick={() => open_link(website)}>
            {T('app.tools.website')} <ExternalLinkIcon size={12} />
          </Anchor>
        )}
      </Group>
      {item.error && item.available !== false ? (
        <Text size="sm" c="red" data-testid="tool-error">
          {T(item.error, [], false)}
        </Text>
      ) : (
        <Text size="sm" opacity={0.5}>
          {pick_localized_text(item.profile?.summary as LocalizedText)}
        </Text>
      )}
    </div>
  );
}
