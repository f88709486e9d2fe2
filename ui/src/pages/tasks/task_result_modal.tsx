// The result of the selected task: the check mark on its first showing, then its outputs
// and path results in tabs, or its error.

import { Modal, Tabs, Text, Textarea } from '@mantine/core';

import { has_keys } from '../../lib';
import { function_title, usePassingProps, type TaskRecord } from '../../state';
import { CountFilesOutput } from './count_files_output';
import { CheckCircleIcon } from './icons';
import { PathResultDetails } from './path_result_details';
import { definition_of, display_status_of, mark_result_read, path_results_of } from './task_fields';

function TaskError({ message }: { message: string }) {
  const { T } = usePassingProps();
  return (
    <div className="task-error-block text-error" style={{ textAlign: 'center' }}>
      <Text inherit>{T('app.result.task_error')}</Text>
      {message.includes('\n') ? (
        <Textarea
          readOnly
          value={message}
          styles={{ input: { height: '10rem' } }}
          aria-label="task-error-message"
          onDoubleClick={(event) => event.currentTarget.select()}
        />
      ) : (
        <Text inherit>{message}</Text>
      )}
    </div>
  );
}

function ResultBody({ task, first_showing }: { task: TaskRecord; first_showing: boolean }) {
  const { T } = usePassingProps();
  const display = display_status_of(task);
  const output = task.result.output;
  const with_output = has_keys(output);
  const with_details = path_results_of(task).length > 0;
  return (
    <>
      {display?.isOk && first_showing && (
        <div id="done-icon" style={{ width: 68, height: 68 }}>
          <CheckCircleIcon size={68} />
        </div>
      )}
      {with_output || with_details ? (
        <Tabs variant="pills" defaultValue={with_output ? 'outputs' : 'details'}>
          <Tabs.List justify="center" mb="sm">
            {with_output && <Tabs.Tab value="outputs">{T('app.result.outputs')}</Tabs.Tab>}
            {with_details && <Tabs.Tab value="details">{T('app.result.details')}</Tabs.Tab>}
          </Tabs.List>
          {with_output && (
            <Tabs.Panel value="outputs">
              {definition_of(task)?.name === 'file.count.files' && <CountFilesOutput output={output} />}
            </Tabs.Panel>
          )}
          {with_details && (
            <Tabs.Panel value="details">
              <PathResultDetails taskResult={task.result} />
            </Tabs.Panel>
          )}
        </Tabs>
      ) : (
        display?.isError && <TaskError message={display.errorMessage} />
      )}
    </>
  );
}

export function TaskResultModal() {
  const { selectedTaskId, showTaskResult, setShowTaskResult } = usePassingProps();
  const task = selectedTaskId ? window.fileTaskManager.tasks[selectedTaskId] : undefined;
  if (!task || !task.result) return null;
  // Every drawing marks the result read; the check mark greets only the first one.
  const first_showing = mark_result_read(task) <= 1;
  return (
    <Modal
      size="xl"
      opened={showTaskResult}
      onClose={() => setShowTaskResult(false)}
      overlayProps={{ blur: 3 }}
      scrollAreaComponent={undefined}
      title={
        <Text c="dimmed">
          {function_title(definition_of(task))} ({String(task.start_time ?? '')})
        </Text>
      }
    >
      <ResultBody task={task} first_showing={first_showing} />
    </Modal>
  );
}
