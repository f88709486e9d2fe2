// One task of the list: title and start time, live progress while it runs, then its error,
// its first output path, the unread dot and the button that opens its result.

import { ActionIcon, Loader, RingProgress, Text } from '@mantine/core';
import { useReducer } from 'react';

import { function_title, locate_paths, usePassingProps, type TaskRecord } from '../../state';
import { attach_row_updaters, definition_of, display_status_of, has_ended, path_results_of, progress_of } from './task_fields';
import { AlertCircleIcon, CheckCircleIcon } from './icons';

// Puts the record's updaters on it, so the starter's callbacks redraw this row.
function useLiveRecord(task: TaskRecord): void {
  const [, redraw] = useReducer((count: number) => count + 1, 0);
  attach_row_updaters(task, redraw);
}

function Progress({ task }: { task: TaskRecord }) {
  const { T } = usePassingProps();
  const { value, message } = progress_of(task);
  return (
    <>
      {typeof value === 'number' ? (
        <RingProgress size={22} thickness={4} roundCaps sections={[{ value, color: 'green' }]} aria-label="task-progress" />
      ) : (
        <Loader size={16} color="green" aria-label="task-progress" />
      )}
      {message && <Text size="sm">{T(message)}</Text>}
    </>
  );
}

export function TaskRow({ task }: { task: TaskRecord }) {
  const { setSelectedTaskId, setShowTaskResult } = usePassingProps();
  useLiveRecord(task);
  const ended = has_ended(task);
  const display = display_status_of(task);
  const first_dest = path_results_of(task)[0]?.rel_dest_paths?.[0];
  const open_result = () => {
    setSelectedTaskId(task.task_id);
    setShowTaskResult(true);
  };
  return (
    <div className="task-row" data-testid="task-row" data-task-id={task.task_id}>
      <Text fw={500}>{function_title(definition_of(task))}</Text>
      <Text size="xs" c="dimmed">
        ({String(task.start_time ?? '')})
      </Text>
      {task.status.running && <Progress task={task} />}
      {ended && display?.errorMessage && (
        <Text size="sm" c="red" truncate="end" className="task-row-error">
          {display.errorMessage}
        </Text>
      )}
      {first_dest && (
        <Text size="sm" truncate="end" className="task-row-dest" onClick={() => void locate_paths([first_dest])}>
          {first_dest}
        </Text>
      )}
      <div style={{ flex: 1 }} />
      {ended && !task.status.result_read && <span className="task-unread-dot" aria-label="unread" />}
      {ended && (
        <ActionIcon
          variant="subtle"
          color={display?.isError ? 'red' : 'green'}
          aria-label="task-result-button"
          onClick={open_result}
        >
          {display?.isError ? <AlertCircleIcon /> : <CheckCircleIcon />}
        </ActionIcon>
      )}
    </div>
  );
}
