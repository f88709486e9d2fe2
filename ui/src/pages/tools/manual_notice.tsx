// The notice of a tool that cannot be installed automatically, with the links for the
// current language.

import { Anchor, Group } from '@mantine/core';

import { get_lang, open_link, usePassingProps } from '../../state';
import { ExternalLinkIcon } from './icons';

interface ManualLink {
  text: string;
  url: string;
}

function links_for(manual: unknown, lang: string): ManualLink[] {
  if (!manual || typeof manual !== 'object' || !Object.hasOwn(manual, lang)) return [];
  const links = (manual as Record<string, { links?: unknown }>)[lang]?.links;
  if (!Array.isArray(links)) return [];
  return links
    .filter((link) => link && typeof link === 'object')
    .map((link: { text?: unknown; url?: unknown }) => ({ text: String(link.text ?? ''), url: String(link.url ?? '') }));
}

export function ManualNotice({ manual }: { manual: unknown }) {
  const { T } = usePassingProps();
  const links = links_for(manual, get_lang());
  return (
    <Group gap={6} className="tool-manual-notice" data-testid="manual-notice">
      <span>{T('Please install it manually.')}</span>
      {links.length > 0 && <span>{T('You can refer to')}</span>}
      {links.map((link, index) => (
        <Anchor key={index} size="xs" component="button" type="button" onClick={() => open_link(link.url)}>
          {link.text} <ExternalLinkIcon size={12} />
        </Anchor>
      ))}
    </Group>
  );
}
