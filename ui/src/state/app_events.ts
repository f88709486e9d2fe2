// Tells the rendering side that a window-wide object was replaced outside React
// (settings, translation, language list, tool list arriving from the back end).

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
