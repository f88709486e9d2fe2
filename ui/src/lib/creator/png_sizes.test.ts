import { describe, expect, it } from 'vitest';

import { png_render_sizes } from './png_sizes';

describe('png_render_sizes', () => {
  it.each([
    [1200, 1200, [[1200, 1200], [2400, 2400]]],
    [1201, 1200, [[1201, 1200]]],
    [500, 500, [[500, 500], [1000, 1000]]],
    [1440, 1000, [[1440, 1000], [2880, 2000]]],
    [10_000, 10_000, [[10_000, 10_000]]],
  ])('%i x %i', (width, height, sizes) => {
    expect(png_render_sizes({ width, height })).toEqual(sizes.map(([w, h]) => ({ width: w, height: h })));
  });
});
