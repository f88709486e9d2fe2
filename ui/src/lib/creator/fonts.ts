// The system fonts as the creator keeps them, and the font rules of its style menu.

export interface SystemFont {
  full_name?: string;
  family_name?: string;
  local_name?: string;
  path: string;
  [field: string]: unknown;
}

export type FontMap = Map<string, SystemFont>;

// Keyed by the Base64 text of the full name, in the order of the list, so a later font of the
// same full name replaces an earlier one. A full name beyond 8-bit characters has no such key;
// the fonts before it stay.
export function build_font_map(fonts: readonly SystemFont[]): FontMap {
  const map: FontMap = new Map();
  for (const font of fonts) {
    let key: string;
    try {
      key = btoa(font.full_name ?? '');
    } catch {
      break;
    }
    map.set(key, font);
  }
  return map;
}

export function font_label(font: SystemFont): string {
  return font.local_name || font.full_name || font.family_name || font.path;
}

function split_families(font_family: string): string[] {
  return font_family
    .split(',')
    .map((name) => name.replaceAll('"', '').trim())
    .filter((name) => name !== '');
}

// The keys of the fonts named in a CSS font-family list; names of no system font drop out.
export function selected_font_keys(font_family: string, fonts: FontMap): string[] {
  const keys: string[] = [];
  for (const name of split_families(font_family)) {
    for (const [key, font] of fonts) {
      if (font.full_name === name && !keys.includes(key)) keys.push(key);
    }
  }
  return keys;
}

export function font_family_value(full_names: readonly string[]): string {
  return full_names.map((name) => `"${name}"`).join(', ');
}

// The families a design names, each once, in order of first use; quotes of either kind go.
export function add_font_families(into: string[], font_family: string): void {
  for (const part of font_family.split(',')) {
    const name = part.replace(/["']/g, '').trim();
    if (name !== '' && !into.includes(name)) into.push(name);
  }
}

export const DEFAULT_FONT_SIZE = 12;

// The whole number at the start of an inline size, whatever its unit; none or 0 gives 12.
export function initial_font_size(inline: string): number {
  const value = Number.parseInt(inline.trim(), 10);
  return Number.isFinite(value) && value !== 0 ? value : DEFAULT_FONT_SIZE;
}

// What the size field sets: a number of pixels, or null to remove the inline size.
export function font_size_value(field: string | number): string | null {
  const value = typeof field === 'number' ? field : Number.parseFloat(field);
  return Number.isFinite(value) && String(field).trim() !== '' ? `${value}px` : null;
}

// A colour input shows "rgb(...)" and "rgba(...)" values as "#rrggbb" from their first
// three numbers; anything else as it stands.
export function color_field_value(value: string): string {
  if (!value.startsWith('rgb')) return value;
  const numbers = value.match(/\d+(\.\d+)?/g) ?? [];
  return `#${numbers
    .slice(0, 3)
    .map((part) => Math.min(255, Math.round(Number(part))).toString(16).padStart(2, '0'))
    .join('')}`;
}
