// Worker code served to the task runner through "file.read", and the way a test starts a
// file task: the home page's form, submitted for one selected path.

import type { Page } from 'playwright-core';

import { open_page, type OpenedPage, type Session } from './browser';
import { definition, HOME, home_back_end, parse_answers, params_text, type FixtureDefinition } from './home_fixtures';
import { result, type Answer, type AnswerTable } from './stand_in_shell';

export const SELECTED = `${HOME}/pics/a.png`;
export const UTILS_FILE = '/data/functions/_utils/file.js';

// "file.read" answers for the worker files of these definitions, keyed by their params.
export function code_answers(codes: Record<string, string>, utils_code = ''): Answer {
  const by_params: Record<string, Answer> = {
    [params_text({ input_file: UTILS_FILE, format: 'text' })]: result(utils_code),
  };
  for (const [file, code] of Object.entries(codes)) by_params[params_text({ input_file: file, format: 'text' })] = result(code);
  return { by_params, otherwise: { error: 'No such file (os error 2)' } };
}

export interface WorkerPage extends OpenedPage {
  definitions: FixtureDefinition[];
}

// Opens the home page with one selected path, offering one definition per worker code.
export async function open_with_workers(
  session: Session,
  workers: Record<string, string>,
  { answers = {}, utils_code = '' }: { answers?: AnswerTable; utils_code?: string } = {},
): Promise<WorkerPage> {
  const definitions = Object.keys(workers).map((name) => definition(name));
  const codes = Object.fromEntries(definitions.map((item) => [item.worker_file as string, workers[item.name]]));
  const opened = await open_page(session, {
    answers: home_back_end({
      'action:path.parse_for_task': parse_answers([[SELECTED]], definitions),
      'plugin:dialog|open': { ok: [SELECTED] },
      'action:file.read': code_answers(codes, utils_code),
      'action:path.relative.with_home_dir': result([]),
      ...answers,
    }),
  });
  await opened.page.getByRole('button', { name: 'button-file-landing' }).click();
  return { ...opened, definitions };
}

// Submits the form of the named function from whatever page is shown.
export async function submit_function(page: Page, name: string): Promise<void> {
  if (new URL(page.url()).pathname !== '/') await page.getByRole('navigation').getByRole('button', { name: 'Home' }).click();
  const title = `${name.replace(/^file\./, '')} title`;
  await page.getByRole('toolbar', { name: 'BarZelths' }).getByRole('button', { name: title }).click();
  await page.locator('#file_function-form').waitFor();
  await page.getByRole('button', { name: 'Run' }).click();
  await page.locator('#file_function-form').waitFor({ state: 'detached' });
}

export interface SeenTask {
  task_id: string;
  function_name: string;
  running: boolean;
  result: Record<string, unknown>;
  counter: unknown;
  action: unknown;
  progress: unknown;
  ended: boolean;
}

export function tasks_of(page: Page): Promise<SeenTask[]> {
  return page.evaluate(() =>
    Object.values(window.fileTaskManager.tasks).map((task) => ({
      task_id: task.task_id,
      function_name: task.function_name,
      running: task.status.running,
      result: JSON.parse(JSON.stringify(task.result)),
      counter: JSON.parse(JSON.stringify(task.counter ?? null)),
      action: JSON.parse(JSON.stringify(task.action ?? null)),
      progress: JSON.parse(JSON.stringify(task.progress ?? null)),
      ended: task.result.displayStatus !== undefined,
    })),
  );
}

// Waits for the latest task of that function to end and answers it.
export async function ended_task(page: Page, name: string): Promise<SeenTask> {
  await page.waitForFunction(
    (wanted) => Object.values(window.fileTaskManager.tasks).some((task) => task.function_name === wanted && task.result.displayStatus),
    name,
  );
  const tasks = (await tasks_of(page)).filter((task) => task.function_name === name && task.ended);
  return tasks[tasks.length - 1];
}

export function worker_frames(page: Page): Promise<number> {
  return page.locator('#function-worker-container iframe').count();
}
