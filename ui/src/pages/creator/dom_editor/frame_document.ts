// The DOM editor frame's document: a policy that lets only the editor's own script run
// (no inline handlers, no "javascript:" links, no script of the design) and loads nothing
// from outside, then that script, marked with a fresh nonce.

import { dom_editor_main } from './frame_script';

function new_nonce(): string {
  const bytes = crypto.getRandomValues(new Uint8Array(18));
  return btoa(String.fromCharCode(...bytes));
}

export function frame_policy(nonce: string): string {
  return [
    "default-src 'none'",
    `script-src 'nonce-${nonce}'`,
    "style-src 'unsafe-inline'",
    'img-src data: blob:',
    'font-src data:',
    "form-action 'none'",
    "base-uri 'none'",
  ].join('; ');
}

// The script's text, never able to close its own element early.
function script_text(): string {
  return `(${dom_editor_main.toString()})();`.replace(/<\/script/gi, '<\\/script');
}

export function frame_document(nonce = new_nonce()): string {
  return [
    '<!doctype html><html><head><meta charset="utf-8">',
    `<meta http-equiv="Content-Security-Policy" content="${frame_policy(nonce)}">`,
    '</head><body>',
    `<script nonce="${nonce}">${script_text()}</script>`,
    '</body></html>',
  ].join('');
}

// The first style element of the frame holds exactly this.
export function frame_css(background: string, background_color: string): string {
  return (
    '*{scrollbar-width: none; caret-color:blue;} html,body {margin:0;padding:0;color:black;background:' +
    background +
    ';background-color:' +
    background_color +
    '; overflow: hidden;} #dom-canvas * {padding:4px 0; margin:0;}'
  );
}
