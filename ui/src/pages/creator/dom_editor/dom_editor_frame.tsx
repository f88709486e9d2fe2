// The live DOM editor: the design as HTML in a sandboxed frame of the canvas size. The frame
// does its own side (see frame_script.ts); this side feeds it, takes its reports and draws
// the style menu over it.

import { useCallback, useEffect, useMemo, useRef, useState } from 'react';

import { DomContextMenu } from './dom_context_menu';
import { frame_css, frame_document } from './frame_document';
import type { FrameToPage, PageToFrame } from './frame_script';

export type MenuEvent = Extract<FrameToPage, { type: 'menu' }>;

export interface DomEditorFrameProps {
  contentCode: string;
  onContentChange: (html: string) => void;
  canvasBgValue: string;
  canvasBgColor: string;
  width: number;
  height: number;
  editTip: string;
  setEditTip: (tip: string) => void;
  rightClickTip: string;
}

export function DomEditorFrame(props: DomEditorFrameProps) {
  const { contentCode, onContentChange, canvasBgValue, canvasBgColor, width, height, editTip, setEditTip, rightClickTip } =
    props;
  const frame = useRef<HTMLIFrameElement>(null);
  const port = useRef<MessagePort | null>(null);
  const [menuProps, setMenuProps] = useState<{ hidden: boolean; e: MenuEvent | null }>({ hidden: true, e: null });
  // A new document (and nonce) with each visit of the page.
  const srcdoc = useMemo(() => frame_document(), []);

  const latest = useRef({ contentCode, canvasBgValue, canvasBgColor, onContentChange, editTip, setEditTip, rightClickTip });
  useEffect(() => {
    latest.current = { contentCode, canvasBgValue, canvasBgColor, onContentChange, editTip, setEditTip, rightClickTip };
  });

  const send = useCallback((message: PageToFrame) => port.current?.postMessage(message), []);

  const updateNodeContent = useCallback(() => {
    const { contentCode: html, canvasBgValue: value, canvasBgColor: color } = latest.current;
    send({ type: 'content', html, css: frame_css(value, color) });
  }, [send]);

  const hideContextMenu = useCallback(() => {
    setMenuProps({ hidden: true, e: null });
    send({ type: 'menu-closed' });
  }, [send]);

  const on_frame_message = useCallback((message: FrameToPage) => {
    if (message.type === 'content') latest.current.onContentChange(message.html);
    else if (message.type === 'hide-menu') hideContextMenu();
    else if (message.type === 'menu') {
      setMenuProps({ hidden: false, e: message });
      const { editTip: tip, setEditTip: set_tip, rightClickTip: right_click } = latest.current;
      if (tip === right_click) set_tip('');
    }
  }, [hideContextMenu]);

  // Each load of the frame gets a fresh channel; the frame keeps the first port it is sent.
  const on_load = useCallback(() => {
    const target = frame.current?.contentWindow;
    if (!target) return;
    port.current?.close();
    const channel = new MessageChannel();
    channel.port1.onmessage = (event) => on_frame_message(event.data as FrameToPage);
    port.current = channel.port1;
    target.postMessage({ type: 'dom-editor-port' }, '*', [channel.port2]);
    updateNodeContent();
  }, [on_frame_message, updateNodeContent]);

  useEffect(() => () => port.current?.close(), []);

  useEffect(() => {
    updateNodeContent();
  }, [contentCode, canvasBgValue, canvasBgColor, updateNodeContent]);

  return (
    <div className="dom-editor-scroll scrollbar-hide">
      <div
        className="dom-editor-wrapper"
        style={{ width, height, background: canvasBgValue, backgroundColor: canvasBgColor }}
      >
        <iframe
          ref={frame}
          title="dom-editor"
          data-testid="dom-editor-frame"
          sandbox="allow-scripts"
          srcDoc={srcdoc}
          width={width}
          height={height}
          onLoad={on_load}
        />
        {!menuProps.hidden && menuProps.e && (
          <DomContextMenu event={menuProps.e} send={send} onClose={hideContextMenu} />
        )}
      </div>
    </div>
  );
}
