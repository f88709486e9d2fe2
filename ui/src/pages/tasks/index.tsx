// The tasks page: the file tasks of this run, newest first, and the result of the chosen one.

import { Text } from '@mantine/core';
import { useEffect } from 'react';

import { usePassingProps } from '../../state';
import { MainLayout } from '../frame';
import { TaskResultModal } from './task_result_modal';
import { TaskRow } from './task_row';
import './tasks.css';

export default function TasksPage() {
  const { T, selectedTaskId, setShowTaskResult } = usePassingProps();
  const tasks = Object.values(window.fileTaskManager.tasks).reverse();

  // A task that ended unread just before the page opened shows its result at once.
  useEffect(() => {
    const selected = selectedTaskId ? window.fileTaskManager.tasks[selectedTaskId] : undefined;
    if (selected && !selected.status.result_read) setShowTaskResult(true);
    // Only when the page is first shown.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, []);

  return (
    <MainLayout>
      <div className="tasks-page">
        <Text ta="center" c="dimmed" size="sm">
          {T('app.tasks.description')}
        </Text>
        {tasks.map((task) => (
          <TaskRow key={task.task_id} task={task} />
        ))}
        <div className="bottom-base-line" />
        <TaskResultModal />
      </div>
    </MainLayout>
  );
}
