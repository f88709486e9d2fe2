// Toast notices for the whole window; the container sits in the root layout.

import { notifications } from '@mantine/notifications';
import { createElement, Fragment, type ReactNode } from 'react';

export interface ToastOptions {
  icon?: ReactNode;
  // Milliseconds on screen; loading toasts stay until dismissed or updated.
  duration?: number;
  id?: string;
  // A control shown after the text (a button, say).
  action?: ReactNode;
}

type Kind = 'plain' | 'success' | 'error' | 'loading';

const DEFAULT_DURATION_MS = 4_000;

function show(kind: Kind, message: string, options: ToastOptions = {}): string {
  return notifications.show({
    id: options.id,
    // Messages are rendered as text, never parsed.
    message: options.action ? createElement(Fragment, null, String(message), options.action) : String(message),
    icon: options.icon,
    loading: kind === 'loading',
    autoClose: kind === 'loading' ? false : (options.duration ?? DEFAULT_DURATION_MS),
    withCloseButton: false,
    withBorder: false,
    className: `app-toast app-toast-${kind}`,
  });
}

export const toast = {
  show: (message: string, options?: ToastOptions) => show('plain', message, options),
  success: (message: string, options?: ToastOptions) => show('success', message, options),
  error: (message: string, options?: ToastOptions) => show('error', message, options),
  loading: (message: string, options?: ToastOptions) => show('loading', message, options),
  dismiss: (id: string) => notifications.hide(id),
};
