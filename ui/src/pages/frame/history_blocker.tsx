// Back and forward steps of the history (mouse buttons, keyboard shortcuts) are refused:
// the page changes only through the interface's own controls.

import { useEffect } from 'react';
import { useBlocker, type BlockerFunction } from 'react-router';

// Module-level so the router registers it once instead of on every render.
const refuse_history_steps: BlockerFunction = ({ historyAction }) => historyAction === 'POP';

export function HistoryBlocker() {
  const blocker = useBlocker(refuse_history_steps);
  useEffect(() => {
    if (blocker.state === 'blocked') blocker.reset();
  }, [blocker]);
  return null;
}
