// The templates of the chosen scope and category: listed when either changes, the first
// applied after each listing, a chosen one's content loaded and written to every editor.

import { useCallback, useEffect } from 'react';

import { error_text, invoke_action_call } from '../../bridge';
import { BG_DOTS_BLACK, BG_DOTS_WHITE, usePassingProps, type AppState, type TemplateEntry } from '../../state';

export const EMPTY_TEMPLATE_CONTENT = '<!-- empty -->';

// Scope and category of the last listing; kept for the run, so a new visit lists nothing.
let listed_for: string | null = null;

function apply_canvas(state: AppState, template: TemplateEntry | null) {
  const canvas = template?.meta?.canvas;
  if (!canvas) return;
  if (canvas.background) {
    const background = canvas.background === 'white' ? BG_DOTS_WHITE : BG_DOTS_BLACK;
    state.setCanvasBgColor(background.color);
    state.setCanvasBgValue(background.value);
  }
  if (canvas.width && canvas.height) state.setCanvasSize({ width: Number(canvas.width), height: Number(canvas.height) });
}

// The code of a template replaces whatever both editors held.
function apply_content(state: AppState, content: string) {
  const code = state.correctCode({ code: content, silent: true });
  state.setCodeLatestForEditor(code);
  state.setCodeForCodeEditor(code);
  state.setCodeForDomEditor(code);
  state.setCodeForJsxCompiler(code);
}

async function load_content(state: AppState, template: TemplateEntry) {
  try {
    const answer = await invoke_action_call<{ content: string }>('template.get_template_content', {
      scope: state.templateScope,
      category: state.templateCategory,
      template: template.name,
      content_file: template.meta?.content_file,
    });
    const content = answer.content || EMPTY_TEMPLATE_CONTENT;
    state.setCurTemplate({ ...template, content });
    apply_content(state, content);
  } catch (error) {
    console.error('load.template:', error_text(error));
  }
}

// Sets the template in use without content, so its content is loaded afresh.
export function useChooseTemplate(): (template: TemplateEntry | null) => void {
  const state = usePassingProps();
  return useCallback(
    (template: TemplateEntry | null) => {
      if (!template) return;
      const copy = { ...template };
      delete copy.content;
      state.setCurTemplate(copy);
      apply_canvas(state, copy);
      void load_content(state, copy);
    },
    [state],
  );
}

export function useTemplates(): void {
  const state = usePassingProps();
  const choose = useChooseTemplate();
  const { templateScope: scope, templateCategory: category } = state;

  useEffect(() => {
    if (!scope || !category) return;
    const key = JSON.stringify([scope, category]);
    if (key === listed_for) return;
    listed_for = key;
    invoke_action_call<{ content: TemplateEntry[] }>('template.list_templates', { scope, category }).then(
      (answer) => {
        const templates = [...(answer.content ?? [])].sort((a, b) => (a.name < b.name ? -1 : a.name > b.name ? 1 : 0));
        state.setTemplates(templates);
        if (templates.length > 0) choose(templates[0]);
      },
      (error: unknown) => console.error('load.templates:', error_text(error)),
    );
    // Only a change of scope or category lists again.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [scope, category]);
}
