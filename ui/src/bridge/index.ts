// The bridge to the desktop shell: the only way out of the page.
export * from './commands';
export * from './plugins';
export { error_text, NO_SHELL_MESSAGE, type ShellEvent, type Unlisten } from './shell';
export * from './wrappers';
