// The PNG preview: the last SVG rendered by the back end, 400 ms after it or the canvas
// size last changed.

import { useEffect, useRef, useState } from 'react';

import { usePassingProps } from '../../../state';
import { renderPng } from '../render/render_png';
import { EMPTY_VIEW, PreviewFrame, type PreviewView } from './preview_frame';
import { RENDER_DELAY_MS } from './svg_preview';

export function PngPreview() {
  const { svgForPngRender, canvasSize } = usePassingProps();
  const [view, setView] = useState<PreviewView>(EMPTY_VIEW);
  const address = useRef<string | null>(null);

  useEffect(() => () => {
    if (address.current) URL.revokeObjectURL(address.current);
  }, []);

  useEffect(() => {
    if (!svgForPngRender) return;
    const size = { width: canvasSize.width, height: canvasSize.height };
    const timer = setTimeout(() => {
      setView((previous) => ({ ...previous, error: '' }));
      void renderPng(svgForPngRender, size, (step) => {
        if (step.error !== undefined || !step.blob) {
          setView((previous) => ({ ...previous, error: step.error ?? '' }));
          return;
        }
        if (address.current) URL.revokeObjectURL(address.current);
        address.current = URL.createObjectURL(step.blob);
        setView({ picture: address.current, error: '', timeText: step.time_text ?? '', size: step.blob.size });
      });
    }, RENDER_DELAY_MS);
    return () => clearTimeout(timer);
  }, [svgForPngRender, canvasSize]);

  return <PreviewFrame view={view} label="png" />;
}
