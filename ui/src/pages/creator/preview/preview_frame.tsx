// What both previews draw: the canvas background behind the picture, or the error, and a
// bar with the time text and the size.

import { human_readable_byte_size } from '../../../lib';
import { usePassingProps } from '../../../state';

export interface PreviewView {
  picture: string | null;
  error: string;
  timeText: string;
  size: number;
}

export function PreviewFrame({ view, label, busy }: { view: PreviewView; label: string; busy?: boolean }) {
  const { canvasBgValue, canvasBgColor } = usePassingProps();
  return (
    <div className="creator-preview" data-testid={`${label}-preview`} style={{ background: canvasBgValue, backgroundColor: canvasBgColor }}>
      {busy && <div className="creator-spinner" data-testid={`${label}-spinner`} />}
      {view.error ? (
        <div className="creator-preview-error" data-testid={`${label}-error`}>
          {`Error: ${view.error}`}
        </div>
      ) : (
        view.picture && (
          <>
            <img
              className="creator-picture"
              data-testid={`${label}-picture`}
              src={view.picture}
              alt={label}
              // Read by the rendering benchmark.
              onLoad={() => performance.mark(`creator-${label}-shown`)}
            />
            <div className="creator-result-bar" data-testid={`${label}-bar`}>
              <span>{view.timeText}</span>
              <span>{human_readable_byte_size(view.size)}</span>
            </div>
          </>
        )
      )}
    </div>
  );
}

export const EMPTY_VIEW: PreviewView = { picture: null, error: '', timeText: '', size: 0 };
