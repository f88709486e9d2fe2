// The routes. Each page's code loads on its first visit; the spinner shows meanwhile, and
// until the router has the first page ready.

import { MantineProvider } from '@mantine/core';
import type { ComponentType } from 'react';
import { createBrowserRouter } from 'react-router';

import { PageError, PageSpinner, RootLayout, theme } from './pages/frame';

function page(load: () => Promise<{ default: ComponentType }>) {
  return async () => ({ Component: (await load()).default });
}

const STARTING_SPINNER = (
  <MantineProvider theme={theme} defaultColorScheme="dark" forceColorScheme="dark">
    <PageSpinner />
  </MantineProvider>
);

export function create_router() {
  return createBrowserRouter([
    {
      path: '/',
      element: <RootLayout />,
      hydrateFallbackElement: STARTING_SPINNER,
      children: [
        {
          errorElement: <PageError />,
          children: [
            { index: true, lazy: page(() => import('./pages/home')) },
            { path: 'settings', lazy: page(() => import('./pages/settings')) },
            { path: 'tools', lazy: page(() => import('./pages/tools')) },
            { path: 'tasks', lazy: page(() => import('./pages/tasks')) },
            { path: 'creator', lazy: page(() => import('./pages/creator')) },
            { path: '*', lazy: page(() => import('./pages/not_found')) },
          ],
        },
      ],
    },
  ]);
}
