// Shared state, globals and the operations every page uses.
export * from './app_events';
export * from './app_state';
export * from './creator';
export * from './globals';
export * from './operations';
export * from './selection';
export * from './settings';
export * from './startup';
export * from './texts';
export * from './toasts';
export * from './update_schedule';
