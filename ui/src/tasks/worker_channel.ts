// The page's end of a worker frame's messages: hands the frame its code and task data,
// answers its calls and mirrors its result and counter into the record with every message.
// Only messages whose source is the task's own frame are heeded.

import { error_text } from '../bridge';
import type { TaskRecord } from '../state';
import type { FrameAnswer, FrameMessage, FrameStart } from './frame_runtime';

export interface WorkerCalls {
  invoke: (command: unknown, params: unknown) => Promise<unknown>;
  read_path: (path: string) => Promise<unknown>;
  progress: (value: number, message: string) => Promise<void>;
}

export interface WorkerEnds {
  on_done: () => void;
  on_failed: (error: string) => void;
  on_no_main: () => void;
}

// Replaces the target's contents and keeps the object, so views holding it see the change.
function mirror_into(target: unknown, source: unknown): void {
  if (!target || typeof target !== 'object' || !source || typeof source !== 'object' || Array.isArray(source)) return;
  const kept = target as Record<string, unknown>;
  for (const key of Object.keys(kept)) if (!Object.hasOwn(source, key)) Reflect.deleteProperty(kept, key);
  Object.assign(kept, source);
}

function call_of(calls: WorkerCalls, method: unknown, args: unknown[]): Promise<unknown> {
  switch (method) {
    case 'invoke':
      return calls.invoke(args[0], args[1]);
    case 'read_path':
      return calls.read_path(String(args[0]));
    case 'progress':
      return calls.progress(Number(args[0]), args[1] === undefined || args[1] === null ? '' : String(args[1]));
    default:
      return Promise.reject(`Unknown worker call: ${String(method)}`);
  }
}

// Returns the operation that ends the exchange; nothing from the frame is heeded after it.
export function serve_worker(
  record: TaskRecord,
  frame: Window,
  start: FrameStart,
  calls: WorkerCalls,
  ends: WorkerEnds,
): () => void {
  let open = true;
  // The frame's origin is opaque, so no origin can be named; the frame is ours and stays on
  // its own document (the shell keeps every frame on the program's documents).
  const post = (message: FrameStart | FrameAnswer) => frame.postMessage(message, '*');
  const answer = (reply: FrameAnswer) => {
    if (!open) return;
    try {
      post(reply);
    } catch (error) {
      post({ kind: 'answer', id: reply.id, ok: false, error: error_text(error) });
    }
  };
  const on_message = (event: MessageEvent) => {
    if (!open || event.source !== frame) return;
    const message = event.data as FrameMessage | null;
    if (!message || typeof message !== 'object') return;
    mirror_into(record.result, message.mirror?.result);
    mirror_into(record.counter, message.mirror?.counter);
    switch (message.kind) {
      case 'call':
        call_of(calls, message.method, Array.isArray(message.args) ? message.args : []).then(
          (value) => answer({ kind: 'answer', id: message.id, ok: true, value }),
          (error: unknown) => answer({ kind: 'answer', id: message.id, ok: false, error: error_text(error) }),
        );
        break;
      case 'done':
        ends.on_done();
        break;
      case 'failed':
        ends.on_failed(String(message.error));
        break;
      case 'no_main':
        ends.on_no_main();
        break;
    }
  };
  window.addEventListener('message', on_message);
  post(start);
  return () => {
    open = false;
    window.removeEventListener('message', on_message);
  };
}
