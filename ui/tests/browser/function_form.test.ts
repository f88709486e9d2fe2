import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { open_page, start_session, type OpenedPage, type Session } from './support/browser';
import { definition, HOME, home_back_end, parse_answers, params_text, type FixtureDefinition } from './support/home_fixtures';
import { result, type AnswerTable, type RecordedCall } from './support/stand_in_shell';

let session: Session;
beforeAll(async () => {
  session = await start_session();
});
afterAll(async () => {
  await session?.close();
});

const A = `${HOME}/pics/a.png`;
const B = `${HOME}/pics/b.png`;

function sent(call: RecordedCall): unknown {
  return JSON.parse(String(call.args.params ?? 'null'));
}

async function calls_of(opened: OpenedPage, key: string): Promise<RecordedCall[]> {
  return (await opened.calls()).filter((call) => call.key === key);
}

// Selects the paths (offered these definitions) and opens the form of the first definition.
async function open_form(
  definitions: FixtureDefinition[],
  { paths = [A], answers = {} }: { paths?: string[]; answers?: AnswerTable } = {},
): Promise<OpenedPage> {
  const opened = await open_page(session, {
    answers: home_back_end({
      'action:path.parse_for_task': parse_answers([paths], definitions),
      'plugin:dialog|open': { ok: paths },
      ...answers,
    }),
  });
  const { page } = opened;
  await page.getByRole('button', { name: 'button-file-landing' }).click();
  await choose_function(page, definitions[0]);
  return opened;
}

async function choose_function(page: Page, chosen: FixtureDefinition): Promise<void> {
  const title = `${chosen.name.replace(/^file\./, '')} title`;
  await page.getByRole('toolbar', { name: 'BarZelths' }).getByRole('button', { name: title }).click();
  await page.locator('#file_function-form').waitFor();
}

function args(page: Page): Promise<Record<string, unknown>> {
  return page.evaluate(() => window.fileTaskManager.prepared.args);
}

function toast(page: Page, text: string) {
  return page.locator('.app-toast').filter({ hasText: text });
}

async function choose_option(page: Page, select_id: string, label: string): Promise<void> {
  await page.locator(`#${select_id}`).click();
  await page.getByRole('option', { name: label, exact: true }).click();
}

describe('function form fields', () => {
  const MODES = definition('file.modes', {
    variables: [
      {
        name: 'mode',
        type: 'select',
        label: { en: 'Mode' },
        default: 'a',
        options: [
          { value: 'a', label: 'A' },
          { value: 'b', label: { en: 'B' } },
          { value: 'c', label: 'C' },
        ],
        value_descriptions: { c: 'Only C' },
      },
      { name: 'width', type: 'integer', label: 'Width', default: 100, when_matches: { mode: ['a', 'b'] } },
      { name: 'title', type: 'text', label: 'Title', when_not_matches: { mode: ['c'] } },
      { name: 'ghost', type: 'text', label: 'Ghost', hidden: true, default: 'boo' },
      { name: 'broken', type: 'text', when_matches: {} },
      { name: 'odd', type: 'textarea' },
      { name: 'keep', type: 'switch', default: true, true: { label: 'Keep it' }, false: { label: 'Drop it' } },
      { name: 'font', type: 'file', label: 'Font', filters: [{ name: { en: 'Fonts' }, extensions: ['ttf'] }] },
    ],
  });

  it('draws a field per kind and shows or hides fields as the values change', async () => {
    const opened = await open_form([MODES]);
    const { page, console_lines } = opened;
    await toast(page, 'Unknown function variable type: textarea').waitFor();
    expect(console_lines).toContain('Invalid broken.when_matches structure');
    for (const id of ['arg-mode', 'arg-width', 'arg-title', 'arg-ghost', 'arg-font']) {
      expect(await page.locator(`#${id}`).count(), id).toBe(1);
    }
    expect(await page.locator('#arg-broken, #arg-odd').count()).toBe(0);
    expect(await page.locator('#arg-ghost').isVisible()).toBe(false);
    // Every variable starts in the request, shown or not.
    expect(await args(page)).toMatchObject({ mode: 'a', width: 100, ghost: 'boo', keep: true });

    await choose_option(page, 'arg-mode', 'C');
    await expect.poll(() => page.locator('#arg-width').count()).toBe(0);
    expect(await page.locator('#arg-title').count()).toBe(0);
    await page.getByText('Only C').waitFor();
    await choose_option(page, 'arg-mode', 'B');
    await page.locator('#arg-width').waitFor();
    expect(await args(page)).toMatchObject({ mode: 'b' });

    await page.getByRole('switch', { name: 'Keep it' }).click();
    await page.getByRole('switch', { name: 'Drop it' }).waitFor();
    expect((await args(page)).keep).toBe(false);

    await opened.page.evaluate(() =>
      (window as unknown as { __stand_in__: { set_answer: (k: string, a: unknown) => void } }).__stand_in__.set_answer(
        'plugin:dialog|open',
        { ok: [{ path: '/fonts/x.ttf' }] },
      ),
    );
    await page.getByRole('button', { name: 'browse font' }).click();
    await expect.poll(() => page.locator('#arg-font').inputValue()).toBe('/fonts/x.ttf');
    const dialogs = await calls_of(opened, 'plugin:dialog|open');
    expect(dialogs.at(-1)?.args).toEqual({ options: { multiple: false, directory: false, filters: [{ name: 'Fonts', extensions: ['ttf'] }] } });
    expect((await args(page)).font).toBe('/fonts/x.ttf');
    await page.context().close();
  });

  it('keeps the number when an integer field is erased; the clear button gives ""; units and decimals have none', async () => {
    const NUMBERS = definition('file.numbers', {
      variables: [
        { name: 'count', type: 'int', label: 'Count', default: 5, description: '@human_readable_byte_size' },
        { name: 'size', type: 'integer', label: 'Size', unit: 'px', default: 3 },
        { name: 'ratio', type: 'float', label: 'Ratio', default: 0.5 },
        { name: 'word', type: 'string', label: 'Word' },
      ],
    });
    const { page } = await open_form([NUMBERS]);
    const count = page.locator('#arg-count');
    await count.fill('');
    expect(await count.inputValue()).toBe('5');
    expect((await args(page)).count).toBe(5);

    await count.fill('1536');
    expect((await args(page)).count).toBe(1536);
    await page.getByText('1.5 KB (1.5 KiB)').waitFor();

    await page.getByRole('button', { name: 'clear count' }).click();
    expect(await count.inputValue()).toBe('');
    expect((await args(page)).count).toBe('');

    await page.locator('#arg-ratio').fill('1.25');
    expect((await args(page)).ratio).toBe(1.25);
    await page.locator('#arg-word').fill('hello');
    expect((await args(page)).word).toBe('hello');
    expect(await page.getByRole('button', { name: 'clear size' }).count()).toBe(0);
    expect(await page.getByRole('button', { name: 'clear ratio' }).count()).toBe(0);
    expect(await page.getByRole('button', { name: 'clear word' }).count()).toBe(1);
    await page.context().close();
  });

  it('keeps typed values when the form is closed and reopened, and shares them with another function', async () => {
    const FIRST = definition('file.first', { variables: [{ name: 'width', type: 'integer', label: 'Width', default: 1 }] });
    const SECOND = definition('file.second', {
      variables: [
        { name: 'width', type: 'integer', label: 'Width', default: 2 },
        { name: 'depth', type: 'integer', label: 'Depth', default: 8 },
      ],
    });
    const { page } = await open_form([FIRST, SECOND]);
    await page.locator('#arg-width').fill('300');
    await page.getByRole('button', { name: 'Cancel' }).click();
    await page.locator('#file_function-form').waitFor({ state: 'detached' });

    await choose_function(page, FIRST);
    expect(await page.locator('#arg-width').inputValue()).toBe('300');
    await page.keyboard.press('Escape');
    await page.locator('#file_function-form').waitFor({ state: 'detached' });
    await choose_function(page, SECOND);
    expect(await page.locator('#arg-width').inputValue()).toBe('300');
    expect(await page.locator('#arg-depth').inputValue()).toBe('8');
    expect(await page.evaluate(() => window.fileTaskManager.prepared.file_function_name)).toBe('file.second');
    await page.context().close();
  });
});

describe('submit checks', () => {
  it('stops at a required field that is empty, with a toast and the focus on it', async () => {
    const REQUIRED = definition('file.required', {
      variables: [
        { name: 'first', type: 'text', label: 'First' },
        { name: 'name', type: 'text', label: 'Name', required: true },
        { name: '@save_to', type: '@save_to', required: true, is_dir: true },
      ],
    });
    const opened = await open_form([REQUIRED], { answers: { 'action:path.read': { error: 'no facts' } } });
    const { page } = opened;
    await page.getByRole('button', { name: 'Run' }).click();
    await toast(page, 'Please fill in the required field').waitFor();
    await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('arg-name');

    await page.locator('#arg-name').fill('x');
    await page.getByRole('button', { name: 'Run' }).click();
    await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('input-save-to-path');
    expect(await page.locator('#file_function-form').count()).toBe(1);
    expect(await toast(page, 'Failed to start task').count()).toBe(0);
    await page.context().close();
  });

  it('blocks an optional pattern field without a value, tested as "undefined"', async () => {
    const DIGITS = definition('file.digits', {
      variables: [{ name: 'digits', type: 'text', label: 'Digits', validation: { regex: '^\\d+$' } }],
    });
    const { page } = await open_form([DIGITS]);
    await page.getByRole('button', { name: 'Run' }).click();
    await toast(page, 'Invalid input, please check the format.').waitFor();
    await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('arg-digits');

    await page.locator('#arg-digits').fill('12x');
    await page.locator('#file_function-form').getByText('Invalid input, please check the format.').waitFor();
    await page.locator('#arg-digits').fill('12');
    await expect.poll(() => page.locator('#file_function-form').getByText('Invalid input, please check the format.').count()).toBe(0);
    await page.context().close();
  });

  it('does not freeze the page on a catastrophic pattern: it counts as not matching', async () => {
    const CATASTROPHIC = definition('file.catastrophic', {
      variables: [
        { name: 'code', type: 'text', label: 'Code', validation: { regex: '^(a+)+$' } },
        { name: 'other', type: 'text', label: 'Other' },
      ],
    });
    const opened = await open_form([CATASTROPHIC]);
    const { page, console_lines } = opened;
    // Backtracking over this would take far longer than any test allows.
    await page.locator('#arg-code').fill(`${'a'.repeat(48)}!`);
    // The page goes on answering and drawing while the pattern runs.
    await page.locator('#arg-other').fill('still typing');
    expect(await page.evaluate(() => window.fileTaskManager.prepared.args.other)).toBe('still typing');
    await page.locator('#file_function-form').getByText('Invalid input, please check the format.').waitFor();
    expect(console_lines.some((line) => line.startsWith('Validation pattern did not finish in time'))).toBe(true);

    await page.getByRole('button', { name: 'Run' }).click();
    await toast(page, 'Invalid input, please check the format.').waitFor();
    expect(await page.locator('#file_function-form').count()).toBe(1);
    await page.context().close();
  });

  it('counts a pattern that does not compile as not matching', async () => {
    const BAD = definition('file.bad', { variables: [{ name: 'x', type: 'text', label: 'X', default: 'a', validation: { regex: '(' } }] });
    const { page, console_lines } = await open_form([BAD]);
    await page.getByRole('button', { name: 'Run' }).click();
    await toast(page, 'Invalid input, please check the format.').waitFor();
    expect(console_lines.some((line) => line.startsWith('Invalid validation pattern: ('))).toBe(true);
    await page.context().close();
  });

  it('starts no task when the variables are not a list', async () => {
    const NOT_A_LIST = definition('file.broken', { variables: { width: 1 } });
    const opened = await open_form([NOT_A_LIST]);
    const { page } = opened;
    await toast(page, 'Invalid file_function/function variables format, must be an array.').waitFor();
    await page.getByRole('button', { name: 'Run' }).click();
    expect(await page.locator('#file_function-form').count()).toBe(1);
    expect(await calls_of(opened, 'action:path.parse_for_task')).toHaveLength(1);
    await page.context().close();
  });
});

describe('save-to field', () => {
  it('suggests a free file name with the chosen format for one file, again when the format changes', async () => {
    const CONVERT = definition('file.convert', {
      variables: [
        { name: 'to_format', type: 'select', label: 'Format', options: [{ value: 'webp', label: 'WebP' }, { value: 'png', label: 'PNG' }] },
        { name: '@save_to', type: '@save_to', to_format: 'webp' },
      ],
    });
    const opened = await open_form([CONVERT], {
      answers: {
        'action:path.make_unused_path': {
          by_params: {
            [params_text({ input_file: A, ext: 'webp' })]: result(`${HOME}/pics/a.webp`),
            [params_text({ input_file: A, ext: 'png' })]: result(`${HOME}/pics/a-1.png`),
          },
        },
      },
    });
    const { page } = opened;
    const field = page.locator('#input-save-to-path');
    await expect.poll(() => field.inputValue()).toBe(`${HOME}/pics/a.webp`);
    expect(await field.getAttribute('data-kind')).toBe('file');
    expect((await args(page)).to_format).toBe('webp');

    await choose_option(page, 'arg-to_format', 'PNG');
    await expect.poll(() => field.inputValue()).toBe(`${HOME}/pics/a-1.png`);
    expect(await page.evaluate(() => window.fileTaskManager.prepared.save_to)).toEqual({ output_file: `${HOME}/pics/a-1.png` });
    expect((await calls_of(opened, 'action:path.make_unused_path')).map(sent)).toEqual([
      { input_file: A, ext: 'webp' },
      { input_file: A, ext: 'png' },
    ]);

    await page.evaluate(() =>
      (window as unknown as { __stand_in__: { set_answer: (k: string, a: unknown) => void } }).__stand_in__.set_answer(
        'plugin:dialog|save',
        { ok: '/out/chosen.png' },
      ),
    );
    await page.getByRole('button', { name: 'browse save to' }).click();
    await expect.poll(() => field.inputValue()).toBe('/out/chosen.png');
    const save = (await calls_of(opened, 'plugin:dialog|save')).at(-1);
    expect(save?.args).toEqual({ options: { title: 'Choose where to save', defaultPath: `${HOME}/pics/a-1.png` } });
    await page.getByRole('button', { name: 'clear save to' }).click();
    expect(await field.inputValue()).toBe('');
    expect(await page.evaluate(() => window.fileTaskManager.prepared.save_to)).toEqual({ output_file: '' });
    await page.context().close();
  });

  it('asks for a folder for two files, prefilled with the first path\'s folder', async () => {
    const TWO = definition('file.two', { variables: [{ name: '@save_to', type: '@save_to', to_format: 'png' }] });
    const opened = await open_form([TWO], {
      paths: [A, B],
      answers: { 'action:path.read': result({ is_exists: true, is_file: true, is_dir: false, parent_dir: `${HOME}/pics` }) },
    });
    const { page } = opened;
    const field = page.locator('#input-save-to-path');
    await expect.poll(() => field.inputValue()).toBe(`${HOME}/pics`);
    expect(await field.getAttribute('data-kind')).toBe('dir');
    expect((await calls_of(opened, 'action:path.read')).map(sent)).toEqual([{ path: A }]);
    expect(await page.evaluate(() => window.fileTaskManager.prepared.save_to)).toEqual({ output_dir: `${HOME}/pics` });

    await page.evaluate(() =>
      (window as unknown as { __stand_in__: { set_answer: (k: string, a: unknown) => void } }).__stand_in__.set_answer(
        'plugin:dialog|open',
        { ok: '/out' },
      ),
    );
    await page.getByRole('button', { name: 'browse save to' }).click();
    await expect.poll(() => field.inputValue()).toBe('/out');
    const open = (await calls_of(opened, 'plugin:dialog|open')).at(-1);
    expect(open?.args).toEqual({ options: { directory: true, multiple: false, title: 'Choose where to save', defaultPath: `${HOME}/pics` } });
    await page.context().close();
  });
});

describe('submitting', () => {
  it('closes the form, re-parses the selection and empties the request, then reports a start that failed', async () => {
    const NO_VARIABLES = definition('file.plain');
    const opened = await open_form([NO_VARIABLES], { paths: [A, B] });
    const { page } = opened;
    await page.getByRole('button', { name: 'Run' }).click();
    await toast(page, 'Failed to start task: ').waitFor();
    await page.locator('#file_function-form').waitFor({ state: 'detached' });
    expect((await calls_of(opened, 'action:path.parse_for_task')).map(sent)).toEqual([
      { input_paths: [A, B] },
      { input_paths: [A, B] },
    ]);
    await expect
      .poll(() => page.evaluate(() => window.fileTaskManager.prepared))
      .toEqual({ file_function_name: '', save_to: {}, args: { '@from_format': ['png', '/paths', '/files'] } });
    expect(new URL(page.url()).pathname).toBe('/');
    await page.context().close();
  });
});
