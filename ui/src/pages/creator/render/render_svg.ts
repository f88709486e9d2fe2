// The design's element tree drawn as SVG, text as glyph outlines so the picture needs no
// fonts to show.

import type { ReactElement } from 'react';
import satori, { type SatoriOptions } from 'satori';

import { asset_for_segment } from './emoji_assets';
import { readFontBytes } from './system_fonts';

type FontRegistration = SatoriOptions['fonts'][number];

// No registered name equals a family of the design, so every font is a fallback: each
// character takes the first font that has it.
function fallback_name(family: string): string {
  return `satori_un_fontFamily_${family.replaceAll(' ', '-')}`;
}

async function registration(full_name: string): Promise<FontRegistration> {
  const bytes = await readFontBytes(full_name);
  return { name: fallback_name(full_name), data: bytes.buffer as ArrayBuffer, lang: 'zh-CN' };
}

export interface SvgRenderRequest {
  tree: ReactElement;
  families: string[];
  width: number;
  height: number;
  emojiType: string;
}

export interface SvgRenderOutcome {
  svg?: string;
  error?: string;
  ms?: number;
}

export const FONTS_NOT_LOADED = 'Font data not loaded yet. Try again later.';

// Throws when a font cannot be found; a renderer failure comes back as `error`.
export async function renderSvg({ tree, families, width, height, emojiType }: SvgRenderRequest): Promise<SvgRenderOutcome> {
  performance.mark('creator-svg-start');
  const system = window.creator.fonts.system;
  if (!system) return { error: FONTS_NOT_LOADED };
  window.creator.svg.text = '';
  const fonts: FontRegistration[] = [];
  if (families.length > 0) {
    for (const family of families) fonts.push(await registration(family));
  } else {
    const first = system.values().next().value;
    fonts.push(await registration(first?.full_name ?? ''));
  }
  const started = performance.now();
  try {
    const svg = await satori(tree, {
      width,
      height,
      embedFont: true,
      debug: false,
      fonts,
      loadAdditionalAsset: asset_for_segment(emojiType),
    });
    window.creator.svg.text = svg;
    return { svg, ms: Math.round(performance.now() - started) };
  } catch (error) {
    return { error: error instanceof Error ? error.message : String(error) };
  }
}
