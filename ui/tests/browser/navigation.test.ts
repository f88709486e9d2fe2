import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { open_page, start_session, type Session } from './support/browser';
import { healthy_back_end } from './support/fixtures';

let session: Session;
beforeAll(async () => {
  session = await start_session();
});
afterAll(async () => {
  await session?.close();
});

describe('routes and navigation', () => {
  it('loads "/settings" directly and shows the running version', async () => {
    const { page } = await open_page(session, { path: '/settings', answers: healthy_back_end() });
    await page.getByTestId('version-row').getByText('Version v0.7.2').waitFor();
    const current = page.getByRole('navigation').getByRole('button', { name: 'Settings' });
    expect(await current.getAttribute('aria-current')).toBe('page');
    expect(await page.getByRole('navigation').getByRole('button', { name: 'Home' }).getAttribute('aria-current')).toBeNull();
    await page.context().close();
  });

  it('shows the spinner while the code of a page loads on its first visit', async () => {
    const { page } = await open_page(session, { answers: healthy_back_end() });
    await page.getByRole('navigation').getByRole('button', { name: 'Home' }).waitFor();
    let release_chunk: () => void = () => undefined;
    const chunk_held = new Promise<void>((resolve) => {
      void page.route(/\/assets\/settings-[^/]+\.js$/, async (route) => {
        resolve();
        await new Promise<void>((release) => (release_chunk = release));
        await route.continue();
      });
    });
    await page.getByRole('navigation').getByRole('button', { name: 'Settings' }).click();
    await chunk_held;
    await page.getByTestId('page-spinner').waitFor();
    release_chunk();
    await page.getByTestId('version-row').waitFor();
    expect(await page.getByTestId('page-spinner').count()).toBe(0);
    await page.context().close();
  });

  it('shows the page error inside the frame when a page cannot be shown', async () => {
    const { page } = await open_page(session, { answers: healthy_back_end() });
    await page.getByRole('navigation').getByRole('button', { name: 'Home' }).waitFor();
    await page.route(/\/assets\/settings-[^/]+\.js$/, (route) => route.abort());
    await page.getByRole('navigation').getByRole('button', { name: 'Settings' }).click();
    // "Page error" read through the messages of the translation.
    await page.getByText('Something went wrong').waitFor();
    expect(await page.getByRole('navigation').getByRole('button').count()).toBe(3);
    await page.context().close();
  });

  it('shows 404 inside the frame for a path that is no route', async () => {
    const { page } = await open_page(session, { path: '/no/such/page', answers: healthy_back_end() });
    await page.getByText('404', { exact: true }).waitFor();
    expect(await page.getByRole('navigation').getByRole('button').count()).toBe(3);
    await page.context().close();
  });

  it('refuses back and forward steps of the history', async () => {
    const { page } = await open_page(session, { answers: healthy_back_end() });
    const nav = page.getByRole('navigation');
    await nav.getByRole('button', { name: 'Settings' }).click();
    await page.getByTestId('version-row').waitFor();
    await nav.getByRole('button', { name: 'Tools' }).click();
    await page.waitForURL(/\/tools$/);

    // A refused step is undone at once: one popstate for the step, one for its reversal.
    const step_back_and_wait = () =>
      page.evaluate(
        () =>
          new Promise<void>((resolve) => {
            let seen = 0;
            const count = () => {
              seen += 1;
              if (seen === 2) {
                window.removeEventListener('popstate', count);
                resolve();
              }
            };
            window.addEventListener('popstate', count);
            history.back();
          }),
      );
    await step_back_and_wait();
    expect(new URL(page.url()).pathname).toBe('/tools');
    expect(await nav.getByRole('button', { name: 'Tools' }).getAttribute('aria-current')).toBe('page');
    await step_back_and_wait();
    expect(new URL(page.url()).pathname).toBe('/tools');

    // Navigation the interface starts itself still proceeds.
    await nav.getByRole('button', { name: 'Home' }).click();
    await page.waitForURL((url) => url.pathname === '/');
    await page.context().close();
  });

  it('shows the Tasks entry from the next page change after a task exists, with its badge', async () => {
    const { page } = await open_page(session, { answers: healthy_back_end() });
    const nav = page.getByRole('navigation');
    await nav.getByRole('button', { name: 'Home' }).waitFor();
    await page.evaluate(() => {
      window.fileTaskManager.tasks['1'] = {
        task_id: '1',
        task_type: 'file',
        function_name: 'file.x',
        status: { running: false, result_read_times: 0, result_read: false },
        result: { status: 'error', message: '', output: null },
      };
    });
    expect(await nav.getByRole('button', { name: 'Tasks' }).count()).toBe(0);
    await nav.getByRole('button', { name: 'Tools' }).click();
    await nav.getByRole('button', { name: 'Tasks' }).waitFor();
    expect(await page.locator('.nav-tasks-badge').getAttribute('data-badge')).toBe('failed');
    await nav.getByRole('button', { name: 'Tasks' }).click();
    await page.waitForURL(/\/tasks$/);
    await expect.poll(() => page.locator('.nav-tasks-badge').getAttribute('data-badge')).toBe('hidden');
    await page.context().close();
  });

  it('keeps the Creator entry once the creator page has been shown', async () => {
    const { page } = await open_page(session, { path: '/creator', answers: healthy_back_end() });
    const nav = page.getByRole('navigation');
    await nav.getByRole('button', { name: 'Creator' }).waitFor();
    await nav.getByRole('button', { name: 'Settings' }).click();
    await page.getByTestId('version-row').waitFor();
    expect(await nav.getByRole('button').allTextContents()).toEqual(['Home', 'Creator', 'Tools', 'Settings']);
    await page.context().close();
  });
});
