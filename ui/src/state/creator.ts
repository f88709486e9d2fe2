// The creator's shared pieces: its template entries, the two dotted backgrounds and the
// sanitiser every editor and the template loader pass code through.

import type { LocalizedText } from '../lib';
import { clean_code, removed_tags_notice } from '../lib/creator/correct_code';
import type { FontMap, SystemFont } from '../lib/creator/fonts';
import { toast } from './toasts';

export interface TemplateCanvas {
  background?: string;
  width?: number;
  height?: number;
}

export interface TemplateEntry {
  name: string;
  meta: { title?: LocalizedText; content_file?: string; canvas?: TemplateCanvas; [field: string]: unknown };
  preview?: unknown;
  // Added by the page to its copy of the template in use.
  content?: string;
}

export interface CanvasBackground {
  value: string;
  color: string;
}

// Two layers of 1 px dots on a 20 px grid, the second shifted by 10 px.
export const BG_DOTS_BLACK: CanvasBackground = {
  value:
    'fixed 0 0 /20px 20px radial-gradient(#ffffff3a 1px, transparent 0),fixed 10px 10px /20px 20px radial-gradient(#ffffff3a 1px, transparent 0)',
  color: '#000000',
};

export const BG_DOTS_WHITE: CanvasBackground = {
  value:
    'fixed 0 0 /20px 20px radial-gradient(#0000003a 1px, transparent 0),fixed 10px 10px /20px 20px radial-gradient(#0000003a 1px, transparent 0)',
  color: '#eeeeee',
};

export function correctCode({ code, silent = false }: { code: string; silent?: boolean }): string {
  const cleaned = clean_code(code);
  if (!silent && cleaned.paired_kinds.length > 0) toast.error(removed_tags_notice(cleaned.paired_kinds));
  return cleaned.code;
}

// The creator's working objects on `window.creator`, filled by its page.
export interface CreatorFonts {
  system?: FontMap;
  dataCache?: Map<string, Uint8Array>;
}

export interface CreatorSvg {
  text?: string;
}

export interface CreatorPng {
  data?: number[];
  blob?: Blob;
}

export type { FontMap, SystemFont };
