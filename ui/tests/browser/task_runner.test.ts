import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { start_session, type Session } from './support/browser';
import { HOME } from './support/home_fixtures';
import { json, result } from './support/stand_in_shell';
import { ended_task, open_with_workers, SELECTED, submit_function, tasks_of, worker_frames } from './support/task_fixtures';

let session: Session;
beforeAll(async () => {
  session = await start_session();
});
afterAll(async () => {
  await session?.close();
});

const FINE = 'async function main({ task }) { task.result.output = { ran: true }; }';

describe('starting a file task from the form', () => {
  it('starts the task with the submitted request and lands on the tasks page', async () => {
    const opened = await open_with_workers(session, { 'file.fine': FINE });
    const { page } = opened;
    await submit_function(page, 'file.fine');
    await page.waitForURL((url) => url.pathname === '/tasks');
    const task = await ended_task(page, 'file.fine');
    expect(task.action).toEqual({ name: 'main', parameters: { input_paths: [SELECTED], '@from_format': ['png', '/file'] } });
    expect(task.result).toMatchObject({ status: 'ok', output: { ran: true }, displayStatus: { isError: false, isOk: true, errorMessage: '' } });
    expect(task.running).toBe(false);
    const reads = (await opened.calls()).filter((call) => call.key === 'action:file.read').map((call) => JSON.parse(String(call.args.params)));
    expect(reads).toEqual([
      { input_file: '/data/functions/files/fine/worker.js', format: 'text' },
      { input_file: '/data/functions/_utils/file.js', format: 'text' },
    ]);
    // The frame is gone once the task has ended.
    await expect.poll(() => worker_frames(page)).toBe(0);
    await page.context().close();
  });

  it('gives two tasks started in the same millisecond different ids', async () => {
    const { page } = await open_with_workers(session, { 'file.fine': FINE });
    await page.evaluate(() => {
      Date.now = () => 1_800_000_000_000;
    });
    await submit_function(page, 'file.fine');
    await ended_task(page, 'file.fine');
    // The task ended on the tasks page, which opened its result.
    await page.getByRole('dialog').waitFor();
    await page.keyboard.press('Escape');
    await page.getByRole('dialog').waitFor({ state: 'detached' });
    await submit_function(page, 'file.fine');
    const ids = (await tasks_of(page)).map((task) => task.task_id);
    expect(ids).toHaveLength(2);
    expect(ids[0]).not.toBe(ids[1]);
    for (const id of ids) expect(id.startsWith('1800000000000')).toBe(true);
    await page.context().close();
  });

  it('lists a worker file that cannot be read as a failed task and starts no frame', async () => {
    const { page } = await open_with_workers(session, { 'file.fine': FINE }, { answers: { 'action:file.read': { error: 'No such file (os error 2)' } } });
    await submit_function(page, 'file.fine');
    await page.locator('.app-toast').filter({ hasText: 'Failed to start task: Failed to read worker code: No such file (os error 2)' }).waitFor();
    const [task] = await tasks_of(page);
    expect(task.result).toMatchObject({ status: 'error', message: 'Failed to read worker code: No such file (os error 2)' });
    expect(task.ended).toBe(true);
    expect(await worker_frames(page)).toBe(0);
    await page.context().close();
  });
});

describe('the worker contract', () => {
  it.each([
    ['a syntax error', 'async function main( {'],
    ['no main', 'async function start() {}'],
    ['a syntax error in the utility code', FINE, 'const = 1;'],
  ])('fails with %s after about a second of looking for main', async (_name, worker, utils = '') => {
    const { page } = await open_with_workers(session, { 'file.broken': worker }, { utils_code: utils });
    const started = await page.evaluate(() => performance.now());
    await submit_function(page, 'file.broken');
    const task = await ended_task(page, 'file.broken');
    const took = (await page.evaluate(() => performance.now())) - started;
    expect(task.result).toMatchObject({
      status: 'error',
      message: 'Handler function not found in worker code after max attempts',
      displayStatus: { isError: true, errorMessage: 'Handler function not found in worker code after max attempts' },
    });
    // 21 looks 50 ms apart: the failure cannot come sooner than the twenty waits.
    expect(took).toBeGreaterThanOrEqual(950);
    await page.context().close();
  });

  it('fails a main that rejects with the action name and the error text', async () => {
    const { page } = await open_with_workers(session, {
      'file.boom': 'async function main({ task }) { task.result.message = "mine"; throw new Error("boom"); }',
    });
    await submit_function(page, 'file.boom');
    const task = await ended_task(page, 'file.boom');
    expect(task.result).toMatchObject({
      status: 'error',
      message: 'main failed: Error: boom',
      displayStatus: { isError: true, isOk: false, errorMessage: 'main failed: Error: boom' },
    });
    await page.context().close();
  });

  it('shares the top-level scope of the utility and worker code and hands main the action, task and methods', async () => {
    const worker = `
      async function main({ action, task }) {
        task.result.output = {
          helper: helper_of_utils(),
          action_name: action.name,
          paths: action.parameters.input_paths,
          has_id: typeof task.task_id === 'string' && task.task_id.length > 13,
          methods: Object.keys(task.methods).sort(),
          matches: task.matches,
          lang: task.methods.get_language(),
          text: task.methods.translate('Failed to install {0}.', ['Tool']),
          flat: task.methods.translate('app.tasks.title'),
        };
      }`;
    const { page } = await open_with_workers(session, { 'file.contract': worker }, { utils_code: 'function helper_of_utils() { return "from utils"; }' });
    await submit_function(page, 'file.contract');
    const task = await ended_task(page, 'file.contract');
    expect(task.result.output).toEqual({
      helper: 'from utils',
      action_name: 'main',
      paths: [SELECTED],
      has_id: true,
      methods: ['get_language', 'invoke', 'progress', 'translate', 'walk_path'],
      matches: { extensions: ['png'], platforms: ['linux'], app: { min: '', max: '' } },
      lang: 'en',
      // A flat lookup: dotted keys are not walked.
      text: 'Failed to install Tool.',
      flat: 'app.tasks.title',
    });
    await page.context().close();
  });

  it('mirrors the worker result, counters and progress into the record while it runs', async () => {
    const worker = `
      async function main({ task }) {
        task.result.output = { step: 1 };
        task.counter.walk.path_total = 7;
        await task.methods.progress(40, 'Halfway');
        const answer = await task.methods.invoke('path.exists', { path: '/held' });
        task.result.output = { step: 2, answer: answer.content };
      }`;
    const { page } = await open_with_workers(session, { 'file.live': worker }, { answers: { 'command:path.exists': { hold: 'exists' } } });
    await submit_function(page, 'file.live');
    await expect.poll(async () => (await tasks_of(page))[0]?.result.output).toEqual({ step: 1 });
    const [running] = await tasks_of(page);
    expect(running.running).toBe(true);
    expect(running.counter).toEqual({ walk: { path_index: 0, path_total: 7 } });
    expect(running.progress).toEqual({ value: 40, message: 'Halfway' });
    await page.evaluate(() =>
      (window as unknown as { __stand_in__: { release: (name: string, answer: unknown) => number } }).__stand_in__.release('exists', {
        ok: JSON.stringify({ status: 'ok', message: '', output_paths: [], content: true }),
      }),
    );
    const task = await ended_task(page, 'file.live');
    expect(task.result.output).toEqual({ step: 2, answer: true });
    expect(task.running).toBe(false);
    await page.context().close();
  });

  it('walks folders through "path.read" and records a missing path', async () => {
    const dir = `${HOME}/walk`;
    const worker = `
      async function main({ action, task }) {
        const seen = [];
        await task.methods.walk_path(task.task_id, ['${dir}', '${HOME}/gone'], -1, async (path) => {
          seen.push(path);
          task.result.path_results.push({ status: 'ok', src_path: path, dest_paths: [], output: null, message: '' });
        });
        task.result.output = seen;
      }`;
    const info = (fields: object) => result({ is_exists: true, is_dir: false, is_file: false, sub_paths: [], ...fields });
    const params = (path: string) => JSON.stringify({ path, list_sub_paths: true });
    const opened = await open_with_workers(session, { 'file.walk': worker }, {
      answers: {
        'command:path.read': {
          by_params: {
            [params(dir)]: info({ is_dir: true, sub_paths: [`${dir}/a.txt`, `${dir}/b.txt`] }),
            [params(`${dir}/a.txt`)]: info({ is_file: true }),
            [params(`${dir}/b.txt`)]: info({ is_file: true }),
            [params(`${HOME}/gone`)]: info({ is_exists: false }),
          },
        },
        'action:path.relative.with_home_dir': {
          by_params: {
            [JSON.stringify({ input_paths: [`${HOME}/gone`] })]: result(['~/gone']),
          },
          otherwise: result(['~/walk/x']),
        },
      },
    });
    const { page } = opened;
    await submit_function(page, 'file.walk');
    const task = await ended_task(page, 'file.walk');
    expect(task.result.output).toEqual([`${dir}/a.txt`, `${dir}/b.txt`]);
    expect(task.counter).toEqual({ walk: { path_index: 4, path_total: 4 } });
    expect((task.result.counter as Record<string, number>).path_not_exist).toBe(1);
    expect(task.result.displayStatus).toEqual({ isError: false, isOk: true, errorMessage: '' });
    // The walk reads through the file-function gate.
    expect((await opened.keys()).filter((key) => key === 'command:path.read')).toHaveLength(4);
    await expect
      .poll(async () => ((await tasks_of(page))[0].result.path_results as { rel_src_path?: string }[]).map((item) => item.rel_src_path))
      .toEqual(['~/walk/x', '~/walk/x', '~/gone']);
    await page.context().close();
  });

  it('sends a file task\'s commands through the file-function gate, which refuses "shell." commands', async () => {
    const worker = `
      async function main({ task }) {
        try { await task.methods.invoke('shell.ls', { args: ['/'] }); task.result.output = 'ran'; }
        catch (error) { task.result.output = 'refused: ' + error; }
      }`;
    const opened = await open_with_workers(session, { 'file.shell': worker }, {
      answers: { 'command:shell.ls': { error: 'shell command is not allowed' }, 'action:shell.ls': json('ran through the action road') },
    });
    const { page } = opened;
    await submit_function(page, 'file.shell');
    const task = await ended_task(page, 'file.shell');
    expect(task.result.output).toBe('refused: shell command is not allowed');
    const keys = await opened.keys();
    expect(keys).toContain('command:shell.ls');
    expect(keys).not.toContain('action:shell.ls');
    await page.context().close();
  });
});

describe('the sandbox', () => {
  it('refuses the page, the shell, storage and the page origin to worker code, whose task still completes', async () => {
    const worker = `
      async function attempt(name, act) {
        try { const value = await act(); return name + ': reached ' + String(value); }
        catch (error) { return name + ': refused'; }
      }
      async function main({ task }) {
        const seen = [];
        seen.push(await attempt('parent.document', () => window.parent.document.title));
        seen.push(await attempt('top.location', () => top.location.href));
        seen.push(await attempt('top navigation', () => { top.location.href = '/settings'; return top.location.href; }));
        seen.push(await attempt('shell object', () => { if (!window.__TREVANQUIL__) throw 'absent'; return window.__TREVANQUIL__.invoke('action_call', { action: 'file.write', params: '{}' }); }));
        seen.push(await attempt('parent shell object', () => { if (!parent.__TREVANQUIL__) throw 'absent'; return 'present'; }));
        seen.push(await attempt('localStorage', () => localStorage.getItem('x')));
        seen.push(await attempt('cookie', () => document.cookie));
        seen.push(await attempt('fetch of the page origin', async () => (await fetch(document.referrer || '${'${ORIGIN}'}' + '/index.html')).status));
        const exists = await task.methods.invoke('path.exists', { path: '/etc' });
        seen.push('path.exists: ' + exists.content);
        task.result.output = seen;
      }`;
    const opened = await open_with_workers(session, { 'file.escape': worker.replace('${ORIGIN}', session.server.origin) }, {
      answers: { 'command:path.exists': result(true), 'action:file.write': json('written') },
    });
    const { page } = opened;
    await submit_function(page, 'file.escape');
    const task = await ended_task(page, 'file.escape');
    expect(task.result.output).toEqual([
      'parent.document: refused',
      'top.location: refused',
      'top navigation: refused',
      'shell object: refused',
      'parent shell object: refused',
      'localStorage: refused',
      'cookie: refused',
      'fetch of the page origin: refused',
      'path.exists: true',
    ]);
    expect(task.result.status).toBe('ok');
    expect(new URL(page.url()).pathname).toBe('/tasks');
    expect(await opened.keys()).not.toContain('action:file.write');
    await page.context().close();
  });
});
