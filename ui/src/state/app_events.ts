// Tells the rendering side that a window-wide object was replaced outside React
// (settings, translation, language list, tool list arriving from the back end).

import { useEffect, useState } from 'react';

export type AppEvent = 'ui-config' | 'zelths' | 'translation' | 'languages' | 'tools';

const listeners = new Map<AppEvent, Set<() => void>>();

export function subscribe_app_event(event: AppEvent, listener: () => void): () => void {
  let set = listeners.get(event);
  if (!set) {
    set = new Set();
    listeners.set(event, set);
  }
  set.add(listener);
  return () => set.delete(listener);
}

export function emit_app_event(event: AppEvent): void {
  for (const listener of listeners.get(event) ?? []) listener();
}

// Re-renders the calling component whenever the event fires; the number counts the events.
export function useAppEventRevision(event: AppEvent): number {
  const [revision, set_revision] = useState(0);
  useEffect(() => subscribe_app_event(event, () => set_revision((value) => value + 1)), [event]);
  return revision;
}
