// The SVG rendered to PNG by the back end: at canvas size, then at twice the size for
// canvases of up to 1200 x 1200 pixels. The last success is the PNG kept for saving.

import { error_text, invoke_action_call } from '../../../bridge';
import { png_render_sizes, type PixelSize } from '../../../lib/creator/png_sizes';

interface SvgRenderResult {
  width: number;
  height: number;
  data: number[];
}

export interface PngStep {
  blob?: Blob;
  error?: string;
  time_text?: string;
}

export async function renderPng(svg: string, size: PixelSize, on_step: (step: PngStep) => void): Promise<void> {
  performance.mark('creator-png-start');
  window.creator.png = {};
  const sizes = png_render_sizes(size);
  for (const [index, { width, height }] of sizes.entries()) {
    const started = performance.now();
    try {
      const answer = await invoke_action_call<{ content: SvgRenderResult }>('image.svg_to_png', { svg, width, height });
      const data = answer.content.data;
      const blob = new Blob([Uint8Array.from(data)], { type: 'image/png' });
      window.creator.png = { data, blob };
      const ms = Math.round(performance.now() - started);
      on_step({ blob, time_text: `${index === 0 ? 'PNG' : 'PNG 2x'} generated in ${ms} ms` });
    } catch (error) {
      const text = error_text(error);
      console.error('image.svg_to_png error:', text);
      on_step({ error: text });
    }
  }
}
