// The hidden frame that runs one task's code: sandboxed to scripts alone, so the code has an
// opaque origin, cannot reach the page, its storage or the shell, and talks only in
// messages to the page, which starts it once the frame has loaded.

import { useRef } from 'react';

import type { TaskRecord } from '../state';
import { worker_frame_document } from './frame_runtime';

export interface FrameConnector {
  connect: (frame: Window) => void;
}

const DOCUMENT = worker_frame_document();

export function TaskWorkerFrame({ task }: { task: TaskRecord }) {
  const connected = useRef(false);
  const on_load = (event: React.SyntheticEvent<HTMLIFrameElement>) => {
    // A frame that navigates itself away loads again; it is not started a second time.
    if (connected.current) return;
    const frame = event.currentTarget.contentWindow;
    if (!frame) return;
    connected.current = true;
    (task.worker as FrameConnector | undefined)?.connect(frame);
  };
  return (
    <div className="hidden" hidden>
      <iframe aria-label="function-worker-page" title="function-worker-page" sandbox="allow-scripts" srcDoc={DOCUMENT} hidden onLoad={on_load} />
    </div>
  );
}
