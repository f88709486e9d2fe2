// The facts of one selected path as the info dialog shows them. Metadata comes from files
// (ExifTool's groups of tags): it is only ever turned into text here, never into markup.

export interface BasicFileFacts {
  PathName?: string;
  PathType?: string;
  LinkTarget?: string;
  FileSize?: string | number;
  FileCreateDate?: string;
  FileModifyDate?: string;
  FileAccessDate?: string;
}

export type Metadata = Record<string, unknown>;

export interface FileInfoEntry {
  isLoadingBasic: boolean;
  basic: BasicFileFacts;
  basic_error?: string;
  isLoadingMetadata: boolean;
  metadata: Metadata;
  meta_error?: string;
}

export const EXTENDED_ATTRIBUTES_GROUP = 'Extended file attributes';

function is_object(value: unknown): value is Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value);
}

// Dots in extended-attribute names ("user.xdg.origin.url") would split the translation key
// the label is looked up with, so they become "_".
export function clean_metadata(content: unknown): Metadata {
  if (!is_object(content)) return {};
  const metadata: Metadata = { ...content };
  const group = metadata[EXTENDED_ATTRIBUTES_GROUP];
  if (is_object(group)) {
    metadata[EXTENDED_ATTRIBUTES_GROUP] = Object.fromEntries(
      Object.entries(group).map(([tag, value]) => [tag.replaceAll('.', '_'), value]),
    );
  }
  return metadata;
}

// Facts the basic lines already show, or that say nothing about the file.
const SKIPPED_KEYS = new Set([
  'file',
  'exiftool',
  'sourcefile',
  'directory',
  'filename',
  'filesize',
  'filecreatedate',
  'filemodifydate',
  'fileaccessdate',
]);

export type MetadataLine =
  | { kind: 'value'; key: string; text: string }
  | { kind: 'group'; key: string; lines: MetadataLine[] };

export function value_text(value: unknown): string {
  if (value === null || value === undefined) return '';
  if (typeof value === 'string') return value;
  if (Array.isArray(value)) return value.map(value_text).join(', ');
  if (typeof value === 'object') return JSON.stringify(value);
  return String(value);
}

export function metadata_lines(group: unknown): MetadataLine[] {
  if (!is_object(group)) return [];
  return Object.entries(group)
    .filter(([key]) => !SKIPPED_KEYS.has(key.toLowerCase()))
    .map(([key, value]): MetadataLine =>
      is_object(value) ? { kind: 'group', key, lines: metadata_lines(value) } : { kind: 'value', key, text: value_text(value) },
    );
}

export interface MetadataSection {
  // null for the group "File", which is shown first and without a heading.
  group: string | null;
  lines: MetadataLine[];
}

// The same names are left out among the groups: "File" is already shown first, and
// "SourceFile" and "ExifTool" say nothing about the file.
export function metadata_sections(metadata: Metadata): MetadataSection[] {
  const sections: MetadataSection[] = [];
  if (Object.hasOwn(metadata, 'File')) sections.push({ group: null, lines: metadata_lines(metadata.File) });
  for (const [group, tags] of Object.entries(metadata)) {
    if (SKIPPED_KEYS.has(group.toLowerCase())) continue;
    sections.push({ group, lines: is_object(tags) ? metadata_lines(tags) : [{ kind: 'value', key: group, text: value_text(tags) }] });
  }
  return sections;
}

// A label is the translation of "file-info.<key>"; a key without one shows as itself.
export function fact_label(key: string, translate: (key: string) => string): string {
  return translate(`file-info.${key}`).replaceAll('file-info.', '');
}

export interface SizeLine {
  type_key: string;
  // Present for files only.
  size?: { readable: string; bytes: string };
}

// The kind-and-size line: shown while the size is above -1; with the size for a file.
export function size_line(basic: BasicFileFacts, readable: (size: number) => string): SizeLine | null {
  const size = Number(basic.FileSize);
  if (basic.FileSize === undefined || basic.FileSize === '' || !(size > -1)) return null;
  const type = String(basic.PathType ?? '');
  const line: SizeLine = { type_key: `file-info.${type.toLowerCase()}` };
  if (type === 'FILE') line.size = { readable: readable(size), bytes: String(basic.FileSize) };
  return line;
}
