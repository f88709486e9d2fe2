// The icon group of a file, by its lower-case extension. The first group that holds the
// extension wins ("html" is both markup and code: markup).

export type FileKind =
  | 'image'
  | 'font'
  | 'video'
  | 'audio'
  | 'text'
  | 'markup'
  | 'data'
  | 'document'
  | 'slides'
  | 'spreadsheet'
  | 'pdf'
  | 'ebook'
  | 'code'
  | 'archive'
  | 'generic';

const GROUPS: [FileKind, string[]][] = [
  ['image', ['jpg', 'jpeg', 'png', 'gif', 'bmp', 'ico', 'svg', 'webp', 'tiff', 'tif', 'heic', 'heif', 'avif']],
  ['font', ['ttf', 'otf', 'woff', 'woff2', 'eot']],
  ['video', ['mp4', 'mov', 'webm', 'mkv', 'avi', 'flv']],
  ['audio', ['mp3', 'm4a', 'wav', 'flac', 'ape', 'ogg']],
  ['text', ['txt', 'log', 'ini', 'cfg', 'conf', 'env']],
  ['markup', ['markdown', 'md', 'html', 'htm']],
  ['data', ['json', 'xml', 'yaml', 'yml', 'toml']],
  ['document', ['doc', 'docx', 'rtx']],
  ['slides', ['ppt', 'pptx', 'key']],
  ['spreadsheet', ['xls', 'xlsx', 'numbers', 'csv']],
  ['pdf', ['pdf']],
  ['ebook', ['mobi', 'epub', 'azw3']],
  ['code', ['js', 'jsx', 'html', 'css', 'py', 'rs', 'cpp']],
  ['archive', ['zip', 'rar', '7z', 'tar', 'gz', 'iso', 'dmg']],
];

export function file_kind(lower_case_ext: string): FileKind {
  return GROUPS.find(([, extensions]) => extensions.includes(lower_case_ext))?.[0] ?? 'generic';
}

// The name a path row shows: the stem, and for a file "." and the lower-case extension.
export function shown_name(entry: { stem?: string; ext?: string; is_dir?: boolean }): string {
  const stem = entry.stem ?? '';
  const ext = (entry.ext ?? '').toLowerCase();
  return !entry.is_dir && ext ? `${stem}.${ext}` : stem;
}
