import { describe, expect, it } from 'vitest';

import { clean_code, removed_tags_notice } from './correct_code';

describe('clean_code', () => {
  it.each([
    ['paired script', '<div>a</div><script>alert(1)</script>', '<div>a</div>', ['script']],
    ['paired script with attributes', '<script type="module">x()</script><p>b</p>', '<p>b</p>', ['script']],
    ['paired style', '<style>p{color:red}</style><p>b</p>', '<p>b</p>', ['style']],
    ['paired iframe', '<p>b</p><iframe src="x"></iframe>', '<p>b</p>', ['iframe']],
    ['self-closing script', '<p>b</p><script src="x" />', '<p>b</p>', []],
    ['self-closing style', '<style />x', 'x', []],
    ['self-closing iframe', '<iframe src="x"/><p>b</p>', '<p>b</p>', []],
    ['style then script named in fixed order', '<style>a</style><script>b</script>c', 'c', ['script', 'style']],
    ['all three', '<iframe></iframe><style></style><script></script>d', 'd', ['script', 'style', 'iframe']],
    ['two scripts on one line removed apart', '<script>a</script>keep<script>b</script>', 'keep', ['script']],
    ['a script across lines is left alone', '<script>\nalert(1)\n</script>', '<script>\nalert(1)\n</script>', []],
    ['upper-case tags are left alone', '<SCRIPT>a</SCRIPT>', '<SCRIPT>a</SCRIPT>', []],
    ['other text only trimmed', '  \n <div style="color: red">hi</div>\t\n', '<div style="color: red">hi</div>', []],
    ['empty text', '   ', '', []],
  ])('%s', (_name, input, code, kinds) => {
    expect(clean_code(input)).toEqual({ code, paired_kinds: kinds });
  });

  it('looks for paired elements before any removal', () => {
    // Removing the style first would not create a script element the test missed.
    expect(clean_code('<scr<style></style>ipt>x</script>').paired_kinds).toEqual(['style']);
  });
});

describe('removed_tags_notice', () => {
  it.each([
    [['script'], '不支持 script 标签, 已被清除'],
    [['script', 'style'], '不支持 script 和 style 标签, 已被清除'],
    [['script', 'style', 'iframe'], '不支持 script 和 style 和 iframe 标签, 已被清除'],
  ] as const)('%j', (kinds, text) => {
    expect(removed_tags_notice(kinds)).toBe(text);
  });
});
