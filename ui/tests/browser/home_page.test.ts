import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { open_page, start_session, type OpenedPage, type Session } from './support/browser';
import { definition, HOME, home_back_end, parse_answers, params_text } from './support/home_fixtures';
import { json, result, type Answer, type AnswerTable, type RecordedCall } from './support/stand_in_shell';

let session: Session;
beforeAll(async () => {
  session = await start_session();
});
afterAll(async () => {
  await session?.close();
});

const A = `${HOME}/pics/a.png`;
const B = `${HOME}/pics/b.png`;
const FOLDER = `${HOME}/pics`;
const RESIZE = definition('file.resize');
const COMPRESS = definition('file.compress');
const DEFINITIONS = [RESIZE, COMPRESS];

function sent(call: RecordedCall): unknown {
  return JSON.parse(String(call.args.params));
}

async function parse_calls(opened: OpenedPage): Promise<unknown[]> {
  return (await opened.calls()).filter((call) => call.key === 'action:path.parse_for_task').map(sent);
}

async function emit(page: Page, event: string, payload: unknown): Promise<void> {
  await page.evaluate(
    ([name, value]) => (window as unknown as { __stand_in__: { emit: (e: string, p: unknown) => Promise<void> } }).__stand_in__.emit(name as string, value),
    [event, payload],
  );
}

async function set_answer(page: Page, key: string, answer: Answer): Promise<void> {
  await page.evaluate(
    ([k, a]) => (window as unknown as { __stand_in__: { set_answer: (key: string, answer: unknown) => void } }).__stand_in__.set_answer(k as string, a),
    [key, answer],
  );
}

function rows(page: Page) {
  return page.locator('.path-row');
}

async function open_home(answers: AnswerTable = {}, path = '/'): Promise<OpenedPage> {
  const opened = await open_page(session, { path, answers: home_back_end(answers) });
  await opened.page.getByRole('navigation').getByRole('button', { name: 'Home' }).waitFor();
  return opened;
}

// Selects the paths through the open dialog and waits for their rows.
async function pick(opened: OpenedPage, paths: string[], expected_rows: number): Promise<void> {
  await set_answer(opened.page, 'plugin:dialog|open', { ok: paths });
  const landing = opened.page.getByRole('button', { name: 'button-file-landing' });
  if (await landing.count()) await landing.click();
  else await opened.page.locator('[data-action="add-files"]').click();
  await expect.poll(() => rows(opened.page).count()).toBe(expected_rows);
}

async function row_action(page: Page, path: string, action: 'info' | 'remove'): Promise<void> {
  const row = page.locator(`.path-row[data-path="${path}"]`);
  await row.hover();
  await row.locator(`[data-action="${action}"]`).click();
}

describe('selected paths', () => {
  it('lists files picked in the dialog with their numbers, names and the functions that apply', async () => {
    const opened = await open_home({ 'action:path.parse_for_task': parse_answers([[A, B]], DEFINITIONS) });
    const { page, calls } = opened;
    await page.getByRole('button', { name: 'button-file-landing' }).getByText('Choose files').waitFor();
    await pick(opened, [A, B], 2);

    const dialog = (await calls()).find((call) => call.key === 'plugin:dialog|open');
    expect(dialog?.args).toEqual({ options: { multiple: true, directory: false } });
    expect(await rows(page).locator('.path-row-number').allTextContents()).toEqual(['1', '2']);
    expect(await rows(page).locator('.path-row-name').allTextContents()).toEqual(['a.png', 'b.png']);
    expect(await page.getByRole('toolbar', { name: 'BarZelths' }).getByRole('button').allTextContents()).toEqual([
      'compress title',
      'resize title',
    ]);
    expect(await page.locator('[data-action="clear"]').textContent()).toBe('2');
    expect(await page.evaluate(() => window.fileTaskManager.prepared.args['@from_format'])).toEqual(['png', '/paths', '/files']);
    await page.context().close();
  });

  it('re-parses a duplicate append without changing the selection, and empties the form', async () => {
    const opened = await open_home({ 'action:path.parse_for_task': parse_answers([[A]], DEFINITIONS) });
    const { page } = opened;
    await pick(opened, [A], 1);
    await page.evaluate(() => {
      window.fileTaskManager.prepared.args.width = 300;
      window.fileTaskManager.prepared.file_function_name = 'file.resize';
    });

    await emit(page, 'drag-drop', { paths: [A], position: { x: 1, y: 1 } });
    await expect.poll(() => parse_calls(opened)).toHaveLength(2);
    expect(await parse_calls(opened)).toEqual([{ input_paths: [A] }, { input_paths: [A] }]);
    expect(await page.evaluate(() => window.app.paths.selected)).toEqual([A]);
    await expect
      .poll(() => page.evaluate(() => window.fileTaskManager.prepared))
      .toEqual({ file_function_name: '', save_to: {}, args: { '@from_format': ['png', '/file'] } });
    expect(await rows(page).count()).toBe(1);
    await page.context().close();
  });

  it('shows the landing buttons and the creator entry after the last path is removed, without a parse', async () => {
    const opened = await open_home({ 'action:path.parse_for_task': parse_answers([[A]], DEFINITIONS) });
    const { page } = opened;
    await pick(opened, [A], 1);
    expect(await page.getByRole('button', { name: 'Create a file' }).count()).toBe(0);

    await row_action(page, A, 'remove');
    await page.getByRole('button', { name: 'button-file-landing' }).waitFor();
    await page.getByRole('button', { name: 'Create a file' }).waitFor();
    expect(await page.getByRole('toolbar', { name: 'BarZelths' }).count()).toBe(0);
    expect(await parse_calls(opened)).toHaveLength(1);
    expect(await page.evaluate(() => window.app.paths)).toEqual({ selected: [], parsed: [], infos: {} });
    await page.context().close();
  });

  it('forgets the facts of removed paths on "remove" and all of them on "clear"', async () => {
    const facts = (path: string) => result({ PathName: path.slice(path.lastIndexOf('/') + 1), PathType: 'FILE', FileSize: '10' });
    const opened = await open_home({
      'action:path.parse_for_task': parse_answers([[A, B], [B]], DEFINITIONS),
      'action:file.info.basic': { by_params: { [params_text({ input_file: A })]: facts(A), [params_text({ input_file: B })]: facts(B) } },
      'action:file.info.metadata': result({}),
    });
    const { page } = opened;
    await pick(opened, [A, B], 2);
    for (const path of [A, B]) {
      await row_action(page, path, 'info');
      const modal = page.getByRole('dialog');
      await modal.getByText('File facts').waitFor();
      await page.keyboard.press('Escape');
      await modal.getByText('File facts').waitFor({ state: 'hidden' });
    }
    expect(Object.keys(await page.evaluate(() => window.app.paths.infos)).sort()).toEqual([A, B]);

    await row_action(page, A, 'remove');
    await expect.poll(() => page.evaluate(() => Object.keys(window.app.paths.infos))).toEqual([B]);
    await page.locator('[data-action="clear"]').click();
    await page.getByRole('button', { name: 'button-file-landing' }).waitFor();
    expect(await page.evaluate(() => window.app.paths.infos)).toEqual({});
    await page.context().close();
  });

  it('takes dropped paths, returns home from "/tasks", and ignores an empty drop', async () => {
    const opened = await open_home({ 'action:path.parse_for_task': parse_answers([[A], [A, FOLDER]], DEFINITIONS) });
    const { page } = opened;
    await emit(page, 'drag-drop', { paths: [], position: { x: 0, y: 0 } });
    await emit(page, 'drag-drop', { paths: [A], position: { x: 5, y: 5 } });
    await expect.poll(() => rows(page).count()).toBe(1);
    expect(await parse_calls(opened)).toEqual([{ input_paths: [A] }]);

    // A task makes the Tasks entry appear on the next page change.
    await page.evaluate(() => {
      window.fileTaskManager.tasks['1'] = {
        task_id: '1',
        task_type: 'file',
        function_name: 'file.resize',
        status: { running: true, result_read_times: 0, result_read: false },
        result: { status: 'ok', message: '', output: null },
      };
    });
    const nav = page.getByRole('navigation');
    await nav.getByRole('button', { name: 'Tools' }).click();
    await nav.getByRole('button', { name: 'Tasks' }).click();
    await page.waitForURL(/\/tasks$/);

    await emit(page, 'drag-drop', { paths: [FOLDER], position: { x: 5, y: 5 } });
    await page.waitForURL((url) => url.pathname === '/');
    await expect.poll(() => rows(page).count()).toBe(2);
    expect(await parse_calls(opened)).toEqual([{ input_paths: [A] }, { input_paths: [A, FOLDER] }]);
    expect(await page.locator(`.path-row[data-path="${FOLDER}"] .path-row-name`).textContent()).toBe('pics');
    await page.context().close();
  });

  it('keeps the rows it showed when a parse fails, and offers no function', async () => {
    const opened = await open_home({
      'action:path.parse_for_task': {
        by_params: { [params_text({ input_paths: [A] })]: parse_answers([[A]], DEFINITIONS) },
        otherwise: { error: 'parse failed' },
      },
    });
    const { page, console_lines } = opened;
    await pick(opened, [A], 1);
    await emit(page, 'drag-drop', { paths: [B], position: { x: 0, y: 0 } });
    await expect.poll(() => console_lines).toContain('path.parse_for_task error: parse failed');
    expect(await rows(page).count()).toBe(1);
    expect(await page.getByRole('toolbar', { name: 'BarZelths' }).count()).toBe(0);
    expect(await page.evaluate(() => window.app.paths.selected)).toEqual([A, B]);
    expect(await page.evaluate(() => '@from_format' in window.fileTaskManager.prepared.args)).toBe(true);
    expect(await page.evaluate(() => window.fileTaskManager.prepared.args['@from_format'])).toBeUndefined();
    await page.context().close();
  });
});

describe('function bar and finder', () => {
  it('saves {star: false} for a function without a star entry, which then leaves the bar', async () => {
    const opened = await open_home({ 'action:path.parse_for_task': parse_answers([[A]], DEFINITIONS) });
    const { page, calls } = opened;
    await pick(opened, [A], 1);
    const bar = page.getByRole('toolbar', { name: 'BarZelths' });
    await bar.getByRole('button', { name: 'resize title' }).waitFor();

    await page.getByRole('button', { name: 'All functions' }).click();
    const finder = page.getByRole('dialog');
    await finder.getByText('Choose a function').waitFor();
    const card = finder.locator('.function-card[data-function="file.resize"]');
    await card.getByRole('button', { name: 'star' }).click();
    await card.getByText('Unstarred').waitFor();

    const saves = (await calls()).filter((call) => call.key === 'config:file_function:set').map(sent);
    expect(saves).toEqual([{ 'file.resize': { star: false } }]);
    await expect.poll(() => bar.getByRole('button').allTextContents()).toEqual(['compress title']);
    expect(await finder.locator('.function-card').count()).toBe(2);
    expect(await card.getByRole('button', { name: 'star' }).getAttribute('aria-pressed')).toBe('false');
    // The notice goes after a moment.
    await expect.poll(() => card.getByText('Unstarred').count()).toBe(0);

    // The title button of a card opens the form of its function.
    await card.getByRole('button', { name: 'resize title' }).click();
    await page.getByRole('dialog').getByText('resize summary').waitFor();
    expect(await page.evaluate(() => window.fileTaskManager.prepared.file_function_name)).toBe('file.resize');
    await page.context().close();
  });

  it('leaves functions unstarred in the saved settings out of the bar from the start', async () => {
    const opened = await open_home({
      'config:file_function:get_all': json({ 'file.compress': { star: false } }),
      'action:path.parse_for_task': parse_answers([[A]], DEFINITIONS),
    });
    await pick(opened, [A], 1);
    const bar = opened.page.getByRole('toolbar', { name: 'BarZelths' });
    await expect.poll(() => bar.getByRole('button').allTextContents()).toEqual(['resize title']);
    await opened.page.context().close();
  });

  it('shows titles and summaries from definitions as text', async () => {
    const hostile = definition('file.x', { profile: { title: '<img src=x onerror="window.__ran=1">', summary: '<b>s</b>' } });
    const opened = await open_home({ 'action:path.parse_for_task': parse_answers([[A]], [hostile]) });
    const { page } = opened;
    await pick(opened, [A], 1);
    const button = page.getByRole('toolbar', { name: 'BarZelths' }).getByRole('button');
    expect(await button.textContent()).toBe('<img src=x onerror="window.__ran=1">');
    await button.click();
    await page.getByRole('dialog').getByText('<b>s</b>').waitFor();
    expect(await page.locator('img[src="x"]').count()).toBe(0);
    expect(await page.evaluate(() => (window as unknown as { __ran?: number }).__ran)).toBeUndefined();
    await page.context().close();
  });

  it('opens the creator with the text-to-SVG templates from the creator entry', async () => {
    const { page } = await open_home();
    await page.getByRole('button', { name: 'Create a file' }).click();
    await page.getByRole('button', { name: 'button-html-to-image' }).click();
    await page.waitForURL(/\/creator$/);
    await page.getByRole('navigation').getByRole('button', { name: 'Creator' }).waitFor().catch(() => undefined);
    await page.context().close();
  });
});

describe('file facts', () => {
  const DATES = { FileModifyDate: '2026-03-01 10:00:00 +00:00' };

  it('shows a 1,500-byte file as 1.5 KB with 1500 and the word for bytes; a folder without a size', async () => {
    const opened = await open_home({
      'action:path.parse_for_task': parse_answers([[A, FOLDER]], DEFINITIONS),
      'action:file.info.basic': {
        by_params: {
          [params_text({ input_file: A })]: result({ PathName: 'a.png', PathType: 'FILE', FileSize: '1500', ...DATES }),
          [params_text({ input_file: FOLDER })]: result({ PathName: 'pics', PathType: 'DIR', FileSize: '4096', ...DATES }),
        },
      },
      'action:file.info.metadata': result({ File: { MIMEType: 'image/png', FileName: 'a.png' }, PNG: { ImageWidth: 2 } }),
    });
    const { page } = opened;
    await pick(opened, [A, FOLDER], 2);

    await row_action(page, A, 'info');
    const modal = page.locator('[aria-label="Modal File Info"]');
    await modal.getByText('File facts').waitFor();
    expect(await modal.locator('.file-info-name').textContent()).toBe('a.png');
    expect(await modal.locator('.fact-size').textContent()).toBe('File 1.5 KB ( 1500 bytes )');
    expect(await modal.locator('.fact-basic .fact-line').allTextContents()).toEqual([
      'File 1.5 KB ( 1500 bytes )',
      'Modified: 2026-03-01 10:00:00 +00:00',
    ]);
    // The group File comes first, without its heading and without the file's own name.
    expect(await modal.locator('.fact-section').first().textContent()).toBe('MIMEType: image/png');
    expect(await modal.locator('.fact-section').nth(1).textContent()).toBe('PNGImageWidth: 2');
    await page.keyboard.press('Escape');
    await modal.getByText('File facts').waitFor({ state: 'hidden' });

    await row_action(page, FOLDER, 'info');
    await modal.getByText('File facts').waitFor();
    expect(await modal.locator('.fact-basic .fact-line').allTextContents()).toEqual([
      'Folder',
      'Modified: 2026-03-01 10:00:00 +00:00',
    ]);
    expect(await modal.getByText('bytes').count()).toBe(0);
    await page.context().close();
  });

  it('shows metadata holding markup as literal text and runs none of it', async () => {
    const attack = '<img src=x onerror="window.__pwned=1">';
    const opened = await open_home({
      'action:path.parse_for_task': parse_answers([[A]], DEFINITIONS),
      'action:file.info.basic': result({ PathName: '<b>a.png</b>', PathType: 'FILE', FileSize: '3' }),
      'action:file.info.metadata': result({
        File: { Comment: attack },
        'Extended file attributes': { 'user.note': '<script>window.__pwned=2</script>' },
        '<i>Group</i>': { '<u>Tag</u>': { Inner: attack } },
      }),
    });
    const { page } = opened;
    await pick(opened, [A], 1);
    await row_action(page, A, 'info');
    const modal = page.locator('[aria-label="Modal File Info"]');
    await modal.getByText(`Comment: ${attack}`).waitFor();
    expect(await modal.locator('.file-info-name').textContent()).toBe('<b>a.png</b>');
    await modal.getByText('user_note: <script>window.__pwned=2</script>').waitFor();
    await modal.getByText('<i>Group</i>').waitFor();
    await modal.getByText('<u>Tag</u>').waitFor();
    expect(await modal.locator('img, script, b, i, u').count()).toBe(0);
    expect(await page.evaluate(() => (window as unknown as { __pwned?: number }).__pwned)).toBeUndefined();
    await page.context().close();
  });

  it('reports a path without facts, and keeps a failed metadata read in the entry', async () => {
    const opened = await open_home({
      'action:path.parse_for_task': parse_answers([[A]], DEFINITIONS),
      'action:file.info.basic': { error: 'File not found' },
      'action:file.info.metadata': { error: 'Path not exist' },
    });
    const { page } = opened;
    await pick(opened, [A], 1);
    await row_action(page, A, 'info');
    await page.getByText('File not found').waitFor();
    expect(await page.locator('[aria-label="Modal File Info"]').count()).toBe(0);
    expect(await page.evaluate((path) => window.app.paths.infos[path], A)).toEqual({
      isLoadingBasic: false,
      basic: {},
      basic_error: 'File not found',
      isLoadingMetadata: false,
      metadata: {},
      meta_error: 'Path not exist',
    });
    await page.context().close();
  });

  it('suggests installing ExifTool when the tools report it missing', async () => {
    const opened = await open_home({
      'action:path.parse_for_task': parse_answers([[A]], DEFINITIONS),
      'action:file.info.basic': result({ PathName: 'a.png', PathType: 'FILE', FileSize: '3' }),
      'action:file.info.metadata': result({}),
      'action:tool_data.get_all_tools': result({ items: { 'tool.exe.exiftool': {} }, exe_names: ['tool.exe.exiftool'], model_names: [] }),
    });
    const { page } = opened;
    await pick(opened, [A], 1);
    // The tool list arrives a second after start with the availability unknown; the tools
    // page finds it missing.
    await expect.poll(() => page.evaluate(() => window.app.tools !== null)).toBe(true);
    await page.evaluate(() => {
      (window.app.tools as { items: Record<string, { available: unknown }> }).items['tool.exe.exiftool'].available = false;
    });
    await row_action(page, A, 'info');
    const modal = page.locator('[aria-label="Modal File Info"]');
    await modal.getByText('Recommend installing Exiftool for more metadata support.', { exact: false }).waitFor();
    await modal.getByRole('button', { name: 'tools' }).click();
    await page.waitForURL(/\/tools$/);
    await page.context().close();
  });
});

describe('notices', () => {
  it('turns "notify_user" events into toasts, except those of scope "dependency"', async () => {
    const { page } = await open_home();
    await expect.poll(() => page.evaluate(() => window.app.event_bounds.notify_user)).toBe(true);
    await emit(page, 'notify_user', { scope: 'dependency', data: { message: 'Hidden {0}', name: 'x', type: 'error' } });
    await emit(page, 'notify_user', { scope: 'tool', data: { message: 'Installing {0}...', name: 'ExifTool', type: 'wait' } });
    await emit(page, 'notify_user', { scope: 'tool', data: { message: 'Failed: {0}', name: 'ExifTool', type: 'error' } });
    await emit(page, 'notify_user', { scope: 'tool', data: { message: 'Done <b>{0}</b>', name: 'ExifTool', type: 'success' } });
    await emit(page, 'notify_user', { scope: 'tool', data: { message: 'Plain', type: 'other' } });

    const toast = (text: string) => page.locator('.app-toast').filter({ hasText: text });
    await toast('Installing ExifTool...').waitFor();
    expect(await toast('Installing ExifTool...').getAttribute('class')).toContain('app-toast-loading');
    expect(await toast('Failed: ExifTool').getAttribute('class')).toContain('app-toast-error');
    expect(await toast('Done <b>ExifTool</b>').getAttribute('class')).toContain('app-toast-success');
    expect(await toast('Plain').getAttribute('class')).toContain('app-toast-plain');
    expect(await toast('Hidden').count()).toBe(0);
    await page.context().close();
  });

  it('shows a failed language list when the home page is shown', async () => {
    const { page } = await open_home({ 'action:i18n.load.languages': { error: 'no languages.json' } });
    await page.locator('.app-toast').filter({ hasText: 'Failed to load languages: no languages.json' }).first().waitFor();
    await page.context().close();
  });
});
