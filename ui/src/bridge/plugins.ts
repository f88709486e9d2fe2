// The shell's plug-in commands that the interface calls directly.

import type { PluginCommand } from './commands';
import { shell_invoke, shell_listen, type ShellEvent, type Unlisten } from './shell';

function call_plugin(command: PluginCommand, args?: object): Promise<unknown> {
  return shell_invoke(command, args);
}

export interface DialogFilter {
  name: string;
  extensions: string[];
}

export interface OpenDialogOptions {
  directory?: boolean;
  multiple?: boolean;
  filters?: DialogFilter[];
  defaultPath?: string;
  title?: string;
}

export interface SaveDialogOptions {
  filters?: DialogFilter[];
  defaultPath?: string;
  title?: string;
}

// null when the user cancels; a list when several picks were allowed.
export async function open_dialog(options: OpenDialogOptions): Promise<string | string[] | null> {
  return (await call_plugin('plugin:dialog|open', { options: Object.freeze({ ...options }) })) as
    | string
    | string[]
    | null;
}

export async function save_dialog(options: SaveDialogOptions): Promise<string | null> {
  return (await call_plugin('plugin:dialog|save', { options: Object.freeze({ ...options }) })) as string | null;
}

export async function app_version(): Promise<string> {
  return String(await call_plugin('plugin:app|version'));
}

export interface AppUpdate {
  version: string;
  date?: string | null;
  body?: unknown;
  currentVersion?: string;
}

// null when no newer version is offered.
export async function check_for_app_update(): Promise<AppUpdate | null> {
  return (await call_plugin('plugin:updater|check', {})) as AppUpdate | null;
}

// The program replaces itself with a fresh start; the promise normally never settles.
export function restart_app(): Promise<unknown> {
  return call_plugin('plugin:process|restart', {});
}

export interface DragDropPayload {
  paths: string[];
  position: { x: number; y: number };
}

export interface NotifyUserPayload {
  scope?: string;
  data?: { message?: string; name?: string; type?: string };
}

export interface ShellEvents {
  'drag-drop': DragDropPayload;
  notify_user: NotifyUserPayload;
}

export function listen_shell_event<Name extends keyof ShellEvents>(
  event: Name,
  handler: (event: ShellEvent<ShellEvents[Name]>) => void,
): Promise<Unlisten> {
  return shell_listen(event, handler);
}
