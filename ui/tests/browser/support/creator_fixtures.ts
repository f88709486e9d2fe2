// A back end for the creator page: templates, one real system font and the PNG renderer.

import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';

import { ENGLISH, healthy_back_end } from './fixtures';
import { result, type Answer, type AnswerTable } from './stand_in_shell';

export const CREATOR_ENGLISH = {
  ...ENGLISH,
  app: {
    ...ENGLISH.app,
    creator: {
      ...ENGLISH.app.creator,
      code_editor: 'Code',
      dom_editor: 'Live',
      'text-to-svg': 'Text to SVG',
      create_file: 'Create a file',
      select_template: 'Choose a template',
      templates: 'templates',
      no_template_data: 'no templates',
      tip: { dom_right_click_menu: 'Right-click an element to style it' },
    },
  },
};

export const SCOPE = 'html-to-image';
export const CATEGORY = 'text-to-svg';

export interface TemplateFixture {
  name: string;
  content: string;
  canvas?: { background?: string; width?: number; height?: number };
}

export function template_params(name: string): string {
  return JSON.stringify({ scope: SCOPE, category: CATEGORY, template: name, content_file: 'index.html' });
}

// The font the system has for "DejaVu Sans" (Debian's fonts-dejavu-core).
export function dejavu_sans(): { full_name: string; family_name: string; path: string; bytes: number[] } {
  const path = execFileSync('fc-match', ['-f', '%{file}', 'DejaVu Sans:style=Book'], { encoding: 'utf8' });
  return { full_name: 'DejaVu Sans', family_name: 'DejaVu Sans', path, bytes: [...readFileSync(path)] };
}

// A 1 x 1 PNG stands for every rendering; the test reads the sizes asked for.
const PNG_BYTES = [
  137, 80, 78, 71, 13, 10, 26, 10, 0, 0, 0, 13, 73, 72, 68, 82, 0, 0, 0, 1, 0, 0, 0, 1, 8, 6, 0, 0, 0, 31, 21, 196, 137, 0,
  0, 0, 13, 73, 68, 65, 84, 120, 156, 99, 248, 15, 4, 0, 9, 251, 3, 253, 227, 85, 242, 156, 0, 0, 0, 0, 73, 69, 78, 68,
  174, 66, 96, 130,
];

export function creator_back_end(templates: TemplateFixture[], overrides: AnswerTable = {}): AnswerTable {
  const font = dejavu_sans();
  const contents: Record<string, Answer> = {};
  for (const template of templates) contents[template_params(template.name)] = result(template.content);
  return healthy_back_end({
    'action:i18n.load.translation': result(CREATOR_ENGLISH),
    'action:template.list_templates': result(
      templates.map(({ name, canvas }) => ({ name, meta: { title: `Title of ${name}`, content_file: 'index.html', canvas } })),
    ),
    'action:template.get_template_content': { by_params: contents },
    'action:font.list_system_fonts': result({
      fonts: [{ full_name: font.full_name, family_name: font.family_name, path: font.path }],
      home_dir: '',
    }),
    'action:file.read': result(font.bytes),
    'action:image.svg_to_png': result({ width: 1, height: 1, data: PNG_BYTES }),
    'action:file.write': result(''),
    ...overrides,
  });
}
