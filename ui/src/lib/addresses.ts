// The maker's addresses. Each one is a "ui" setting; the build carries the defaults, and a
// saved non-empty text replaces one.

declare const __RELEASE_BASE_DEFAULT__: string;

export interface Addresses {
  maker_site: string;
  feedback_board: string;
  support_email: string;
  chat_group_number: string;
  release_server: string;
}

export const ADDRESS_SETTING_KEYS: Record<keyof Addresses, string> = {
  maker_site: 'makerSiteAddress',
  feedback_board: 'feedbackBoardAddress',
  support_email: 'supportEmailAddress',
  chat_group_number: 'chatGroupNumber',
  release_server: 'releaseServerAddress',
};

export const DEFAULT_ADDRESSES: Addresses = {
  maker_site: 'https://trevanquil.app',
  feedback_board: 'https://trevanquil.app/feedback',
  support_email: 'support@trevanquil.app',
  // No chat group exists until the maker sets one; the row then shows no number.
  chat_group_number: '',
  release_server: typeof __RELEASE_BASE_DEFAULT__ === 'string' ? __RELEASE_BASE_DEFAULT__ : 'https://releases.trevanquil.app',
};

function without_trailing_slashes(text: string): string {
  return text.replace(/\/+$/, '');
}

export function resolve_addresses(settings: Record<string, unknown> | null | undefined): Addresses {
  const resolved = { ...DEFAULT_ADDRESSES };
  for (const field of Object.keys(ADDRESS_SETTING_KEYS) as (keyof Addresses)[]) {
    const saved = settings?.[ADDRESS_SETTING_KEYS[field]];
    if (typeof saved === 'string' && saved.trim() !== '') resolved[field] = saved.trim();
  }
  resolved.maker_site = without_trailing_slashes(resolved.maker_site);
  resolved.release_server = without_trailing_slashes(resolved.release_server);
  return resolved;
}

export function download_page_address(addresses: Addresses, lang: string): string {
  return `${addresses.maker_site}/${lang}`;
}

export function feedback_email_link(addresses: Addresses, version: string): string {
  return `mailto:${addresses.support_email}?subject=Feedback%20for%20Trevanquil%20v${version}`;
}

export function chat_group_image_address(addresses: Addresses, group: 'wechat' | 'qq'): string {
  return `${addresses.release_server}/contact/${group}-group.webp`;
}
