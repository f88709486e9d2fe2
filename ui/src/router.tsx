// The routes. Each page's code loads on its first visit, with a spinner meanwhile.

import { lazy, Suspense, type ComponentType } from 'react';
import { createBrowserRouter } from 'react-router';

import { PageError, PageSpinner, RootLayout } from './pages/frame';

function lazy_page(load: () => Promise<{ default: ComponentType }>) {
  const Page = lazy(load);
  return (
    <Suspense fallback={<PageSpinner />}>
      <Page />
    </Suspense>
  );
}

export function create_router() {
  return createBrowserRouter([
    {
      path: '/',
      element: <RootLayout />,
      children: [
        {
          errorElement: <PageError />,
          children: [
            { index: true, element: lazy_page(() => import('./pages/home')) },
            { path: 'settings', element: lazy_page(() => import('./pages/settings')) },
            { path: 'tools', element: lazy_page(() => import('./pages/tools')) },
            { path: 'tasks', element: lazy_page(() => import('./pages/tasks')) },
            { path: 'creator', element: lazy_page(() => import('./pages/creator')) },
            { path: '*', element: lazy_page(() => import('./pages/not_found')) },
          ],
        },
      ],
    },
  ]);
}
