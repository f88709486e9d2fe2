// The address that an outbound link really opens: the maker's own pages learn that the
// program sent the visitor, other sites learn it came by way of the maker's site.
export function link_with_referrer(url: string, site_address: string): string {
  if (url.startsWith('mailto:')) return url;
  const joiner = url.includes('?') ? '&' : '?';
  if (site_address && url.startsWith(site_address)) return `${url}${joiner}referrer=app`;
  return `${url}${joiner}referrer=${site_address}/?app`;
}
