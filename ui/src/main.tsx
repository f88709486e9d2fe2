// The entry script: globals first, then the settings and texts are asked for, then the
// interface renders. Nothing waits for the back end before the first display.

import '@mantine/core/styles.css';
import '@mantine/notifications/styles.css';
import './styles/utility.css';
import './styles/main.css';

import { createRoot } from 'react-dom/client';
import { RouterProvider } from 'react-router';

import { create_router } from './router';
import { AppStateProvider, create_globals, load_settings_and_texts } from './state';

create_globals();
load_settings_and_texts();

const router = create_router();
const root = document.getElementById('root');
if (root) {
  createRoot(root).render(
    <AppStateProvider>
      <RouterProvider router={router} />
    </AppStateProvider>,
  );
}
