import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { open_page, start_session, type Session } from './support/browser';
import { GERMAN, healthy_back_end } from './support/fixtures';
import { json, result } from './support/stand_in_shell';

let session: Session;
beforeAll(async () => {
  session = await start_session();
});
afterAll(async () => {
  await session?.close();
});

function sent_params(call: { args: Record<string, unknown> } | undefined): unknown {
  return call ? JSON.parse(String(call.args.params)) : undefined;
}

describe('settings page', () => {
  it('changes the language: loads the translation, saves it and every text switches', async () => {
    const { page, calls } = await open_page(session, { path: '/settings', answers: healthy_back_end() });
    await page.getByTestId('language-row').waitFor();
    await page.evaluate((german) => {
      (window as unknown as { __stand_in__: { set_answer: (key: string, answer: unknown) => void } }).__stand_in__.set_answer(
        'action:i18n.load.translation',
        { ok: JSON.stringify({ status: 'ok', message: '', output_paths: [], content: german }) },
      );
    }, GERMAN);

    await page.getByLabel('Language selection').first().click();
    await page.getByRole('option', { name: 'Deutsch' }).click();
    await page.getByRole('navigation').getByRole('button', { name: 'Einstellungen' }).waitFor();
    expect(await page.getByRole('navigation').getByRole('button').allTextContents()).toEqual(['Start', 'Werkzeuge', 'Einstellungen']);
    expect(await page.evaluate(() => document.documentElement.lang)).toBe('de');

    const all = await calls();
    const load = all.filter((call) => call.key === 'action:i18n.load.translation').at(-1);
    expect(sent_params(load)).toEqual({ lang_code: 'de' });
    const saves = all.filter((call) => call.key === 'config:ui:set').map(sent_params);
    expect(saves).toContainEqual({ lang: 'de' });
    await page.context().close();
  });

  it('opened before the saved settings arrive, the select shows the saved language once they do', async () => {
    const { page } = await open_page(session, {
      path: '/settings',
      answers: healthy_back_end({ 'config:ui:get_all': { hold: 'settings' }, 'action:i18n.load.translation': result(GERMAN) }),
    });
    // The page is up while the settings are still on their way.
    await page.getByTestId('language-row').waitFor();
    const released = await page.evaluate(() =>
      (window as unknown as { __stand_in__: { release: (name: string, answer: { ok: unknown }) => number } }).__stand_in__.release(
        'settings',
        { ok: JSON.stringify({ lang: 'de' }) },
      ),
    );
    expect(released).toBe(1);
    await page.getByRole('navigation').getByRole('button', { name: 'Einstellungen' }).waitFor();
    await expect.poll(() => page.getByLabel('Language selection').first().inputValue()).toBe('Deutsch');
    await page.context().close();
  });

  it('keeps texts and the saved language when the new translation fails to load', async () => {
    const { page, calls } = await open_page(session, { path: '/settings', answers: healthy_back_end() });
    await page.getByTestId('language-row').waitFor();
    await page.evaluate(() => {
      (window as unknown as { __stand_in__: { set_answer: (key: string, answer: unknown) => void } }).__stand_in__.set_answer(
        'action:i18n.load.translation',
        { error: 'No translation for de' },
      );
    });
    const select = page.getByLabel('Language selection').first();
    await select.click();
    await page.getByRole('option', { name: 'Deutsch' }).click();
    await page.getByText('Failed to load the translation: No translation for de').waitFor();

    expect(await page.getByRole('navigation').getByRole('button').allTextContents()).toEqual(['Home', 'Tools', 'Settings']);
    expect(await select.inputValue()).toBe('English');
    expect((await calls()).filter((call) => call.key === 'config:ui:set').map(sent_params)).not.toContainEqual({ lang: 'de' });
    expect(await page.evaluate(() => window.app.config.ui.lang)).toBe('en');
    await page.context().close();
  });

  it('announces a newer version found by the manual check, with its notes, and leaves the stored time alone', async () => {
    const { page, calls } = await open_page(session, {
      path: '/settings',
      answers: healthy_back_end({
        'config:ui:get_all': json({ lang: 'en', switchAutoUpdate: false, appUpdatesCheckingLastTime: 42 }),
        'plugin:updater|check': { ok: { version: '0.7.10', date: null, body: { en: 'Faster', zh: '更快' }, currentVersion: '0.7.2' } },
      }),
    });
    const row = page.getByTestId('version-row');
    await row.getByText('Version v0.7.2').waitFor();
    await row.getByRole('button', { name: 'Check' }).click();
    await row.getByTestId('latest-version').waitFor();
    expect(await row.getByTestId('version-state').textContent()).toBe('New version available: v0.7.10');
    await row.getByTestId('latest-version').hover();
    await page.getByRole('tooltip').getByText('Faster').waitFor();
    expect((await calls()).filter((call) => call.key === 'config:ui:set')).toEqual([]);
    expect(await page.evaluate(() => window.app.config.ui.appUpdatesCheckingLastTime)).toBe(42);
    await page.context().close();
  });

  it('says the version is up to date when no newer one is offered', async () => {
    const { page } = await open_page(session, { path: '/settings', answers: healthy_back_end() });
    const row = page.getByTestId('version-row');
    await row.getByText('Version v0.7.2').waitFor();
    await row.getByRole('button', { name: 'Check' }).click();
    await row.getByText('Trevanquil is up to date').waitFor();
    await page.context().close();
  });

  it('shows the back end refusing a link as an error toast', async () => {
    const { page, calls } = await open_page(session, {
      path: '/settings',
      answers: healthy_back_end({ 'action:url.open': { error: 'Only http, https and mailto addresses can be opened' } }),
    });
    await page.getByTestId('email-row').getByRole('button', { name: 'app.settings.feedback.open-email' }).click();
    await page.getByText('Only http, https and mailto addresses can be opened').waitFor();
    const opened = (await calls()).find((call) => call.key === 'action:url.open');
    expect(sent_params(opened)).toEqual({ url: 'mailto:support@trevanquil.app?subject=Feedback%20for%20Trevanquil%20v0.7.2' });
    await page.context().close();
  });

  it('opens the download page of the maker set in the settings, for the current language', async () => {
    const { page, calls } = await open_page(session, {
      path: '/settings',
      answers: healthy_back_end({
        'config:ui:get_all': json({ lang: 'de', makerSiteAddress: 'https://maker.example' }),
        'action:url.open': result(null),
      }),
    });
    await page.getByTestId('version-row').getByRole('button', { name: /Download page/ }).click();
    await expect.poll(async () => (await calls()).some((call) => call.key === 'action:url.open')).toBe(true);
    const opened = (await calls()).find((call) => call.key === 'action:url.open');
    expect(sent_params(opened)).toEqual({ url: 'https://maker.example/de?referrer=app' });
    await page.context().close();
  });

  it('shows the chat groups instead of e-mail for the Chinese interface', async () => {
    const { page } = await open_page(session, {
      path: '/settings',
      answers: healthy_back_end({ 'config:ui:get_all': json({ lang: 'zh', releaseServerAddress: 'http://127.0.0.1:9' }) }),
    });
    await page.getByTestId('chat-group-row').waitFor();
    expect(await page.getByTestId('email-row').count()).toBe(0);
    await page.getByRole('button', { name: 'QQ群' }).click();
    expect(await page.getByRole('img', { name: 'QQ群' }).getAttribute('src')).toBe('http://127.0.0.1:9/contact/qq-group.webp');
    await page.context().close();
  });

  it('shows the developer-tools button only in a debug build', async () => {
    for (const debug of [false, true]) {
      const { page, keys } = await open_page(session, {
        path: '/settings',
        answers: healthy_back_end({ 'action:env.is_debug': result(debug) }),
      });
      await page.getByTestId('version-row').waitFor();
      await expect.poll(keys).toContain('action:env.is_debug');
      await expect.poll(() => page.getByRole('button', { name: 'dev tools' }).count()).toBe(debug ? 1 : 0);
      await page.context().close();
    }
  });
});
