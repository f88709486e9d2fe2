import type { ReactElement } from 'react';
import { describe, expect, it } from 'vitest';

import { html_to_element_tree, jsx_text, remove_contenteditable } from './element_tree';

type Props = { children?: unknown; style?: Record<string, string>; className?: string; [key: string]: unknown };
const props_of = (element: ReactElement | null) => (element?.props ?? {}) as Props;

describe('remove_contenteditable', () => {
  it.each([
    ['<p contenteditable="true">a</p>', '<p>a</p>'],
    ["<p CONTENTEDITABLE='TRUE'>a</p>", '<p>a</p>'],
    ['<p contentEditable=true>a</p>', '<p>a</p>'],
    ['<p contenteditable=true class="x">a</p>', '<p class="x">a</p>'],
    ['<p contenteditable="false">a</p>', '<p contenteditable="false">a</p>'],
    ['<p contenteditable=trueish>a</p>', '<p contenteditable=trueish>a</p>'],
  ])('%s', (input, output) => {
    expect(remove_contenteditable(input)).toBe(output);
  });
});

describe('jsx_text', () => {
  it.each([
    ['hello world', 'hello world'],
    ['  one line keeps its blanks  ', '  one line keeps its blanks  '],
    ['\n   ', ''],
    ['\n  Hello\n  world  \n', 'Hello world'],
    ['a  \n\n   b', 'a b'],
  ])('%j', (input, output) => {
    expect(jsx_text(input)).toBe(output);
  });
});

describe('html_to_element_tree', () => {
  it('keeps a single top-level element as the root, blank text and comments aside', () => {
    const { tree } = html_to_element_tree('<!-- c -->\n<div style="display: flex; font-size: 20px" class="a">Hi</div>\n');
    expect(tree?.type).toBe('div');
    expect(props_of(tree)).toMatchObject({ className: 'a', style: { display: 'flex', fontSize: '20px' }, children: 'Hi' });
  });

  it('wraps several top-level nodes in a plain div', () => {
    const { tree } = html_to_element_tree('<p>a</p><p>b</p>');
    expect(tree?.type).toBe('div');
    expect(props_of(tree).style).toBeUndefined();
    const children = props_of(tree).children as ReactElement[];
    expect(children.map((child) => child.type)).toEqual(['p', 'p']);
  });

  it('wraps bare text in a div too', () => {
    expect(html_to_element_tree('just text').tree?.type).toBe('div');
  });

  it('gives no tree for a design of nothing but comments', () => {
    expect(html_to_element_tree('<!-- empty -->')).toEqual({ tree: null, families: [] });
  });

  it('removes contenteditable and never keeps event handlers as callable props', () => {
    const { tree } = html_to_element_tree('<div contenteditable="true" onclick="alert(1)">x</div>');
    expect(props_of(tree)).not.toHaveProperty('contentEditable');
    expect(props_of(tree)).not.toHaveProperty('contenteditable');
    for (const value of Object.values(props_of(tree))) expect(typeof value).not.toBe('function');
  });

  it('collects font families in order of first use', () => {
    const html = `<div style="display:flex; font-family: 'Quicksand', &quot;DejaVu Sans&quot;">
      <span style="font-family: DejaVu Serif, Quicksand">a</span>
      <span style="color: red">b</span>
      <span style='font-family: "DejaVu Sans"'>c</span>
    </div>`;
    expect(html_to_element_tree(html).families).toEqual(['Quicksand', 'DejaVu Sans', 'DejaVu Serif']);
  });

  it('gives void elements no children', () => {
    const { tree } = html_to_element_tree('<img src="data:image/png;base64,AA" width="10" height="10">');
    expect(tree?.type).toBe('img');
    expect(props_of(tree).children).toBeUndefined();
  });
});
