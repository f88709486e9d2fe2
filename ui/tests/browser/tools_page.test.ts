import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { open_page, start_session, type OpenedPage, type Session } from './support/browser';
import { ENGLISH, healthy_back_end } from './support/fixtures';
import { json, result, type Answer, type AnswerTable } from './support/stand_in_shell';
import { code_answers } from './support/task_fixtures';

let session: Session;
beforeAll(async () => {
  session = await start_session();
});
afterAll(async () => {
  await session?.close();
});

const TOOLS_ENGLISH = {
  ...ENGLISH,
  app: {
    ...ENGLISH.app,
    tools: {
      ...ENGLISH.app.tools,
      description: 'Tools the functions use',
      'executable-tools': 'Programs',
      'model-tools': 'Models',
      'no-tools': 'none',
      install: 'Install',
      checking: 'Checking',
      'auto-installing': 'Installing',
      'install-success': '{0} is installed',
      website: 'Website',
    },
  },
  messages: { ...ENGLISH.messages, 'Failed to install {0}.': 'Could not install {0}. ' },
};

// Every tool's worker asks the back end's "probe.<folder>" what to answer for the action,
// after reporting progress 50 when it installs.
const TOOL_WORKER = `
  async function main({ action, task }) {
    if (action.name === 'install') await task.methods.progress(50, 'Downloading');
    const answer = await task.methods.invoke('probe.' + task_folder(task), { action: action.name });
    Object.assign(task.result, answer.content);
  }`;
const TOOL_UTILS = 'function task_folder(task) { return String(task.matches.folder); }';

function tool(folder: string, fields: Record<string, unknown> = {}) {
  return {
    name: `tool.exe.${folder}`,
    func_type: 'tool.exe',
    profile: { title: { en: `${folder} title` }, summary: { en: `${folder} summary` } },
    matches: { folder },
    installation: { auto: true, manual: {} },
    required_bin_version: { min: '', max: '' },
    worker_file: `/data/functions/executables/${folder}/worker.js`,
    worker_utils_file: '/data/functions/_utils/tool.js',
    ...fields,
  };
}

type Tool = ReturnType<typeof tool>;

// The probe's answer per action: a tool result record.
function probe(by_action: Record<string, Answer>): Answer {
  return {
    by_params: Object.fromEntries(Object.entries(by_action).map(([action, answer]) => [JSON.stringify({ action }), answer])),
  };
}

function version(text: string): Answer {
  return result({ status: 'ok', message: '', output: { version: text } });
}

async function open_tools(exe: Tool[], answers: AnswerTable = {}, models: Tool[] = []): Promise<OpenedPage> {
  const all = [...exe, ...models];
  const codes = Object.fromEntries(all.map((item) => [item.worker_file, TOOL_WORKER]));
  const file_read = code_answers(codes) as { by_params: Record<string, Answer> };
  file_read.by_params[JSON.stringify({ input_file: '/data/functions/_utils/tool.js', format: 'text' })] = result(TOOL_UTILS);
  return open_page(session, {
    path: '/tools',
    answers: healthy_back_end({
      'action:i18n.load.translation': result(TOOLS_ENGLISH),
      'action:tool_data.get_all_tools': result({
        items: Object.fromEntries(all.map((item) => [item.name, item])),
        exe_names: exe.map((item) => item.name),
        model_names: models.map((item) => item.name),
      }),
      'action:file.read': file_read,
      'action:url.open': json({}),
      ...answers,
    }),
  });
}

function row(page: Page, name: string) {
  return page.getByTestId(`tool-${name}`);
}

async function release(page: Page, hold: string, answer: Answer & { ok: unknown }): Promise<void> {
  await page.evaluate(
    ([name, value]) =>
      (window as unknown as { __stand_in__: { release: (n: string, a: unknown) => number } }).__stand_in__.release(name, value),
    [hold, answer] as const,
  );
}

describe('the tool list', () => {
  it('says so when a section has no tools', async () => {
    const { page } = await open_tools([], {}, [tool('model', { func_type: 'tool.model' })]);
    await page.getByRole('region', { name: 'Programs' }).getByText('(none)').waitFor();
    await page.context().close();
  });

  it('shows the installed version, and the bound messages in red with the check mark kept', async () => {
    const { page } = await open_tools(
      [tool('plain'), tool('low', { required_bin_version: { min: '2.0.1', max: '' } }), tool('high', { required_bin_version: { min: '2', max: '3' } })],
      {
        'action:probe.plain': probe({ get_version: version('12.40') }),
        'action:probe.low': probe({ get_version: version('2.0') }),
        'action:probe.high': probe({ get_version: version('3.1') }),
      },
    );
    await row(page, 'tool.exe.plain').getByTestId('tool-version').getByText('v12.40').waitFor();
    await row(page, 'tool.exe.plain').getByText('plain summary').waitFor();
    await row(page, 'tool.exe.low').getByText('The installed version is too low: 2.0, at least 2.0.1 is required').waitFor();
    await row(page, 'tool.exe.high').getByText('The installed version is too high: 3.1, at most 3 is required').waitFor();
    for (const name of ['tool.exe.plain', 'tool.exe.low', 'tool.exe.high']) {
      expect(await row(page, name).getByLabel('installed', { exact: true }).count()).toBe(1);
    }
    await page.context().close();
  });

  it('shows a failed check in red under the tool', async () => {
    const { page } = await open_tools([tool('broken')], {
      'action:probe.broken': probe({ get_version: result({ status: 'error', message: 'exit status 2', output: null }) }),
    });
    await row(page, 'tool.exe.broken').getByText('Failed to get tool version: exit status 2').waitFor();
    expect(await row(page, 'tool.exe.broken').getByRole('button').count()).toBe(0);
    await page.context().close();
  });

  it('offers no install button to a tool without automatic installation, only the manual notice and its links', async () => {
    const manual = {
      en: { links: [{ text: 'Download page', url: 'https://example.org/get' }] },
      de: { links: [{ text: 'Herunterladen', url: 'https://example.org/de' }] },
    };
    const opened = await open_tools([tool('manual', { installation: { auto: false, manual } })], {
      'action:probe.manual': probe({ get_version: version('') }),
    });
    const { page } = opened;
    const notice = row(page, 'tool.exe.manual').getByTestId('manual-notice');
    await notice.waitFor();
    expect(await notice.textContent()).toBe('Please install it manually.You can refer toDownload page ');
    expect(await row(page, 'tool.exe.manual').getByRole('button', { name: 'install-button-tool.exe.manual' }).count()).toBe(0);
    await notice.getByRole('button', { name: 'Download page' }).click();
    await expect
      .poll(async () => (await opened.calls()).filter((call) => call.key === 'action:url.open').length)
      .toBe(1);
    await page.context().close();
  });

  it('checks each tool once per run, not again when the page opens a second time', async () => {
    const opened = await open_tools([tool('once')], { 'action:probe.once': probe({ get_version: version('1.0') }) });
    const { page } = opened;
    await row(page, 'tool.exe.once').getByText('v1.0').waitFor();
    await page.getByRole('navigation').getByRole('button', { name: 'Settings' }).click();
    await page.getByRole('navigation').getByRole('button', { name: 'Tools' }).click();
    await row(page, 'tool.exe.once').getByText('v1.0').waitFor();
    expect((await opened.keys()).filter((key) => key === 'action:probe.once')).toHaveLength(1);
    expect(await page.evaluate(() => Object.keys(window.toolTasks).length)).toBe(1);
    await page.context().close();
  });
});

describe('installing', () => {
  it('shows the progress, then the version and a success toast', async () => {
    const opened = await open_tools([tool('fresh')], {
      'action:probe.fresh': probe({ get_version: version(''), install: { hold: 'install' } }),
    });
    const { page } = opened;
    const install = row(page, 'tool.exe.fresh').getByRole('button', { name: 'install-button-tool.exe.fresh' });
    await install.click();
    const progress = row(page, 'tool.exe.fresh').getByLabel('install-progress');
    await expect.poll(() => progress.getAttribute('data-value')).toBe('50');
    await row(page, 'tool.exe.fresh').getByText('Downloading').waitFor();
    expect(await install.count()).toBe(0);
    await page.evaluate(() =>
      (window as unknown as { __stand_in__: { set_answer: (k: string, a: unknown) => void } }).__stand_in__.set_answer('action:probe.fresh', {
        ok: JSON.stringify({ status: 'ok', message: '', output_paths: [], content: { status: 'ok', message: '', output: { version: '4.2' } } }),
      }),
    );
    await release(page, 'install', { ok: JSON.stringify({ status: 'ok', message: '', output_paths: [], content: { status: 'ok', message: '', output: null } }) });
    await page.locator('.app-toast').filter({ hasText: 'fresh title is installed' }).waitFor();
    await row(page, 'tool.exe.fresh').getByText('v4.2').waitFor();
    expect(await row(page, 'tool.exe.fresh').getByLabel('installed', { exact: true }).count()).toBe(1);
    await page.context().close();
  });

  it('reports a failed installation in a toast and offers the button again', async () => {
    const { page } = await open_tools([tool('fails')], {
      'action:probe.fails': probe({ get_version: version(''), install: result({ status: 'error', message: 'Disk full', output: null }) }),
    });
    await row(page, 'tool.exe.fails').getByRole('button', { name: 'install-button-tool.exe.fails' }).click();
    await page.locator('.app-toast').filter({ hasText: 'Could not install fails title. Disk full' }).waitFor();
    await row(page, 'tool.exe.fails').getByRole('button', { name: 'install-button-tool.exe.fails' }).waitFor();
    await page.context().close();
  });
});
