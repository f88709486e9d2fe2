// The version check and the installation of a tool, each carried out by the tool's own
// worker code as a tool task.

import { error_text } from '../../bridge';
import { pick_localized_text, toast, translate, type TaskRecord } from '../../state';
import { start_task } from '../../tasks';
import { update_tool, type ToolItem } from './tool_state';

const VERSION_FAILURE = 'Failed to get tool version: ';

function output_version(task: TaskRecord): string {
  const version = (task.result.output as { version?: unknown } | null)?.version;
  return version === undefined || version === null ? '' : String(version);
}

// Runs the tool's "get_version" as a task: a task that ends with an error status fails
// like one that throws.
function run_version_task(
  item: ToolItem,
  on_version: (version: string) => void,
  on_failed: (task: TaskRecord) => void,
  on_started?: () => void,
): Promise<void> {
  return start_task({
    task_type: 'tool',
    the_function: item,
    action_name: 'get_version',
    action_params: undefined,
    on_task_started: on_started,
    on_task_done: (task) => {
      if (task.result.status === 'error') on_failed(task);
      else on_version(output_version(task));
    },
    on_task_error: on_failed,
  });
}

// Resolves once the check's task has started; fails when it cannot start.
export async function check_tool_version(item: ToolItem): Promise<void> {
  if (item.available || item.checking || item.installing || (item.version !== null && item.version !== undefined)) return;
  update_tool(item, { checking: true });
  const failed = (task: TaskRecord) => update_tool(item, { error: `${VERSION_FAILURE}${task.result.message}`, checking: false });
  try {
    await run_version_task(
      item,
      (version) => update_tool(item, { version, checking: false }),
      failed,
      () => update_tool(item, { checking: true }),
    );
  } catch (error) {
    update_tool(item, { checking: false, error: `${VERSION_FAILURE}${error_text(error)}` });
    throw error;
  }
}

function install_failed(title: string, reason: string): void {
  toast.error(`${translate('Failed to install {0}.', [title])}${translate(reason)}`, { duration: 4_000 });
}

async function version_after_install(item: ToolItem, title: string): Promise<void> {
  const failed = (task: TaskRecord) => {
    install_failed(title, task.result.message);
    update_tool(item, { installing: false });
  };
  try {
    await run_version_task(
      item,
      (version) => {
        update_tool(item, { installing: false, version });
        toast.success(translate('app.tools.install-success', [title]), { duration: 3_000 });
      },
      failed,
    );
  } catch (error) {
    console.error('task error:', error_text(error));
    install_failed(title, error_text(error));
    update_tool(item, { installing: false });
  }
}

export async function install_tool(item: ToolItem): Promise<void> {
  if (item.installing || item.checking) return;
  const title = pick_localized_text(item.profile?.title as Parameters<typeof pick_localized_text>[0]);
  update_tool(item, { installing: true });
  const failed = (task: TaskRecord) => {
    update_tool(item, { installing: false });
    install_failed(title, task.result.message);
  };
  try {
    await start_task({
      task_type: 'tool',
      the_function: item,
      action_name: 'install',
      action_params: undefined,
      on_task_started: () => update_tool(item, { installing: true, installProgress: { value: 0, message: '' } }),
      on_task_progress: ({ value, message }) => update_tool(item, { installProgress: { value, message } }),
      on_task_done: (task) => {
        if (task.result.status === 'error') failed(task);
        else void version_after_install(item, title);
      },
      on_task_error: failed,
    });
  } catch (error) {
    console.error('install function error:', error_text(error));
    install_failed(title, error_text(error));
    update_tool(item, { installing: false });
  }
}
