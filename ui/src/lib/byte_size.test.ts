import { describe, expect, it } from 'vitest';

import { human_readable_byte_size } from './byte_size';

describe('human_readable_byte_size', () => {
  it.each([
    [0, true, '0 B'],
    [Number.NaN, true, '0 B'],
    ['0', true, '0 B'],
    ['undefined', true, '0 B'],
    ['', true, '0 B'],
    [null, true, '0 B'],
    [undefined, true, '0 B'],
    ['not a number', true, '0 B'],
    [1536, true, '1.5 KB'],
    [1536, false, '1.5 KiB'],
    [1000, true, '1 KB'],
    [512, false, '512 B'],
    [999, true, '999 B'],
    [999_999, true, '1000 KB'],
    [1_000_000, true, '1 MB'],
    [1_048_576, false, '1 MiB'],
    [1023, false, '1023 B'],
    [1_073_741_824, false, '1 GiB'],
    [2_500_000_000, true, '2.5 GB'],
    ['2048', false, '2 KiB'],
    [1e24, true, '1 YB'],
    [1e27, true, '1000 YB'],
  ] as const)('%s (si %s) is %s', (size, si, expected) => {
    expect(human_readable_byte_size(size, si)).toBe(expected);
  });

  it('uses base 1000 by default', () => {
    expect(human_readable_byte_size(1536)).toBe('1.5 KB');
  });
});
