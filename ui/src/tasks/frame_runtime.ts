// The document of a task's sandboxed worker frame. The frame has an opaque origin and no
// bridge; its only way out is posting messages to the page, which heeds only those whose
// source is this frame. It receives the worker's code and the task's data from the page,
// runs the code as one classic script, looks for `main` and calls it with the task object;
// every call and the end go to the page with a copy of the worker's `result` and `counter`,
// which the page mirrors into the record.
//
// Window messages rather than a MessageChannel: WebKitGTK carries port messages through
// another process, about 1.5 ms a round trip against 0.06 ms for a window message.
//
// `frame_runtime` and the two helpers it receives run inside the frame as their own source
// text, so none of them uses anything from outside its body.

import { flat_lookup_text } from '../lib';
import { make_walk_path } from './walk_path';

// Page -> frame, once.
export interface FrameStart {
  kind: 'start';
  task_id: string;
  utils_code: string;
  worker_code: string;
  action: { name: string; parameters: unknown };
  matches: unknown;
  counter: unknown;
  result: unknown;
  language: string;
  translation: unknown;
}

export type FrameCallMethod = 'invoke' | 'read_path' | 'progress';

// Frame -> page. `mirror` is the worker's result and counter at the time of sending.
export type FrameMessage = { mirror?: { result?: unknown; counter?: unknown } } & (
  | { kind: 'call'; id: number; method: FrameCallMethod; args: unknown[] }
  | { kind: 'done' }
  | { kind: 'failed'; error: string }
  | { kind: 'no_main' }
);

// Page -> frame: the answer of one call.
export type FrameAnswer = { kind: 'answer'; id: number } & ({ ok: true; value: unknown } | { ok: false; error: unknown });

// How often and how far apart the frame looks for `main` after the code has run.
export const MAIN_LOOKS = 21;
export const MAIN_LOOK_INTERVAL_MS = 50;

export function frame_runtime(
  make_walk: typeof make_walk_path,
  lookup: typeof flat_lookup_text,
  looks: number,
  interval_ms: number,
): void {
  // Taken before any worker code runs, which could replace `parent` in its own scope.
  const page = window.parent;
  const post = (message: unknown) => page.postMessage(message, '*');
  const waiting = new Map<number, { resolve: (value: unknown) => void; reject: (error: unknown) => void }>();
  let next_id = 1;
  let task: { counter: unknown; result: unknown } | null = null;

  const send = (message: Record<string, unknown>) => {
    const whole = { ...message, mirror: task ? { result: task.result, counter: task.counter } : undefined };
    try {
      post(whole);
    } catch {
      // Worker data that cannot be cloned (functions, say) goes as its JSON form; data
      // that has none (a cycle) leaves the mirror as it was, but the message still goes.
      try {
        post(JSON.parse(JSON.stringify(whole)));
      } catch {
        post({ ...message, mirror: undefined });
      }
    }
  };
  const call = (method: string, args: unknown[]) =>
    new Promise((resolve, reject) => {
      const id = next_id++;
      waiting.set(id, { resolve, reject });
      try {
        send({ kind: 'call', id, method, args });
      } catch (error) {
        waiting.delete(id);
        reject(error);
      }
    });
  const text_of = (error: unknown): string => {
    try {
      return String(error);
    } catch {
      return Object.prototype.toString.call(error);
    }
  };

  const start = (message: FrameStart) => {
    if (task) return;
    const { counter, result } = message;
    task = { counter, result };
    const methods = {
      invoke: (command: unknown, params: unknown) => call('invoke', [command, params]),
      get_language: () => message.language,
      translate: (key: string, args?: unknown) => lookup(message.translation, key, args ?? []),
      progress: (value: unknown, text: unknown) => call('progress', [value, text]).then(() => undefined),
      walk_path: make_walk({
        task_id: message.task_id,
        counter: counter as Parameters<typeof make_walk>[0]['counter'],
        result: result as Parameters<typeof make_walk>[0]['result'],
        read_path: (path: string) => call('read_path', [path]) as ReturnType<Parameters<typeof make_walk>[0]['read_path']>,
      }),
    };
    const run = (main: (request: unknown) => unknown) => {
      const request = {
        action: message.action,
        task: { task_id: message.task_id, methods, counter, result, matches: message.matches },
      };
      Promise.resolve()
        .then(() => main(request))
        .then(
          () => send({ kind: 'done' }),
          (error: unknown) => send({ kind: 'failed', error: text_of(error) }),
        );
    };
    const script = document.createElement('script');
    script.textContent = `${message.utils_code}\n${message.worker_code}\nwindow.task_function_main=main;`;
    document.body.appendChild(script);
    let looked = 0;
    const look = () => {
      const main = (window as unknown as { task_function_main?: unknown }).task_function_main;
      looked += 1;
      if (typeof main === 'function') run(main as (request: unknown) => unknown);
      else if (looked < looks) setTimeout(look, interval_ms);
      else send({ kind: 'no_main' });
    };
    look();
  };

  const on_message = (event: MessageEvent) => {
    if (event.source !== page) return;
    const message = event.data as FrameStart | FrameAnswer | null;
    if (message?.kind === 'start') {
      start(message);
    } else if (message?.kind === 'answer') {
      const caller = waiting.get(message.id);
      if (!caller) return;
      waiting.delete(message.id);
      if (message.ok) caller.resolve(message.value);
      else caller.reject(message.error);
    }
  };
  window.addEventListener('message', on_message);
}

// The frame's whole document: our own runtime only; the worker's code arrives in a message.
export function worker_frame_document(): string {
  const runtime = `(${frame_runtime.toString()})(${make_walk_path.toString()}, ${flat_lookup_text.toString()}, ${MAIN_LOOKS}, ${MAIN_LOOK_INTERVAL_MS});`;
  return `\n<!DOCTYPE html><html><head></head><body><script>${runtime}</script></body></html>\n`;
}
