// Debian's Chromium, started through playwright-core with the flags this machine needs.

import { chromium, type Browser, type ConsoleMessage, type Page } from 'playwright-core';

import { start_static_server, type StaticServer } from './static_server';
import { install_stand_in, type AnswerTable, type RecordedCall } from './stand_in_shell';

const CHROMIUM = process.env.TREVANQUIL_CHROMIUM ?? '/usr/bin/chromium';

const FLAGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

export interface Session {
  browser: Browser;
  server: StaticServer;
  close: () => Promise<void>;
}

// One browser and one server per test file; each test opens its own page (fresh profile
// state comes from a fresh browser context).
export async function start_session(): Promise<Session> {
  const server = await start_static_server();
  const browser = await chromium.launch({ executablePath: CHROMIUM, headless: true, args: FLAGS });
  return {
    browser,
    server,
    close: async () => {
      await browser.close();
      await server.close();
    },
  };
}

export interface OpenedPage {
  page: Page;
  console_lines: string[];
  calls: () => Promise<RecordedCall[]>;
  keys: () => Promise<string[]>;
}

export interface OpenOptions {
  path?: string;
  answers: AnswerTable;
  // A fake clock starting at this time; it flows on by itself and tests fast-forward it.
  clock_at?: number;
}

function console_text(message: ConsoleMessage): string {
  return message.text();
}

export async function open_page(session: Session, { path = '/', answers, clock_at }: OpenOptions): Promise<OpenedPage> {
  const context = await session.browser.newContext({ viewport: { width: 900, height: 640 }, locale: 'en-US' });
  const page = await context.newPage();
  const console_lines: string[] = [];
  page.on('console', (message) => console_lines.push(console_text(message)));
  page.on('pageerror', (error) => console_lines.push(`pageerror: ${error.message}`));
  if (clock_at !== undefined) await page.clock.install({ time: clock_at });
  await page.addInitScript(install_stand_in, answers);
  await page.goto(`${session.server.origin}${path}`);
  const calls = () => page.evaluate(() => (window as unknown as { __stand_in__: { calls: RecordedCall[] } }).__stand_in__.calls);
  return {
    page,
    console_lines,
    calls,
    keys: async () => (await calls()).map((call) => call.key),
  };
}
