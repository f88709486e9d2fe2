// The preview pane: SVG and PNG tabs over two previews that both keep rendering.

import { ActionIcon, Group, Tooltip } from '@mantine/core';
import { useState } from 'react';

import { usePassingProps } from '../../../state';
import { SaveIcon } from '../icons';
import { saveCreatorOutput } from '../render/save_output';
import { TabButtons } from '../tab_buttons';
import { PngPreview } from './png_preview';
import { SvgPreview } from './svg_preview';

export function PreviewTabs({ fontsReady }: { fontsReady: boolean }) {
  const { T } = usePassingProps();
  const [curPreview, setCurPreview] = useState(window.creator.curPreview);
  const choose = (preview: 'svg' | 'png') => {
    window.creator.curPreview = preview;
    setCurPreview(preview);
  };
  return (
    <div className="creator-pane">
      <Group justify="space-between" className="creator-pane-bar">
        <TabButtons
          tabs={[
            { key: 'svg', label: 'SVG' },
            { key: 'png', label: 'PNG' },
          ]}
          current={curPreview}
          onChoose={choose}
        />
        <Tooltip label={T('app.file.save_to')}>
          <ActionIcon variant="subtle" aria-label="save-button" onClick={() => void saveCreatorOutput(T, curPreview)}>
            <SaveIcon size={18} />
          </ActionIcon>
        </Tooltip>
      </Group>
      <div className="creator-stack">
        <div className={`creator-layer ${curPreview === 'svg' ? 'creator-layer-front' : ''}`}>
          <SvgPreview fontsReady={fontsReady} />
        </div>
        <div className={`creator-layer ${curPreview === 'png' ? 'creator-layer-front' : ''}`}>
          <PngPreview />
        </div>
      </div>
    </div>
  );
}
