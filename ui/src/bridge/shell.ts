// The one module that talks to the desktop shell's injected object. Everything else in the
// interface reaches the shell through the functions below.

export interface ShellEvent<Payload = unknown> {
  event: string;
  id: number;
  payload: Payload;
}

export type Unlisten = () => void;

interface ShellObject {
  invoke(command: string, args?: object): Promise<unknown>;
  listen(event: string, handler: (event: ShellEvent) => void): Promise<Unlisten>;
  emit(event: string, payload?: unknown): Promise<void>;
}

declare global {
  interface Window {
    readonly __TREVANQUIL__?: ShellObject;
  }
}

// Outside the program's window (a plain browser) there is no shell; calls fail with this text.
export const NO_SHELL_MESSAGE = 'The desktop shell is not available';

function shell(): ShellObject | undefined {
  return window.__TREVANQUIL__;
}

// Rejections carry the shell's error text; anything else is turned into text here so that
// callers always see a string.
export function error_text(error: unknown): string {
  if (typeof error === 'string') return error;
  if (error instanceof Error) return error.message;
  try {
    return JSON.stringify(error) ?? String(error);
  } catch {
    return String(error);
  }
}

export async function shell_invoke(command: string, args?: object): Promise<unknown> {
  const target = shell();
  if (!target) throw NO_SHELL_MESSAGE;
  try {
    return await target.invoke(command, args);
  } catch (error) {
    throw error_text(error);
  }
}

export async function shell_listen<Payload>(
  event: string,
  handler: (event: ShellEvent<Payload>) => void,
): Promise<Unlisten> {
  const target = shell();
  if (!target) throw NO_SHELL_MESSAGE;
  try {
    return await target.listen(event, handler as (event: ShellEvent) => void);
  } catch (error) {
    throw error_text(error);
  }
}
