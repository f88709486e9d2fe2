import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { start_session, type Session } from './support/browser';
import { HOME_ENGLISH } from './support/home_fixtures';
import { result } from './support/stand_in_shell';
import { ended_task, open_with_workers, submit_function } from './support/task_fixtures';

let session: Session;
beforeAll(async () => {
  session = await start_session();
});
afterAll(async () => {
  await session?.close();
});

const TASKS_ENGLISH = {
  ...HOME_ENGLISH,
  app: {
    ...HOME_ENGLISH.app,
    tasks: { title: 'Tasks', description: 'Tasks of this session' },
    result: {
      outputs: 'Outputs',
      details: 'Details',
      task_error: 'The task failed',
      detail: {
        file: { serial: 'No.', status: 'Status', source: 'Source', target: 'Target', message: 'Message' },
        counter: { path: 'Paths', ok: 'Done', failed: 'Failed', ignored: 'Skipped' },
      },
    },
  },
};

const TEXTS = { 'action:i18n.load.translation': result(TASKS_ENGLISH) };

function dialog(page: Page) {
  return page.getByRole('dialog');
}

// A task that ends while the tasks page is shown opens its result by itself; this closes it.
async function close_result(page: Page): Promise<void> {
  await dialog(page).waitFor();
  await page.keyboard.press('Escape');
  await dialog(page).waitFor({ state: 'detached' });
}

function rows(page: Page) {
  return page.getByTestId('task-row');
}

describe('the task list', () => {
  it('lists three tasks newest first', async () => {
    const fine = 'async function main() {}';
    const { page } = await open_with_workers(session, { 'file.one': fine, 'file.two': fine, 'file.three': fine }, { answers: TEXTS });
    for (const name of ['file.one', 'file.two', 'file.three']) {
      await submit_function(page, name);
      await ended_task(page, name);
      await close_result(page);
    }
    await page.getByText('Tasks of this session').waitFor();
    const titles = await rows(page).evaluateAll((found) => found.map((row) => row.firstElementChild?.textContent));
    expect(titles).toEqual(['three title', 'two title', 'one title']);
    await page.context().close();
  });

  it('shows a running task with its progress and no result, then the unread dot and the result button', async () => {
    const worker = `
      async function main({ task }) {
        await task.methods.progress(50, 'Halfway');
        await task.methods.invoke('path.exists', { path: '/held' });
      }`;
    const { page } = await open_with_workers(session, { 'file.slow': worker }, {
      answers: { ...TEXTS, 'command:path.exists': { hold: 'exists' } },
    });
    await submit_function(page, 'file.slow');
    const row = rows(page).first();
    await row.getByText('Halfway').waitFor();
    expect(await row.getByLabel('task-progress').count()).toBe(1);
    expect(await row.getByRole('button', { name: 'task-result-button' }).count()).toBe(0);
    expect(await row.getByLabel('unread').count()).toBe(0);
    await page.evaluate(() =>
      (window as unknown as { __stand_in__: { release: (name: string, answer: unknown) => number } }).__stand_in__.release('exists', {
        ok: JSON.stringify({ status: 'ok', message: '', output_paths: [], content: true }),
      }),
    );
    await close_result(page);
    await row.getByRole('button', { name: 'task-result-button' }).waitFor();
    // The result was drawn when it opened by itself, so it is read.
    expect(await row.getByLabel('unread').count()).toBe(0);
    expect(await row.getByText('Halfway').count()).toBe(0);
    await page.context().close();
  });

  it('keeps the dot of a result that ended on another page until it is opened', async () => {
    const { page } = await open_with_workers(session, { 'file.fine': 'async function main() {}' }, { answers: TEXTS });
    await page.evaluate(() => {
      // Stays on the home page: the form's submit would otherwise land on the tasks page.
      history.pushState = () => undefined;
    });
    await submit_function(page, 'file.fine');
    await ended_task(page, 'file.fine');
    await page.getByRole('navigation').getByRole('button', { name: 'Tasks' }).click();
    await page.getByText('Tasks of this session').waitFor();
    const row = rows(page).first();
    await row.getByLabel('unread').waitFor();
    await row.getByRole('button', { name: 'task-result-button' }).click();
    await dialog(page).waitFor();
    await close_result_open(page);
    expect(await row.getByLabel('unread').count()).toBe(0);
    await page.context().close();
  });
});

async function close_result_open(page: Page): Promise<void> {
  await page.keyboard.press('Escape');
  await dialog(page).waitFor({ state: 'detached' });
}

describe('the result modal', () => {
  it('shows only the check mark for a quiet success, and an empty body the second time', async () => {
    const { page } = await open_with_workers(session, { 'file.quiet': 'async function main() {}' }, { answers: TEXTS });
    await submit_function(page, 'file.quiet');
    await dialog(page).locator('#done-icon').waitFor();
    expect(await dialog(page).getByRole('tab').count()).toBe(0);
    await close_result_open(page);
    await rows(page).first().getByRole('button', { name: 'task-result-button' }).click();
    await dialog(page).waitFor();
    expect(await dialog(page).locator('#done-icon').count()).toBe(0);
    expect(await dialog(page).getByText('The task failed').count()).toBe(0);
    await page.context().close();
  });

  it('shows a two-line error in a read-only text area', async () => {
    const { page } = await open_with_workers(session, { 'file.fails': 'async function main() { throw new Error("first line\\nsecond line"); }' }, { answers: TEXTS });
    await submit_function(page, 'file.fails');
    await dialog(page).getByText('The task failed').waitFor();
    const area = dialog(page).getByRole('textbox', { name: 'task-error-message' });
    expect(await area.inputValue()).toBe('main failed: Error: first line\nsecond line');
    expect(await area.getAttribute('readonly')).not.toBeNull();
    expect(await dialog(page).locator('#done-icon').count()).toBe(0);
    // The row shows the message too, on one line.
    await close_result_open(page);
    expect(await rows(page).first().locator('.task-row-error').textContent()).toBe('main failed: Error: first line\nsecond line');
    await page.context().close();
  });

  it('gives an output without path results only the outputs tab, empty for other functions', async () => {
    const { page } = await open_with_workers(session, { 'file.output': 'async function main({ task }) { task.result.output = { any: 1 }; }' }, { answers: TEXTS });
    await submit_function(page, 'file.output');
    await dialog(page).getByRole('tab', { name: 'Outputs' }).waitFor();
    expect(await dialog(page).getByRole('tab').count()).toBe(1);
    expect(await dialog(page).getByRole('table').count()).toBe(0);
    await page.context().close();
  });

  it('lists path results with counters, and marks dry-run successes with a plain check', async () => {
    const worker = `
      async function main({ task }) {
        task.result.dry_run = true;
        task.result.path_results.push(
          { status: 'ok', src_path: '/home/u/a.png', dest_paths: ['/home/u/out/a.webp'], output: null, message: '' },
          { status: 'error', src_path: '/home/u/b.png', dest_paths: [], output: null, message: 'Broken file' },
          { status: 'ignored', src_path: '/home/u/c.png', dest_paths: [], output: null, message: 'Skipped here' },
        );
      }`;
    const { page } = await open_with_workers(session, { 'file.convert': worker }, {
      answers: { ...TEXTS, 'action:path.relative.with_home_dir': { error: 'no home' } },
    });
    await submit_function(page, 'file.convert');
    const table = dialog(page).getByRole('table', { name: 'File Details' });
    await table.waitFor();
    expect(await dialog(page).getByRole('tab').allTextContents()).toEqual(['Details']);
    const cells = await table.locator('tbody tr').evaluateAll((found) =>
      found.map((row) => [...row.querySelectorAll('td')].map((cell) => cell.textContent)),
    );
    expect(cells).toEqual([
      ['1', '✓', '/home/u/a.png', '/home/u/out/a.webp', ''],
      ['2', '', '/home/u/b.png', '', 'Broken file'],
      ['3', '', '/home/u/c.png', '', 'Skipped here'],
    ]);
    expect(await table.locator('tbody tr.text-error').count()).toBe(1);
    const counters = dialog(page).getByTestId('path-result-counters');
    expect(await counters.textContent()).toBe('3111');
    await page.context().close();
  });

  it('shows the counting function\'s totals, one row per counted path and none for "total"', async () => {
    const output = {
      '~/pics': { dir_quantity: 1, file_quantity: 2, file_size_sum: 2048 },
      '~/docs': { dir_quantity: 0, file_quantity: 1, file_size_sum: 10 },
      total: {
        dir_quantity: 1,
        file_quantity: 3,
        file_type_quantity: 2,
        file_size_sum: 2058,
        file_size_of_types: { png: 2048, txt: 10 },
        file_quantity_of_types: { png: 2, txt: 1 },
      },
    };
    const { page } = await open_with_workers(session, { 'file.count.files': `async function main({ task }) { task.result.output = ${JSON.stringify(output)}; }` }, { answers: TEXTS });
    await submit_function(page, 'file.count.files');
    const totals = dialog(page).getByRole('table', { name: 'Count Files - Total' });
    await totals.waitFor();
    const text_of = (name: string) =>
      dialog(page)
        .getByRole('table', { name })
        .locator('tbody tr')
        .evaluateAll((found) => found.map((row) => [...row.querySelectorAll('td')].map((cell) => cell.textContent)));
    expect((await text_of('Count Files - Total')).map((row) => row[1])).toEqual(['1', '3', '2', '2.1 KB (2058 bytes)']);
    expect(await text_of('Count Files - Paths')).toEqual([
      ['~/pics', '1', '2', '2 KB'],
      ['~/docs', '0', '1', '10 B'],
    ]);
    expect(await text_of('Count Files File Types')).toEqual([
      ['png', '2', '2 KB'],
      ['txt', '1', '10 B'],
    ]);
    await page.context().close();
  });
});
