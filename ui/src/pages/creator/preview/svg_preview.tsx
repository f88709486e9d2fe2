// The SVG preview: converts the design to an element tree (never mounted) and draws it,
// 400 ms after the last change, once the system fonts are there.

import { useEffect, useMemo, useRef, useState } from 'react';

import { html_to_element_tree, type ElementTree } from '../../../lib/creator/element_tree';
import { toast, usePassingProps } from '../../../state';
import { renderSvg } from '../render/render_svg';
import { EMPTY_VIEW, PreviewFrame, type PreviewView } from './preview_frame';

export const RENDER_DELAY_MS = 400;
const FONT_WAITS = 5;

function convert(code: string): ElementTree | null {
  try {
    return html_to_element_tree(code);
  } catch (error) {
    console.error('convert:', error);
    return null;
  }
}

export function SvgPreview({ fontsReady }: { fontsReady: boolean }) {
  const { T, codeForJsxCompiler, canvasSize, emojiType, setSvgForPngRender } = usePassingProps();
  // A failed conversion renders nothing, so the pictures stay.
  const design = useMemo(() => convert(codeForJsxCompiler), [codeForJsxCompiler]);

  const [view, setView] = useState<PreviewView>(EMPTY_VIEW);
  const [busy, setBusy] = useState(false);
  const [waitTick, setWaitTick] = useState(0);
  // Waits for the font list, counted over the page's life.
  const waits = useRef(0);

  useEffect(() => {
    if (!design?.tree) return;
    if (!window.creator.fonts.system) {
      if (waits.current >= FONT_WAITS) return;
      const timer = setTimeout(() => {
        waits.current += 1;
        if (waits.current === FONT_WAITS) toast.error(T('Font data is not loaded yet'));
        setWaitTick((tick) => tick + 1);
      }, RENDER_DELAY_MS);
      return () => clearTimeout(timer);
    }
    const tree = design.tree;
    const { width, height } = canvasSize;
    const timer = setTimeout(() => {
      setBusy(true);
      renderSvg({ tree, families: design.families, width, height, emojiType })
        .then(
          (outcome) => {
            if (outcome.svg !== undefined) {
              const svg = outcome.svg;
              setView({
                picture: `data:image/svg+xml,${encodeURIComponent(svg)}`,
                error: '',
                timeText: `SVG generated in ${outcome.ms} ms`,
                size: new TextEncoder().encode(svg).length,
              });
              setSvgForPngRender(svg);
            } else {
              setView((previous) => ({ ...previous, error: outcome.error ?? '' }));
              setSvgForPngRender('');
            }
          },
          (error: unknown) => {
            console.error(error);
            setView((previous) => ({ ...previous, error: '' }));
          },
        )
        .finally(() => setBusy(false));
    }, RENDER_DELAY_MS);
    return () => clearTimeout(timer);
  }, [design, canvasSize, emojiType, fontsReady, waitTick, T, setSvgForPngRender]);

  return <PreviewFrame view={view} label="svg" busy={busy} />;
}
