// The editor pane: two tabs over two editors that both stay mounted, the chosen one in front.

import { Group } from '@mantine/core';
import { useEffect, useRef, useState } from 'react';

import { usePassingProps } from '../../state';
import { BackgroundSwitch, type SwitchColor } from './background_switch';
import { CodeEditorPane } from './code_editor_pane';
import { CreatorConfigButton } from './config_button';
import { DomEditorFrame } from './dom_editor/dom_editor_frame';
import { TabButtons } from './tab_buttons';
import { TemplateButton } from './template_button';

export interface EditorTabsProps {
  onCodeEditorChange: (text: string) => void;
  onDomEditorChange: (html: string) => void;
  onBackgroundSwitch: (color: SwitchColor) => void;
}

export function EditorTabs({ onCodeEditorChange, onDomEditorChange, onBackgroundSwitch }: EditorTabsProps) {
  const { T, codeForCodeEditor, codeForDomEditor, canvasSize, canvasBgValue, canvasBgColor } = usePassingProps();
  const [curEditor, setCurEditor] = useState(window.creator.curEditor);
  const rightClickTip = T('app.creator.tip.dom_right_click_menu');
  const [editTip, setEditTip] = useState('');
  // The tip shows once per visit, from the first time the DOM tab is in front.
  const tipSet = useRef(false);
  useEffect(() => {
    if (curEditor !== 'dom' || tipSet.current) return;
    tipSet.current = true;
    setEditTip(rightClickTip);
  }, [curEditor, rightClickTip]);

  const choose = (editor: 'code' | 'dom') => {
    window.creator.curEditor = editor;
    setCurEditor(editor);
  };

  return (
    <div className="creator-pane">
      <Group justify="space-between" className="creator-pane-bar">
        <TabButtons
          tabs={[
            { key: 'code', label: T('app.creator.code_editor') },
            { key: 'dom', label: T('app.creator.dom_editor') },
          ]}
          current={curEditor}
          onChoose={choose}
        />
        <Group gap={4}>
          <TemplateButton />
          <CreatorConfigButton />
          <BackgroundSwitch label={T('app.creator.canvas.bg_color')} onSwitch={onBackgroundSwitch} />
        </Group>
      </Group>
      <div className="creator-stack">
        <div className={`creator-layer ${curEditor === 'code' ? 'creator-layer-front' : ''}`} data-testid="code-editor-layer">
          <CodeEditorPane value={codeForCodeEditor} onChange={onCodeEditorChange} />
        </div>
        <div className={`creator-layer ${curEditor === 'dom' ? 'creator-layer-front' : ''}`} data-testid="dom-editor-layer">
          <DomEditorFrame
            contentCode={codeForDomEditor}
            onContentChange={onDomEditorChange}
            canvasBgValue={canvasBgValue}
            canvasBgColor={canvasBgColor}
            width={canvasSize.width}
            height={canvasSize.height}
            editTip={editTip}
            setEditTip={setEditTip}
            rightClickTip={rightClickTip}
          />
          {editTip && <div className="creator-result-bar">{editTip}</div>}
        </div>
      </div>
    </div>
  );
}
