// The root route: component kit, the current page, scroll restoration, toasts, the history
// blocker and the hidden container the task runner mounts its worker frames into.

import { MantineProvider } from '@mantine/core';
import { Notifications } from '@mantine/notifications';
import { Outlet, ScrollRestoration, useNavigation } from 'react-router';

import { HistoryBlocker } from './history_blocker';
import { PageSpinner } from './page_spinner';
import { theme } from './theme';

export function RootLayout() {
  // A page whose code is still loading shows the spinner in its place.
  const loading_page = useNavigation().state === 'loading';
  return (
    <MantineProvider theme={theme} defaultColorScheme="dark" forceColorScheme="dark">
      {loading_page ? <PageSpinner /> : <Outlet />}
      <ScrollRestoration />
      <Notifications position="top-center" limit={5} className="app-toasts" />
      <HistoryBlocker />
      <div id="function-worker-container" className="hidden" hidden />
    </MantineProvider>
  );
}
