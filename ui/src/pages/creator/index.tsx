// The creator page: a design in HTML, edited as code or live, drawn as SVG and PNG.

import { useEffect, useRef, useState } from 'react';
import { Group, Panel, Separator } from 'react-resizable-panels';

import { usePassingProps } from '../../state';
import { MainLayout } from '../frame';
import { useCodeFlow, useStartCode } from './code_flow';
import './creator.css';
import { EditorTabs } from './editor_tabs';
import { PreviewTabs } from './preview/preview_tabs';
import { loadSystemFonts } from './render/system_fonts';
import { useTemplates } from './templates';

const HORIZONTAL_FROM_PX = 800;
const FONT_LIST_DELAY_MS = 200;

// Side by side from 800 px of main area, one above the other below that.
function useSplitOrientation(column: React.RefObject<HTMLDivElement | null>) {
  const [orientation, setOrientation] = useState<'horizontal' | 'vertical'>('horizontal');
  useEffect(() => {
    const measure = () => {
      const main = column.current?.closest('main') ?? column.current;
      if (main) setOrientation(main.clientWidth >= HORIZONTAL_FROM_PX ? 'horizontal' : 'vertical');
    };
    measure();
    window.addEventListener('resize', measure);
    return () => window.removeEventListener('resize', measure);
  }, [column]);
  return orientation;
}

function useSystemFonts(): boolean {
  const [ready, setReady] = useState(() => Boolean(window.creator.fonts.system));
  useEffect(() => {
    if (window.creator.fonts.system) return;
    const timer = setTimeout(() => {
      void loadSystemFonts().then(() => setReady(Boolean(window.creator.fonts.system)));
    }, FONT_LIST_DELAY_MS);
    return () => clearTimeout(timer);
  }, []);
  return ready;
}

export default function CreatorPage() {
  const { setShowCreatorPage } = usePassingProps();
  useEffect(() => setShowCreatorPage(true), [setShowCreatorPage]);
  const column = useRef<HTMLDivElement>(null);
  const orientation = useSplitOrientation(column);
  useStartCode();
  useTemplates();
  const fontsReady = useSystemFonts();
  const flow = useCodeFlow();

  return (
    <MainLayout>
      <div ref={column} className="creator-page" data-testid="creator-page" data-orientation={orientation}>
        <Group orientation={orientation} className="creator-split">
          <Panel minSize={100}>
            <EditorTabs {...flow} />
          </Panel>
          <Separator className={`creator-handle creator-handle-${orientation}`} />
          <Panel minSize={100}>
            <PreviewTabs fontsReady={fontsReady} />
          </Panel>
        </Group>
      </div>
    </MainLayout>
  );
}
