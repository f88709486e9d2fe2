// A tool's shared item in window.app.tools and the page's state on it. The item outlives
// the page, so a running check or installation reaches it while another page is shown.

import { tool_availability, type VersionBounds } from '../../lib';
import type { RunnableDefinition } from '../../tasks';

export interface ToolItem extends RunnableDefinition {
  func_type?: string;
  profile?: { title?: unknown; summary?: unknown; website?: unknown };
  installation?: { auto?: unknown; manual?: unknown };
  required_bin_version?: VersionBounds | null;
  available?: boolean | null;
  version?: string | null;
  checking?: boolean;
  installing?: boolean;
  checked?: boolean;
  installProgress?: { value?: number; message?: string };
  error?: string | null;
  update_tool_states?: (changes: Partial<ToolItem>) => void;
}

export interface ToolList {
  items: Record<string, ToolItem>;
  exe_names: string[];
  model_names: string[];
}

export function tool_list(): ToolList | null {
  const tools = window.app?.tools as Partial<ToolList> | null | undefined;
  if (!tools || typeof tools !== 'object') return null;
  const names = (value: unknown) => (Array.isArray(value) ? value.filter((name): name is string => typeof name === 'string') : []);
  const items = tools.items && typeof tools.items === 'object' ? tools.items : {};
  return { items, exe_names: names(tools.exe_names), model_names: names(tools.model_names) };
}

export function tool_item(name: string): ToolItem | undefined {
  const items = tool_list()?.items;
  return items && Object.hasOwn(items, name) ? items[name] : undefined;
}

// Copies the fields into the item and redraws its row when one is shown.
export function update_tool(item: ToolItem, changes: Partial<ToolItem>): void {
  if (item.update_tool_states) item.update_tool_states(changes);
  else Object.assign(item, changes);
}

// The row's updater, kept on the shared item.
export function attach_tool_updater(item: ToolItem, redraw: () => void): void {
  item.update_tool_states = (changes) => {
    Object.assign(item, changes);
    redraw();
  };
}

// Runs whenever the version changes while neither a check nor an installation runs.
export function settle_availability(item: ToolItem): void {
  if (item.checking || item.installing || item.version === null || item.version === undefined) return;
  const { available, error } = tool_availability(item.version, item.required_bin_version);
  const changes: Partial<ToolItem> = { available };
  if (error !== undefined) {
    changes.error = error;
    changes.checking = false;
  }
  if (item.available === changes.available && (error === undefined || item.error === error)) return;
  update_tool(item, changes);
}
