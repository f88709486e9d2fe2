import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';

import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';

import { open_page, start_session, type OpenedPage, type Session } from './support/browser';
import { creator_back_end, type TemplateFixture } from './support/creator_fixtures';
import { json, type AnswerTable, type RecordedCall } from './support/stand_in_shell';

let session: Session;
beforeAll(async () => {
  session = await start_session();
});
afterAll(async () => {
  await session?.close();
});

const CARD: TemplateFixture = {
  name: 'a-card',
  content: '<div style="display: flex; font-size: 40px; color: white"><p contenteditable="true">Hello card</p></div>',
  canvas: { background: 'white', width: 600, height: 400 },
};

async function open_creator(templates: TemplateFixture[], overrides: AnswerTable = {}): Promise<OpenedPage> {
  const opened = await open_page(session, { answers: creator_back_end(templates, overrides) });
  await opened.page.getByRole('button', { name: 'Create a file' }).click();
  await opened.page.getByRole('button', { name: 'button-html-to-image' }).click();
  await opened.page.getByTestId('creator-page').waitFor();
  return opened;
}

// Read from the lines, since the editor may sit hidden behind the other one.
const code_text = async (page: Page) => (await page.locator('#code-editor .cm-line').allTextContents()).join('\n');
const dom_frame = (page: Page) => page.frameLocator('[data-testid="dom-editor-frame"]');
// eslint-disable-next-line no-restricted-syntax -- reads the live design back as text
const dom_html = (page: Page) => dom_frame(page).locator('#dom-canvas').innerHTML();

function params(call: RecordedCall): Record<string, unknown> {
  return JSON.parse(String(call.args.params)) as Record<string, unknown>;
}

async function calls_of(opened: OpenedPage, key: string) {
  return (await opened.calls()).filter((call) => call.key === key).map(params);
}

describe('the creator page', () => {
  it('fills both editors from the first template, draws the SVG and renders the PNG at both sizes', async () => {
    const opened = await open_creator([{ ...CARD, name: 'b-second', content: '<p>second</p>' }, CARD]);
    const { page } = opened;
    await expect.poll(() => code_text(page)).toContain('Hello card');
    await expect.poll(() => dom_html(page)).toContain('Hello card');
    // The first template by name, with its canvas.
    await expect.poll(() => dom_frame(page).locator('body').evaluate((body) => body.ownerDocument.defaultView?.innerWidth)).toBe(600);
    await page.getByTestId('svg-picture').waitFor();
    await expect.poll(() => page.getByTestId('svg-bar').innerText()).toMatch(/SVG generated in \d+ ms/);
    await expect.poll(async () => (await calls_of(opened, 'action:image.svg_to_png')).length).toBe(2);
    const sizes = (await calls_of(opened, 'action:image.svg_to_png')).map(({ width, height }) => [width, height]);
    expect(sizes).toEqual([
      [600, 400],
      [1200, 800],
    ]);
    const svg = String((await calls_of(opened, 'action:image.svg_to_png'))[0].svg);
    // Text drawn as outlines: no text element, no font needed.
    expect(svg).toMatch(/^<svg/);
    expect(svg).not.toContain('<text');
    expect(svg).not.toContain('contenteditable');
    expect(await calls_of(opened, 'action:font.list_system_fonts')).toEqual([{ exts: ['ttf', 'woff', 'otf'] }]);
    await page.getByRole('button', { name: 'PNG', exact: true }).click();
    await expect.poll(() => page.getByTestId('png-bar').innerText()).toMatch(/PNG 2x generated in \d+ ms/);
    await page.context().close();
  });

  it('fills both editors with "<!-- empty -->" for a template without content', async () => {
    const { page } = await open_creator([{ name: 'blank', content: '' }]);
    await expect.poll(() => code_text(page)).toBe('<!-- empty -->');
    await expect.poll(() => dom_html(page)).toBe('<!-- empty -->');
    await page.context().close();
  });

  it('splits side by side from 800 px of main area and one above the other below', async () => {
    const { page } = await open_creator([CARD]);
    const main_width = () => page.locator('main').evaluate((main) => main.clientWidth);
    const viewport = page.viewportSize() ?? { width: 900, height: 640 };
    const aside = viewport.width - (await main_width());
    await page.setViewportSize({ width: 799 + aside, height: viewport.height });
    await expect.poll(main_width).toBe(799);
    await expect.poll(() => page.getByTestId('creator-page').getAttribute('data-orientation')).toBe('vertical');
    await page.setViewportSize({ width: 800 + aside, height: viewport.height });
    await expect.poll(main_width).toBe(800);
    await expect.poll(() => page.getByTestId('creator-page').getAttribute('data-orientation')).toBe('horizontal');
    await page.context().close();
  });

  it('runs nothing of a design: no handler, no link, no script', async () => {
    const hostile = [
      '<div style="display: flex; flex-direction: column">',
      '<img src="x" onerror="document.body.setAttribute(\'data-ran\', \'onerror\'); parent.postMessage(\'ran\', \'*\')">',
      '<a id="go" href="javascript:document.body.setAttribute(\'data-ran\', \'link\')">go</a>',
      '<svg><script>document.body.setAttribute("data-ran", "svg")</script></svg>',
      '<p>after</p></div>',
    ].join('');
    const opened = await open_creator([{ name: 'hostile', content: hostile }]);
    const { page } = opened;
    await page.evaluate(() => {
      window.addEventListener('message', (event) => {
        if (event.data === 'ran') document.body.setAttribute('data-ran', 'parent');
      });
    });
    await expect.poll(() => dom_html(page)).toContain('after');
    await dom_frame(page).locator('#go').click();
    // The policy refuses each one and says so.
    await expect.poll(() => opened.console_lines.filter((line) => line.includes('Content Security Policy')).length).toBeGreaterThan(0);
    expect(await dom_frame(page).locator('body').getAttribute('data-ran')).toBeNull();
    expect(await page.locator('body').getAttribute('data-ran')).toBeNull();
    expect(await page.getByTestId('dom-editor-frame').getAttribute('sandbox')).toBe('allow-scripts');
    await page.context().close();
  });

  it("shows the renderer's display-flex demand for two top-level elements", async () => {
    const { page } = await open_creator([{ name: 'two', content: '<p>one</p>\n<p>two</p>' }]);
    await expect
      .poll(() => page.getByTestId('svg-error').innerText())
      .toBe('Error: Expected <div> to have explicit "display: flex" or "display: none" if it has more than one child node.');
    await page.context().close();
  });

  it('removes a typed script from the design, keeps it in the code editor and says so', async () => {
    const { page } = await open_creator([CARD]);
    await expect.poll(() => dom_html(page)).toContain('Hello card');
    await page.getByRole('button', { name: 'Code', exact: true }).click();
    await page.locator('#code-editor .cm-content').click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type('<script>x()</script><style>p{}</style>');
    await page.getByText('不支持 script 和 style 标签, 已被清除').first().waitFor();
    expect(await code_text(page)).toContain('<script>x()</script>');
    await expect.poll(() => dom_html(page)).not.toContain('style>');
    expect(await dom_html(page)).not.toContain('script');
    await page.context().close();
  });

  it('keeps code, template, canvas and tabs when the page is left and opened again', async () => {
    const opened = await open_creator([CARD]);
    const { page } = opened;
    await expect.poll(() => code_text(page)).toContain('Hello card');
    await page.getByRole('button', { name: 'Code', exact: true }).click();
    await page.locator('#code-editor .cm-content').click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type('<p>typed</p>');
    await expect.poll(() => dom_html(page)).toContain('typed');
    await page.getByRole('button', { name: 'PNG', exact: true }).click();

    const nav = page.getByRole('navigation');
    await nav.getByRole('button', { name: 'Settings' }).click();
    await page.getByTestId('version-row').waitFor();
    await nav.getByRole('button', { name: 'Creator' }).click();
    await page.getByTestId('creator-page').waitFor();

    await expect.poll(() => code_text(page)).toContain('typed');
    await expect.poll(() => dom_html(page)).toContain('typed');
    expect(await page.getByRole('button', { name: 'Code', exact: true }).getAttribute('data-variant')).toBe('filled');
    expect(await page.getByRole('button', { name: 'PNG', exact: true }).getAttribute('data-variant')).toBe('filled');
    await expect.poll(() => dom_frame(page).locator('body').evaluate((body) => body.ownerDocument.defaultView?.innerHeight)).toBe(400);
    expect((await calls_of(opened, 'action:template.list_templates')).length).toBe(1);
    expect((await calls_of(opened, 'action:template.get_template_content')).length).toBe(1);
    await page.context().close();
  });

  it('opens the style menu on an element, which gets 12 px at once; the menu lists the system fonts and an empty size removes it', async () => {
    const { page } = await open_creator([{ name: 'plain', content: '<div style="display: flex"><p id="plain">No size</p></div>' }]);
    await expect.poll(() => dom_html(page)).toContain('No size');
    await dom_frame(page).locator('#plain').click({ button: 'right' });
    await page.getByTestId('dom-context-menu').waitFor();
    // The tip goes when the menu first opens.
    expect(await page.getByText('Right-click an element to style it').count()).toBe(0);
    await expect.poll(() => code_text(page)).toContain('style="font-size: 12px;"');
    expect(await page.getByRole('textbox', { name: 'font-size' }).inputValue()).toBe('12');
    await page.getByTestId('dom-context-menu').locator('input').first().click();
    await page.getByRole('option', { name: /DejaVu Sans/ }).click();
    await expect.poll(() => code_text(page)).toContain('font-family: &quot;DejaVu Sans&quot;');
    await page.getByRole('textbox', { name: 'font-size' }).fill('');
    await expect.poll(() => code_text(page)).not.toContain('font-size');
    await page.context().close();
  });

  it('saves the PNG through the save dialog and "file.write"', async () => {
    const opened = await open_creator([CARD], { 'plugin:dialog|save': { ok: '/picked/out.png' } });
    const { page } = opened;
    await page.getByRole('button', { name: 'PNG', exact: true }).click();
    await expect.poll(() => page.getByTestId('png-bar').innerText()).toMatch(/PNG 2x generated/);
    await page.getByRole('button', { name: 'save-button' }).click();
    await expect.poll(async () => (await calls_of(opened, 'action:file.write')).length).toBe(1);
    const [write] = await calls_of(opened, 'action:file.write');
    expect(write.output_file).toBe('/picked/out.png');
    expect(write.format).toBe('bytes');
    expect((write.content as number[]).slice(0, 4)).toEqual([137, 80, 78, 71]);
    const save = (await opened.calls()).find((call) => call.key === 'plugin:dialog|save');
    expect(save?.args).toMatchObject({ options: { filters: [{ extensions: ['png'] }] } });
    await page.context().close();
  });
});

// Emoji pictures from a folder on 127.0.0.1, named by the settings' emoji address.
const EMOJI_SVG = '<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 36 36"><circle cx="18" cy="18" r="18" fill="#fc0"/></svg>';

async function start_emoji_server(): Promise<{ origin: string; requests: string[]; server: Server }> {
  const requests: string[] = [];
  const server = createServer((request, response) => {
    requests.push(request.url ?? '');
    response.writeHead(200, { 'content-type': 'image/svg+xml', 'access-control-allow-origin': '*' });
    response.end(EMOJI_SVG);
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  return { origin: `http://127.0.0.1:${(server.address() as AddressInfo).port}`, requests, server };
}

describe('emoji in the creator', () => {
  // U+1F973 is beyond the system font's emoji, so it comes as a picture.
  it('draws an emoji the fonts lack as the picture of the chosen set, fetched once per set and code', async () => {
    const emoji = await start_emoji_server();
    try {
      const opened = await open_creator([{ name: 'smile', content: '<div style="display: flex; font-size: 40px">Hi \u{1f973}</div>' }], {
        'config:ui:get_all': json({ lang: 'en', creatorEmojiBase: `${emoji.origin}/emoji` }),
      });
      const { page } = opened;
      await expect.poll(() => emoji.requests).toEqual(['/emoji/twemoji/1f973.svg']);
      await expect.poll(async () => (await calls_of(opened, 'action:image.svg_to_png')).length).toBeGreaterThan(0);
      const svg = String((await calls_of(opened, 'action:image.svg_to_png'))[0].svg);
      expect(svg).toContain(`data:image/svg+xml;base64,${Buffer.from(EMOJI_SVG).toString('base64')}`);

      await page.getByRole('button', { name: 'creator-config-button' }).click();
      await page.locator('input[placeholder="Select Emoji Type"]').click();
      await page.getByRole('option', { name: 'Noto Emoji' }).click();
      await expect.poll(() => emoji.requests).toEqual(['/emoji/twemoji/1f973.svg', '/emoji/noto/1F973.svg']);
      await page.context().close();
    } finally {
      emoji.server.close();
    }
  });
});
