// The design's cleaned HTML becomes the renderer's element tree directly: no markup text is
// evaluated, and the tree is never mounted in the page.

import { attributesToProps, htmlToDOM, type DOMNode, type Element, type Text } from 'html-react-parser';
import { createElement, type ReactElement, type ReactNode } from 'react';

import { add_font_families } from './fonts';

// Editable marks belong to the live editor only.
const CONTENTEDITABLE = /\s+contenteditable\s*=\s*(?:"true"|'true'|true(?=[\s/>]|$))/gi;

export function remove_contenteditable(html: string): string {
  return html.replace(CONTENTEDITABLE, '');
}

// Text between tags follows the whitespace rule of JSX markup: lines are trimmed where they
// meet a line break, blank lines vanish and the rest join with one blank.
export function jsx_text(text: string): string {
  const lines = text.split(/\r\n|\n|\r/);
  if (lines.length === 1) return text;
  const kept: string[] = [];
  lines.forEach((line, index) => {
    let part = line.replace(/\t/g, ' ');
    if (index !== 0) part = part.replace(/^ +/, '');
    if (index !== lines.length - 1) part = part.replace(/ +$/, '');
    if (part) kept.push(part);
  });
  return kept.join(' ');
}

function style_font_family(props: Record<string, unknown>): string {
  const style = props.style as Record<string, unknown> | undefined;
  const value = style?.fontFamily;
  return typeof value === 'string' ? value : '';
}

function convert(nodes: DOMNode[], families: string[]): ReactNode[] {
  const out: ReactNode[] = [];
  for (const node of nodes) {
    // Checked by kind: the parser's node classes may come from another copy of its DOM module.
    if (node.type === 'text') {
      const text = jsx_text((node as Text).data);
      if (text) out.push(text);
    } else if ('attribs' in node) {
      const element = node as Element;
      const props = attributesToProps(element.attribs, element.name) as Record<string, unknown>;
      add_font_families(families, style_font_family(props));
      const children = convert(element.children as DOMNode[], families);
      out.push(createElement(element.name, props, ...children));
    }
  }
  return out;
}

export interface ElementTree {
  // null when the design holds no element and no text.
  tree: ReactElement | null;
  // The font families of the style attributes, in order of first use.
  families: string[];
}

// One root: a single top-level element stays the root, anything else is wrapped in a plain div.
export function html_to_element_tree(html: string): ElementTree {
  const families: string[] = [];
  const nodes = convert(htmlToDOM(remove_contenteditable(html)) as DOMNode[], families);
  if (nodes.length === 0) return { tree: null, families };
  if (nodes.length === 1 && typeof nodes[0] === 'object') return { tree: nodes[0] as ReactElement, families };
  return { tree: createElement('div', {}, ...nodes), families };
}
