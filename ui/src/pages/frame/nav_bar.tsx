// The left navigation. The Tasks entry and its badge are worked out on every page change.

import { Button, Indicator, Stack } from '@mantine/core';
import type { ReactNode } from 'react';
import { useLocation, useNavigate } from 'react-router';

import { task_badge, type TaskBadge } from '../../lib';
import { usePassingProps } from '../../state';
import { BlankPageIcon, CheckIcon, ExclamationIcon, GearIcon, StackedFilesIcon, ToolboxIcon, WindowCardIcon } from './icons';

interface NavEntry {
  path: string;
  label_key: string;
  icon: ReactNode;
  badge?: TaskBadge;
}

function BadgeContent({ badge }: { badge: TaskBadge }) {
  if (badge === 'failed') return <ExclamationIcon size={10} />;
  if (badge === 'succeeded') return <CheckIcon size={10} />;
  return null;
}

function NavButton({ entry, current }: { entry: NavEntry; current: boolean }) {
  const { T } = usePassingProps();
  const navigate = useNavigate();
  const button = (
    <Button
      fullWidth
      size="lg"
      radius={0}
      justify="flex-start"
      variant={current ? 'light' : 'subtle'}
      className={current ? 'nav-entry nav-entry-current' : 'nav-entry'}
      leftSection={entry.icon}
      aria-current={current ? 'page' : undefined}
      data-path={entry.path}
      onClick={() => navigate(entry.path)}
    >
      {T(entry.label_key)}
    </Button>
  );
  if (!entry.badge) return button;
  return (
    <Indicator
      color="var(--clr-success)"
      position="top-end"
      size={14}
      offset={8}
      disabled={entry.badge === 'hidden'}
      label={<BadgeContent badge={entry.badge} />}
      data-badge={entry.badge}
      className="nav-tasks-badge"
    >
      {button}
    </Indicator>
  );
}

export function NavBar() {
  const { showCreatorPage } = usePassingProps();
  const { pathname } = useLocation();
  const tasks = window.fileTaskManager.tasks;

  const upper: NavEntry[] = [{ path: '/', label_key: 'app.home.title', icon: <StackedFilesIcon /> }];
  if (showCreatorPage) upper.push({ path: '/creator', label_key: 'app.creator.title', icon: <BlankPageIcon /> });
  if (Object.keys(tasks).length > 0) {
    upper.push({ path: '/tasks', label_key: 'app.tasks.title', icon: <WindowCardIcon />, badge: task_badge(tasks, pathname) });
  }
  const lower: NavEntry[] = [
    { path: '/tools', label_key: 'app.tools.title', icon: <ToolboxIcon /> },
    { path: '/settings', label_key: 'app.settings.title', icon: <GearIcon /> },
  ];

  return (
    <Stack component="nav" gap={0} className="nav-bar" aria-label="navigation">
      {upper.map((entry) => (
        <NavButton key={entry.path} entry={entry} current={pathname === entry.path} />
      ))}
      <div className="nav-gap" />
      {lower.map((entry) => (
        <NavButton key={entry.path} entry={entry} current={pathname === entry.path} />
      ))}
    </Stack>
  );
}
