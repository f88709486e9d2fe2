// The frame every page renders itself in: navigation, divider, main area, version notice.

import { Divider } from '@mantine/core';
import type { ReactNode } from 'react';

import { NavBar } from './nav_bar';
import { NewVersionNotice } from './new_version_notice';

export function MainLayout({ children }: { children?: ReactNode }) {
  return (
    <div className="main-layout">
      <NavBar />
      <Divider orientation="vertical" />
      <main className="main-area scrollbar-hide">{children}</main>
      <NewVersionNotice />
    </div>
  );
}
