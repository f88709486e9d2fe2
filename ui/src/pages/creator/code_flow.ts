// How code moves between the editors. The editor in front is the only one whose reports
// are taken, so a reload of the other one never loops back to its source.

import { useCallback, useEffect, useRef } from 'react';

import { BG_DOTS_BLACK, BG_DOTS_WHITE, usePassingProps } from '../../state';
import type { SwitchColor } from './background_switch';

// The code editor's own text as last typed, kept for the run: the editor is rebuilt at each
// visit and would otherwise come back with the text it was last handed, older than the design.
let typed_text: string | null = null;

export function useCodeFlow() {
  const state = usePassingProps();
  const latest = useRef(state);
  useEffect(() => {
    latest.current = state;
  });

  const onCodeEditorChange = useCallback((text: string) => {
    if (window.creator.curEditor !== 'code') return;
    const s = latest.current;
    typed_text = text;
    const code = s.correctCode({ code: text });
    s.setCodeLatestForEditor(code);
    s.setCodeForJsxCompiler(code);
    s.setCodeForDomEditor(code);
  }, []);

  const onDomEditorChange = useCallback((html: string) => {
    const s = latest.current;
    if (window.creator.curEditor !== 'dom' || html === s.codeForCodeEditor) return;
    const code = s.correctCode({ code: html, silent: true });
    s.setCodeLatestForEditor(code);
    s.setCodeForCodeEditor(code);
    s.setCodeForJsxCompiler(code);
  }, []);

  // Both editors are fed again first: the DOM editor reloads when the background changes.
  const onBackgroundSwitch = useCallback((color: SwitchColor) => {
    const s = latest.current;
    s.setCodeForCodeEditor(s.codeLatestForEditor);
    s.setCodeForDomEditor(s.codeLatestForEditor);
    const background = color === 'white' ? BG_DOTS_WHITE : BG_DOTS_BLACK;
    s.setCanvasBgColor(background.color);
    s.setCanvasBgValue(background.value);
  }, []);

  return { onCodeEditorChange, onDomEditorChange, onBackgroundSwitch };
}

// The page-start row: the first code there is goes to the editors that were rebuilt.
export function useStartCode() {
  const state = usePassingProps();
  const start = useRef(state);
  useEffect(() => {
    const s = start.current;
    const code = s.correctCode({
      code: s.codeLatestForEditor || s.codeForCodeEditor || s.curTemplate?.content || '',
      silent: true,
    });
    if (!s.codeForCodeEditor) s.setCodeForCodeEditor(code);
    else if (typed_text !== null && s.correctCode({ code: typed_text, silent: true }) === s.codeLatestForEditor) {
      s.setCodeForCodeEditor(typed_text);
    } else if (s.correctCode({ code: s.codeForCodeEditor, silent: true }) !== s.codeLatestForEditor) {
      s.setCodeForCodeEditor(s.codeLatestForEditor);
    }
    s.setCodeForDomEditor(code);
    s.setCodeForJsxCompiler(code);
    if (!s.canvasBgValue) {
      s.setCanvasBgColor(BG_DOTS_BLACK.color);
      s.setCanvasBgValue(BG_DOTS_BLACK.value);
    }
  }, []);
}
