// What the Tasks entry of the navigation shows for the file tasks.

export type TaskBadge = 'hidden' | 'running' | 'failed' | 'succeeded';

export interface BadgeTask {
  status?: { running?: boolean; result_read?: boolean };
  result?: { status?: string };
}

export function task_badge(tasks: Record<string, BadgeTask>, pathname: string): TaskBadge {
  if (pathname === '/tasks') return 'hidden';
  const records = Object.values(tasks);
  if (records.some((task) => task.status?.running)) return 'running';
  const unread = records.filter((task) => !task.status?.running && task.status?.result_read === false);
  if (unread.some((task) => task.result?.status === 'error')) return 'failed';
  if (unread.some((task) => task.result?.status === 'ok')) return 'succeeded';
  return 'hidden';
}
