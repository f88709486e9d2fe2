// The PNG preview renders at canvas size, then again at twice the size while the canvas
// holds at most 1200 x 1200 pixels; the last size rendered is the one kept for saving.

export const DOUBLE_SIZE_MAX_PIXELS = 1_440_000;

export interface PixelSize {
  width: number;
  height: number;
}

export function png_render_sizes({ width, height }: PixelSize): PixelSize[] {
  const sizes = [{ width, height }];
  if (width * height <= DOUBLE_SIZE_MAX_PIXELS) sizes.push({ width: width * 2, height: height * 2 });
  return sizes;
}
