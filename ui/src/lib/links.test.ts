import { describe, expect, it } from 'vitest';

import { chat_group_image_address, download_page_address, feedback_email_link, resolve_addresses, DEFAULT_ADDRESSES } from './addresses';
import { link_with_referrer } from './links';

const SITE = 'https://trevanquil.app';

describe('link_with_referrer', () => {
  it.each([
    ['mailto is opened unchanged', 'mailto:support@trevanquil.app?subject=Hi', 'mailto:support@trevanquil.app?subject=Hi'],
    ['own site without a query', `${SITE}/en`, `${SITE}/en?referrer=app`],
    ['own site with a query', `${SITE}/download?a=1`, `${SITE}/download?a=1&referrer=app`],
    ['other site without a query', 'https://example.org/tool', `https://example.org/tool?referrer=${SITE}/?app`],
    ['other site with a query', 'https://example.org/tool?v=2', `https://example.org/tool?v=2&referrer=${SITE}/?app`],
    // Other schemes pass through; the back end refuses them and the page shows its error.
    ['a file address is passed on for the back end to refuse', 'file:///etc/passwd', `file:///etc/passwd?referrer=${SITE}/?app`],
  ])('%s', (_name, url, expected) => {
    expect(link_with_referrer(url, SITE)).toBe(expected);
  });
});

describe('addresses', () => {
  it('uses the built-in defaults when nothing is saved', () => {
    expect(resolve_addresses({})).toEqual(DEFAULT_ADDRESSES);
    expect(resolve_addresses(undefined)).toEqual(DEFAULT_ADDRESSES);
  });

  it('takes saved non-empty texts and trims trailing slashes of sites', () => {
    const addresses = resolve_addresses({
      makerSiteAddress: 'http://127.0.0.1:8080/',
      feedbackBoardAddress: 'https://board.example/trevanquil',
      supportEmailAddress: 'help@example.org',
      chatGroupNumber: '12345',
      releaseServerAddress: 'http://127.0.0.1:9000//',
    });
    expect(addresses).toEqual({
      maker_site: 'http://127.0.0.1:8080',
      feedback_board: 'https://board.example/trevanquil',
      support_email: 'help@example.org',
      chat_group_number: '12345',
      release_server: 'http://127.0.0.1:9000',
    });
  });

  it('ignores empty and non-text settings', () => {
    expect(resolve_addresses({ makerSiteAddress: '  ', supportEmailAddress: 7 })).toEqual(DEFAULT_ADDRESSES);
  });

  it('builds the download page, e-mail link and chat-group images', () => {
    const addresses = resolve_addresses({});
    expect(download_page_address(addresses, 'de')).toBe(`${DEFAULT_ADDRESSES.maker_site}/de`);
    expect(feedback_email_link(addresses, '0.7.2')).toBe(
      `mailto:${DEFAULT_ADDRESSES.support_email}?subject=Feedback%20for%20Trevanquil%20v0.7.2`,
    );
    expect(chat_group_image_address(addresses, 'qq')).toBe(`${DEFAULT_ADDRESSES.release_server}/contact/qq-group.webp`);
  });
});
