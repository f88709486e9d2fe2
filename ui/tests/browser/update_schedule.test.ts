import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { open_page, start_session, type Session } from './support/browser';
import { healthy_back_end, HOUR_MS, START_TIME } from './support/fixtures';
import { json, result } from './support/stand_in_shell';

let session: Session;
beforeAll(async () => {
  session = await start_session();
});
afterAll(async () => {
  await session?.close();
});

const SKIP_LINES = [
  'Skip check app updates, less than 12 hours',
  'Skip update functions, less than 12 hours',
  'Skip update i18n, less than 12 hours',
];

function stored_times(hours_ago: number) {
  const time = START_TIME - hours_ago * HOUR_MS;
  return { appUpdatesCheckingLastTime: time, functionsUpdateLastTime: time, i18nUpdateLastTime: time };
}

async function run_schedule(opened: Awaited<ReturnType<typeof open_page>>) {
  await opened.page.getByRole('navigation').waitFor();
  await expect.poll(opened.keys).toContain('action:env.platform');
  await opened.page.clock.runFor(6_000);
}

describe('update schedule', () => {
  it('skips every step within 12 hours of the last run and says so', async () => {
    const opened = await open_page(session, {
      clock_at: START_TIME,
      answers: healthy_back_end({ 'config:ui:get_all': json({ lang: 'en', switchAutoUpdate: true, ...stored_times(11) }) }),
    });
    await run_schedule(opened);
    await expect.poll(() => opened.console_lines.filter((line) => line.startsWith('Skip '))).toEqual(SKIP_LINES);
    expect((await opened.keys()).filter((key) => key.includes('updater') || key === 'config:ui:set')).toEqual([]);
    await opened.page.context().close();
  });

  it('skips after the clock was set back before the stored times', async () => {
    const opened = await open_page(session, {
      clock_at: START_TIME,
      answers: healthy_back_end({ 'config:ui:get_all': json({ switchAutoUpdate: true, ...stored_times(-3) }) }),
    });
    await run_schedule(opened);
    await expect.poll(() => opened.console_lines.filter((line) => line.startsWith('Skip '))).toEqual(SKIP_LINES);
    await opened.page.context().close();
  });

  it('runs every step again 12 hours after the last run', async () => {
    const opened = await open_page(session, {
      clock_at: START_TIME,
      answers: healthy_back_end({ 'config:ui:get_all': json({ switchAutoUpdate: true, ...stored_times(12) }) }),
    });
    await run_schedule(opened);
    await expect.poll(opened.keys).toContain('action:updater.update_i18n');
    expect(await opened.keys()).toContain('plugin:updater|check');
    expect(await opened.keys()).toContain('action:updater.update_functions');
    await opened.page.context().close();
  });

  it('requests and logs nothing while auto-update is off', async () => {
    const opened = await open_page(session, {
      clock_at: START_TIME,
      answers: healthy_back_end({ 'config:ui:get_all': json({ switchAutoUpdate: false }) }),
    });
    await run_schedule(opened);
    // Let every timer due so far run before concluding that nothing happened.
    await expect.poll(opened.keys).toContain('action:tool_data.get_all_tools');
    await opened.page.clock.runFor(60_000);
    expect((await opened.keys()).filter((key) => key.includes('updater') || key === 'config:ui:set')).toEqual([]);
    expect(opened.console_lines.filter((line) => line.startsWith('Skip ') || line.startsWith('Checking'))).toEqual([]);
    await opened.page.context().close();
  });

  it('goes on with the data packs when the application check fails', async () => {
    const opened = await open_page(session, {
      clock_at: START_TIME,
      answers: healthy_back_end({
        'plugin:updater|check': { error: 'signature mismatch' },
        'action:updater.update_functions': { error: 'Invalid functions.json, missing url' },
      }),
    });
    await run_schedule(opened);
    await expect.poll(opened.keys).toContain('action:updater.update_i18n');
    expect(opened.console_lines).toContain('Failed to check app updates: signature mismatch');
    expect(opened.console_lines).toContain('functions.update error: Invalid functions.json, missing url');
    const logged = (await opened.calls())
      .filter((call) => call.key === 'action:log.error')
      .map((call) => JSON.parse(String(call.args.params)).msg);
    expect(logged).toContain('[FRONTEND] {"check.updates - error":"signature mismatch"}');
    expect(logged).toContain('[FRONTEND] {"functions.update - error":"Invalid functions.json, missing url"}');
    expect(await opened.page.evaluate(() => window.app.isUpdating)).toEqual({ functions: false, i18n: false });
    await opened.page.context().close();
  });

  it('checks at once when auto-update is switched on, within 12 hours and without storing the time', async () => {
    const opened = await open_page(session, {
      path: '/settings',
      answers: healthy_back_end({ 'config:ui:get_all': json({ switchAutoUpdate: false, ...stored_times(1) }) }),
    });
    const toggle = opened.page.getByRole('switch', { name: 'auto-update' });
    await opened.page.getByTestId('version-row').getByText('Version v0.7.2').waitFor();
    await toggle.click({ force: true });
    await expect.poll(opened.keys).toContain('plugin:updater|check');
    const saved = (await opened.calls()).filter((call) => call.key === 'config:ui:set').map((call) => JSON.parse(String(call.args.params)));
    expect(saved).toEqual([{ switchAutoUpdate: true }]);
    await opened.page.context().close();
  });

  it('on Windows offers the downloaded installer, and starts it from the notice', async () => {
    const opened = await open_page(session, {
      clock_at: START_TIME,
      answers: healthy_back_end({
        'action:env.platform': result('windows'),
        'plugin:updater|check': { ok: { version: '0.8.0', body: 'notes', currentVersion: '0.7.2' } },
        'action:updater.download_app_windows_installer': result('C:/Downloads/trevanquil-installer.exe'),
        'action:url.open': result(null),
      }),
    });
    await run_schedule(opened);
    const notice = opened.page.locator('#app-popover');
    await notice.getByText('Trevanquil v0.8.0').waitFor();
    await notice.getByRole('button', { name: 'app.version.install-now' }).click();
    await expect.poll(() => notice.count()).toBe(0);
    const opened_url = (await opened.calls()).find((call) => call.key === 'action:url.open');
    expect(JSON.parse(String(opened_url?.args.params))).toEqual({ url: 'C:/Downloads/trevanquil-installer.exe' });
    await opened.page.context().close();
  });

  it('on Windows shows no notice when the installer download fails', async () => {
    const opened = await open_page(session, {
      clock_at: START_TIME,
      answers: healthy_back_end({
        'action:env.platform': result('windows'),
        'plugin:updater|check': { ok: { version: '0.8.0', body: 'notes', currentVersion: '0.7.2' } },
        'action:updater.download_app_windows_installer': { error: 'HTTP 404' },
      }),
    });
    await run_schedule(opened);
    await expect.poll(() => opened.console_lines).toContain('updater.download_app_windows_installer error: HTTP 404');
    expect(await opened.page.locator('#app-popover').count()).toBe(0);
    expect(await opened.page.evaluate(() => window.app.version.latest)).toBe('0.8.0');
    expect(await opened.page.evaluate(() => window.app.version.updating)).toBe(false);
    await opened.page.context().close();
  });
});
