// What the home page listens to for the whole run: files dropped on the window and notices
// sent with "notify_user". Each listener is bound once, the first time the page is shown;
// they keep working while other pages are shown.

import { useEffect } from 'react';
import { useNavigate, type NavigateFunction } from 'react-router';

import { error_text, listen_shell_event, type NotifyUserPayload } from '../../bridge';
import { subscribe_app_event, toast, translate, usePassingProps, type SelectionChangeRequest } from '../../state';

type PathsChange = (change: SelectionChangeRequest) => Promise<void>;

function show_notice(payload: NotifyUserPayload | undefined): void {
  if (!payload || payload.scope === 'dependency') return;
  const { message, name, type } = payload.data ?? {};
  const text = translate(String(message ?? ''), [name], false);
  if (type === 'wait') toast.loading(text);
  else if (type === 'error') toast.error(text);
  else if (type === 'success') toast.success(text);
  else toast.show(text);
}

function bind_notify_user(): void {
  const bounds = window.app.event_bounds;
  if (bounds.notify_user) return;
  bounds.notify_user = true;
  listen_shell_event('notify_user', (event) => show_notice(event.payload)).catch((error: unknown) =>
    console.error('listen notify_user error:', error_text(error)),
  );
}

// `navigate` comes from the router itself, so it stays valid after the home page is left.
function bind_file_drop(on_paths_change: PathsChange, navigate: NavigateFunction): void {
  const bounds = window.app.event_bounds;
  if (bounds.file_drop) return;
  bounds.file_drop = true;
  listen_shell_event('drag-drop', (event) => {
    const dropped = event.payload?.paths;
    const paths = Array.isArray(dropped) ? dropped.filter((path): path is string => typeof path === 'string') : [];
    if (paths.length === 0) return;
    void on_paths_change({ action: 'append', paths });
    if (window.location.pathname !== '/') void navigate('/');
  }).catch((error: unknown) => console.error('listen drag-drop error:', error_text(error)));
}

// A language list that failed to load is reported whenever the home page is shown, and when
// the failure arrives while it is shown.
function report_language_error(): void {
  const error = window.app.languages.error;
  if (error) toast.error(error);
}

export function useHomeEvents(): void {
  const { on_paths_change } = usePassingProps();
  const navigate = useNavigate();
  useEffect(() => {
    report_language_error();
    bind_notify_user();
    bind_file_drop(on_paths_change, navigate);
    return subscribe_app_event('languages', report_language_error);
  }, [on_paths_change, navigate]);
}
