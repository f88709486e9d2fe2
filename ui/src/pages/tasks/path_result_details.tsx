// The counters and the table of a task's path results.

import { ActionIcon, Anchor, Group, Table, Text, Tooltip } from '@mantine/core';
import type { ReactNode } from 'react';

import { count_path_results } from '../../lib';
import { locate_paths, usePassingProps, type TaskResult } from '../../state';
import type { PathResult } from '../../tasks';
import { CheckIcon, ErrorIcon, IgnoredIcon, ListIcon, LocateIcon } from './icons';

const COLUMNS = ['serial', 'status', 'source', 'target', 'message'].map((name) => `app.result.detail.file.${name}`);

function Counter({ value, tip, icon }: { value: number; tip: string; icon: ReactNode }) {
  if (value <= 0) return null;
  return (
    <Tooltip label={tip}>
      <Group gap={4} aria-label={tip}>
        {icon}
        <span>{value}</span>
      </Group>
    </Tooltip>
  );
}

function StatusIcon({ status, dry_run }: { status: string; dry_run: boolean }) {
  if (status === 'ok') return dry_run ? <span aria-label="ok">✓</span> : <span aria-label="ok"><CheckIcon size={16} /></span>;
  if (status === 'ignored') return <span aria-label="ignored"><IgnoredIcon size={16} /></span>;
  return <span aria-label={status}><ErrorIcon size={16} /></span>;
}

function text_list(value: unknown): string[] {
  return Array.isArray(value) ? value.map((item) => String(item)) : [];
}

export function PathResultDetails({ taskResult }: { taskResult: TaskResult }) {
  const { T } = usePassingProps();
  const path_results = (Array.isArray(taskResult.path_results) ? taskResult.path_results : []) as PathResult[];
  const counts = count_path_results(path_results);
  const dry_run = taskResult.dry_run === true;
  return (
    <>
      <Group justify="center" gap="md" c="dimmed" mb="sm" data-testid="path-result-counters">
        <Counter value={counts.all} tip={T('app.result.detail.counter.path')} icon={<ListIcon size={16} />} />
        <Counter value={counts.ok} tip={T('app.result.detail.counter.ok')} icon={<CheckIcon size={16} />} />
        <Counter value={counts.error} tip={T('app.result.detail.counter.failed')} icon={<ErrorIcon size={16} />} />
        <Counter value={counts.ignored} tip={T('app.result.detail.counter.ignored')} icon={<IgnoredIcon size={16} />} />
      </Group>
      <Table aria-label="File Details" className="task-result-table">
        <Table.Thead>
          <Table.Tr>
            {COLUMNS.map((key) => (
              <Table.Th key={key}>{T(key)}</Table.Th>
            ))}
          </Table.Tr>
        </Table.Thead>
        <Table.Tbody>
          {path_results.map((item, index) => {
            const status = String(item?.status ?? '').toLowerCase();
            const source = item?.rel_src_path || item?.src_path || '';
            const targets = text_list(item?.rel_dest_paths ?? item?.dest_paths);
            return (
              <Table.Tr key={index} className={status === 'error' ? 'text-error' : undefined}>
                <Table.Td c="dimmed">{index + 1}</Table.Td>
                <Table.Td>
                  <StatusIcon status={status} dry_run={dry_run} />
                </Table.Td>
                <Table.Td>
                  {source && (
                    <Anchor component="button" type="button" inherit onClick={() => void locate_paths([source])}>
                      {source}
                    </Anchor>
                  )}
                </Table.Td>
                <Table.Td>
                  {targets.map((target) => (
                    <Group key={target} gap={4} wrap="nowrap">
                      <span>{target}</span>
                      <ActionIcon size="xs" radius="xl" variant="light" aria-label={`locate ${target}`} onClick={() => void locate_paths([target])}>
                        <LocateIcon size={12} />
                      </ActionIcon>
                    </Group>
                  ))}
                </Table.Td>
                <Table.Td>{item?.message ? <Text inherit>{T(String(item.message))}</Text> : null}</Table.Td>
              </Table.Tr>
            );
          })}
        </Table.Tbody>
      </Table>
    </>
  );
}
