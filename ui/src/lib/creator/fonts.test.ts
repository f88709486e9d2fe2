import { describe, expect, it } from 'vitest';

import {
  add_font_families,
  build_font_map,
  color_field_value,
  font_family_value,
  font_label,
  font_size_value,
  initial_font_size,
  selected_font_keys,
} from './fonts';

const DEJAVU = { full_name: 'DejaVu Sans', family_name: 'DejaVu Sans', path: '/f/DejaVuSans.ttf' };
const BOLD = { full_name: 'DejaVu Sans Bold', family_name: 'DejaVu Sans', path: '/f/DejaVuSans-Bold.ttf' };

describe('build_font_map', () => {
  it('keys fonts by the Base64 text of the full name, a later twin replacing the first', () => {
    const twin = { ...DEJAVU, path: '/g/DejaVuSans.ttf' };
    const map = build_font_map([DEJAVU, BOLD, twin]);
    expect([...map.keys()]).toEqual([btoa('DejaVu Sans'), btoa('DejaVu Sans Bold')]);
    expect(map.get(btoa('DejaVu Sans'))?.path).toBe('/g/DejaVuSans.ttf');
  });

  it('stops at a full name that has no Base64 key and keeps the fonts before it', () => {
    const map = build_font_map([DEJAVU, { full_name: '文泉驿', path: '/f/w.ttc' }, BOLD]);
    expect([...map.values()]).toEqual([DEJAVU]);
  });
});

describe('font_label', () => {
  it.each([
    [{ local_name: 'Lokal', full_name: 'Full', family_name: 'Fam', path: '/p' }, 'Lokal'],
    [{ full_name: 'Full', family_name: 'Fam', path: '/p' }, 'Full'],
    [{ full_name: '', family_name: 'Fam', path: '/p' }, 'Fam'],
    [{ path: '/p' }, '/p'],
  ])('%j', (font, label) => {
    expect(font_label(font)).toBe(label);
  });
});

describe('selected_font_keys and font_family_value', () => {
  const map = build_font_map([DEJAVU, BOLD]);
  it.each([
    ['"DejaVu Sans Bold", "DejaVu Sans"', [btoa('DejaVu Sans Bold'), btoa('DejaVu Sans')]],
    [' DejaVu Sans , serif', [btoa('DejaVu Sans')]],
    ['Unknown', []],
    ['', []],
  ])('%j', (family, keys) => {
    expect(selected_font_keys(family, map)).toEqual(keys);
  });

  it('writes full names in double quotes joined by ", "', () => {
    expect(font_family_value(['DejaVu Sans', 'DejaVu Sans Bold'])).toBe('"DejaVu Sans", "DejaVu Sans Bold"');
  });
});

describe('add_font_families', () => {
  it('collects families in order of first use without quotes', () => {
    const families: string[] = [];
    for (const value of [`"DejaVu Sans", 'Quicksand'`, 'Quicksand, "DejaVu Serif"', ' , DejaVu Sans']) {
      add_font_families(families, value);
    }
    expect(families).toEqual(['DejaVu Sans', 'Quicksand', 'DejaVu Serif']);
  });
});

describe('font size rules', () => {
  it.each([
    ['24px', 24],
    ['2em', 2],
    ['18.5pt', 18],
    ['', 12],
    ['0px', 12],
    ['large', 12],
  ])('inline %j opens as %i', (inline, size) => {
    expect(initial_font_size(inline)).toBe(size);
  });

  it.each([
    [20, '20px'],
    ['14', '14px'],
    ['', null],
    ['abc', null],
  ])('field %j sets %j', (field, value) => {
    expect(font_size_value(field)).toBe(value);
  });
});

describe('color_field_value', () => {
  it.each([
    ['rgb(255, 0, 16)', '#ff0010'],
    ['rgba(1, 2, 3, 0.5)', '#010203'],
    ['#abcdef', '#abcdef'],
    ['red', 'red'],
    ['', ''],
  ])('%j shows as %j', (value, shown) => {
    expect(color_field_value(value)).toBe(shown);
  });
});
