import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { open_page, start_session, type Session } from './support/browser';
import { healthy_back_end, START_TIME } from './support/fixtures';
import { result } from './support/stand_in_shell';

let session: Session;
beforeAll(async () => {
  session = await start_session();
});
afterAll(async () => {
  await session?.close();
});

describe('start-up', () => {
  it('asks for settings and texts at once, definitions after a second, updates five seconds after the platform', async () => {
    const opened = await open_page(session, { answers: healthy_back_end(), clock_at: START_TIME });
    const { page, keys, calls } = opened;
    await page.getByRole('button', { name: 'Settings' }).waitFor();

    const first = await keys();
    expect(first.slice(0, 2)).toEqual(['config:ui:get_all', 'config:file_function:get_all']);
    for (const key of ['action:i18n.load.languages', 'action:i18n.load.translation', 'action:env.is_debug', 'action:env.platform']) {
      expect(first).toContain(key);
    }
    expect(first.indexOf('action:i18n.load.translation')).toBeGreaterThan(first.indexOf('config:ui:get_all'));
    const translation_call = (await calls()).find((call) => call.key === 'action:i18n.load.translation');
    expect(JSON.parse(String(translation_call?.args.params))).toEqual({ lang_code: 'en' });

    await page.clock.runFor(6_000);
    await expect.poll(keys).toContain('action:updater.update_i18n');
    const at = async (key: string) => (await calls()).find((call) => call.key === key)?.at ?? Number.NaN;
    // The definition loads wait one second after the first display, the update schedule
    // five seconds after the platform answered.
    expect((await at('action:load.tools')) - (await at('action:env.platform'))).toBeGreaterThanOrEqual(1_000);
    expect((await at('action:load.file.functions')) - (await at('action:env.platform'))).toBeGreaterThanOrEqual(1_000);
    expect((await at('plugin:updater|check')) - (await at('action:env.platform'))).toBeGreaterThanOrEqual(5_000);
    expect((await keys()).indexOf('action:tool_data.get_all_tools')).toBeGreaterThan((await keys()).indexOf('action:load.tools'));
    expect(await page.evaluate(() => window.app.tools)).toEqual({ items: {}, exe_names: [], model_names: [] });

    const update_keys = (await keys()).filter((key) => /updater|config:ui:set/.test(key));
    // First start: all three run, each storing its time before its request.
    expect(update_keys).toEqual([
      'config:ui:set',
      'plugin:updater|check',
      'config:ui:set',
      'action:updater.update_functions',
      'config:ui:set',
      'action:updater.update_i18n',
    ]);
    const stored = (await calls()).filter((call) => call.key === 'config:ui:set').map((call) => JSON.parse(String(call.args.params)));
    expect(stored.map((items) => Object.keys(items)[0])).toEqual([
      'appUpdatesCheckingLastTime',
      'functionsUpdateLastTime',
      'i18nUpdateLastTime',
    ]);
    for (const items of stored) expect(Object.values(items)[0]).toBeGreaterThanOrEqual(START_TIME + 5_000);
    await page.context().close();
  });

  it('shows the navigation with Home, Tools and Settings and no Tasks entry', async () => {
    const { page } = await open_page(session, { answers: healthy_back_end() });
    const nav = page.getByRole('navigation');
    await nav.getByRole('button', { name: 'Home' }).waitFor();
    expect(await nav.getByRole('button').allTextContents()).toEqual(['Home', 'Tools', 'Settings']);
    await page.context().close();
  });

  it('renders texts empty until the translation arrives', async () => {
    const { page } = await open_page(session, {
      answers: healthy_back_end({ 'action:i18n.load.translation': { pending: true } }),
    });
    const buttons = page.getByRole('navigation').getByRole('button');
    await expect.poll(() => buttons.count()).toBe(3);
    expect(await buttons.allTextContents()).toEqual(['', '', '']);
    await page.context().close();
  });

  it('falls back to the keys when the translation fails to load', async () => {
    const { page, console_lines } = await open_page(session, {
      answers: healthy_back_end({ 'action:i18n.load.translation': { error: 'Translation file not found' } }),
    });
    const nav = page.getByRole('navigation');
    await nav.getByRole('button', { name: 'app.home.title' }).waitFor();
    expect(await nav.getByRole('button').allTextContents()).toEqual(['app.home.title', 'app.tools.title', 'app.settings.title']);
    expect(console_lines).toContain('Translation file not found');
    await page.context().close();
  });

  it('keeps the placeholder settings and logs when the settings cannot be read', async () => {
    const { page, console_lines, keys } = await open_page(session, {
      answers: healthy_back_end({ 'config:ui:get_all': { error: 'Failed to acquire lock ui' } }),
    });
    await expect.poll(() => console_lines).toContain('get_config_all.ui: Failed to acquire lock ui');
    expect(console_lines).toContain('get_config_all error: Failed to acquire lock ui');
    // No translation is asked for without the settings.
    expect(await keys()).not.toContain('action:i18n.load.translation');
    expect(await keys()).toContain('action:log.error');
    expect(await page.evaluate(() => window.app.config.ui)).toEqual({});
    await page.context().close();
  });

  it('creates the globals before rendering and records a failed language list', async () => {
    const { page } = await open_page(session, {
      answers: healthy_back_end({ 'action:i18n.load.languages': { error: 'no languages.json' } }),
    });
    await expect
      .poll(() => page.evaluate(() => window.app.languages.error))
      .toBe('Failed to load languages: no languages.json');
    await page.getByRole('navigation').waitFor();
    const shapes = await page.evaluate(() => ({
      prepared: window.fileTaskManager.prepared,
      tasks: window.fileTaskManager.tasks,
      tool_tasks: window.toolTasks,
      creator: window.creator,
      worker_container: document.getElementById('function-worker-container')?.hidden,
      switch_on: window.app.config.ui.switchAutoUpdate,
    }));
    expect(shapes).toEqual({
      prepared: { file_function_name: '', save_to: {}, args: {} },
      tasks: {},
      tool_tasks: {},
      creator: { curEditor: 'dom', curPreview: 'svg', fonts: {}, png: {}, svg: {} },
      worker_container: true,
      switch_on: true,
    });
    await page.context().close();
  });

  it('switches the context menu off in a release build only', async () => {
    for (const [debug, prevented] of [
      [false, true],
      [true, false],
    ] as const) {
      const { page, keys } = await open_page(session, { answers: healthy_back_end({ 'action:env.is_debug': result(debug) }) });
      await expect.poll(keys).toContain('action:env.is_debug');
      await page.getByRole('button', { name: 'Home' }).waitFor();
      await expect
        .poll(() => page.evaluate(() => window.app.event_bounds.disable_context_menu === true))
        .toBe(prevented);
      const was_prevented = await page.evaluate(() => {
        const event = new MouseEvent('contextmenu', { bubbles: true, cancelable: true });
        document.body.dispatchEvent(event);
        return event.defaultPrevented;
      });
      expect(was_prevented).toBe(prevented);
      await page.context().close();
    }
  });

  it('runs no update schedule without a platform', async () => {
    const { page, keys } = await open_page(session, {
      answers: healthy_back_end({ 'action:env.platform': { error: 'no platform' } }),
      clock_at: START_TIME,
    });
    await page.getByRole('button', { name: 'Home' }).waitFor();
    await page.clock.runFor(60_000);
    await expect.poll(keys).toContain('action:tool_data.get_all_tools');
    expect((await keys()).filter((key) => key.includes('updater'))).toEqual([]);
    await page.context().close();
  });
});
