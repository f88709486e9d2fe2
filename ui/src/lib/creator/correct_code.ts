// The creator's sanitiser: designs are pictures, so script, style and frame elements are
// taken out of any code before it reaches the live editor or the renderer.

export const REMOVED_KINDS = ['script', 'style', 'iframe'] as const;
export type RemovedKind = (typeof REMOVED_KINDS)[number];

// Matching works within one line and on lower-case tag names only; both patterns take the
// fewest characters, so two elements on one line are removed separately.
function paired(kind: RemovedKind): RegExp {
  return new RegExp(`<${kind}.*?>.*?</${kind}>`, 'g');
}

function self_closing(kind: RemovedKind): RegExp {
  return new RegExp(`<${kind}.*?/>`, 'g');
}

export interface CleanedCode {
  code: string;
  // The kinds found as paired elements, in the order script, style, iframe.
  paired_kinds: RemovedKind[];
}

export function clean_code(code: string): CleanedCode {
  const trimmed = code.trim();
  const paired_kinds = REMOVED_KINDS.filter((kind) => paired(kind).test(trimmed));
  let cleaned = trimmed;
  for (const kind of ['style', 'script', 'iframe'] as const) cleaned = cleaned.replace(paired(kind), '');
  for (const kind of REMOVED_KINDS) cleaned = cleaned.replace(self_closing(kind), '');
  return { code: cleaned, paired_kinds };
}

// The notice is fixed text, shown as it stands in every language.
export function removed_tags_notice(kinds: readonly RemovedKind[]): string {
  return `不支持 ${kinds.join(' 和 ')} 标签, 已被清除`;
}
