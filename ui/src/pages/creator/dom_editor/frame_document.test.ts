import { describe, expect, it } from 'vitest';

import { frame_css, frame_document, frame_policy } from './frame_document';

describe('the DOM editor frame document', () => {
  it('states its policy before its one script, which carries the nonce the policy admits', () => {
    const document = frame_document('abc123');
    const policy_at = document.indexOf('http-equiv="Content-Security-Policy"');
    const script_at = document.indexOf('<script nonce="abc123">');
    expect(policy_at).toBeGreaterThan(-1);
    expect(script_at).toBeGreaterThan(policy_at);
    expect(document.match(/<script/g)).toHaveLength(1);
    expect(document).toContain(frame_policy('abc123'));
  });

  it('admits no script but the nonce-marked one and loads nothing from outside', () => {
    const directives = Object.fromEntries(
      frame_policy('n').split('; ').map((directive) => {
        const [name, ...values] = directive.split(' ');
        return [name, values];
      }),
    );
    expect(directives['script-src']).toEqual(["'nonce-n'"]);
    expect(directives['default-src']).toEqual(["'none'"]);
    expect(directives['form-action']).toEqual(["'none'"]);
    expect(directives['img-src']).toEqual(['data:', 'blob:']);
  });

  it('makes a fresh nonce for each document', () => {
    const nonce = (document: string) => /nonce="([^"]+)"/.exec(document)?.[1];
    expect(nonce(frame_document())).not.toBe(nonce(frame_document()));
  });

  it('holds the canvas rules with the background', () => {
    expect(frame_css('BG', 'COLOR')).toBe(
      '*{scrollbar-width: none; caret-color:blue;} html,body {margin:0;padding:0;color:black;background:BG;background-color:COLOR; overflow: hidden;} #dom-canvas * {padding:4px 0; margin:0;}',
    );
  });
});
