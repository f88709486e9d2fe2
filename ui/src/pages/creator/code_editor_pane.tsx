// The code editor: HTML with the dark theme. Its language support runs in the page itself.

import { html } from '@codemirror/lang-html';
import { EditorView } from '@codemirror/view';
import CodeMirror from '@uiw/react-codemirror';
import { useMemo } from 'react';

export interface CodeEditorPaneProps {
  value: string;
  // Called for the user's edits only; a value handed in raises no report.
  onChange: (text: string) => void;
}

export function CodeEditorPane({ value, onChange }: CodeEditorPaneProps) {
  const extensions = useMemo(() => [html(), EditorView.lineWrapping], []);
  return (
    <CodeMirror
      id="code-editor"
      className="code-editor"
      value={value}
      theme="dark"
      height="100%"
      indentWithTab
      basicSetup={{ tabSize: 2, foldGutter: false }}
      extensions={extensions}
      onChange={onChange}
    />
  );
}
