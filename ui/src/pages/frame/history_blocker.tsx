// Back and forward steps of the history (mouse buttons, keyboard shortcuts) are refused:
// the page changes only through the interface's own controls.

import { useEffect } from 'react';
import { useBlocker } from 'react-router';

export function HistoryBlocker() {
  const blocker = useBlocker(({ historyAction }) => historyAction === 'POP');
  useEffect(() => {
    if (blocker.state === 'blocked') blocker.reset();
  }, [blocker]);
  return null;
}
