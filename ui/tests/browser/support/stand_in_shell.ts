// A stand-in for the desktop shell's injected object. Tests describe the answers; the page
// sees the same invoke/listen/emit surface as in the real window. Every call is recorded
// with the page's clock so tests can check order and timing.

export type Answer =
  | { ok: unknown } // resolves with this value (JSON text for the three interface commands)
  | { error: string } // rejects with this text
  | { pending: true } // never settles
  | { hold: string } // settles when the test releases the hold of that name (see `release`)
  // Chosen by the call's params text (the interface commands send JSON text), else `otherwise`.
  | { by_params: Record<string, Answer>; otherwise?: Answer };

// Keys: "config:<scope>:<action>", "action:<name>", "command:<name>", or the plug-in name.
export type AnswerTable = Record<string, Answer>;

export interface RecordedCall {
  key: string;
  command: string;
  args: Record<string, unknown>;
  at: number;
}

export function result(content: unknown): Answer {
  return { ok: JSON.stringify({ status: 'ok', message: '', output_paths: [], content }) };
}

export function json(value: unknown): Answer {
  return { ok: JSON.stringify(value) };
}

// Runs inside the page before any of its scripts.
export function install_stand_in(table: AnswerTable): void {
  // The real shell offers its object to the top frame only; worker frames get nothing.
  if (window.top !== window) return;
  const calls: RecordedCall[] = [];
  const listeners = new Map<string, Set<(event: unknown) => void>>();
  const holds = new Map<string, { resolve: (value: unknown) => void; reject: (error: unknown) => void }[]>();
  let next_event_id = 1;

  function key_of(command: string, args: Record<string, unknown>): string {
    if (command === 'config_call') return `config:${String(args.scope)}:${String(args.action)}`;
    if (command === 'action_call') return `action:${String(args.action)}`;
    if (command === 'file_function_command_invoke') return `command:${String(args.command)}`;
    return command;
  }

  function invoke(command: string, args: Record<string, unknown> = {}): Promise<unknown> {
    const key = key_of(command, args);
    calls.push({ key, command, args: JSON.parse(JSON.stringify(args)), at: Date.now() });
    let answer: Answer | undefined = table[key];
    while (answer && 'by_params' in answer) {
      const params = String(args.params);
      answer = Object.hasOwn(answer.by_params, params) ? answer.by_params[params] : answer.otherwise;
    }
    if (!answer) {
      if (command.startsWith('plugin:')) return Promise.reject(`Command ${command} not allowed by ACL`);
      return Promise.reject(`Unknown command: ${key}`);
    }
    if ('pending' in answer) return new Promise(() => undefined);
    if ('hold' in answer) {
      return new Promise((resolve, reject) => {
        const waiting = holds.get(answer.hold) ?? [];
        waiting.push({ resolve, reject });
        holds.set(answer.hold, waiting);
      });
    }
    if ('error' in answer) return Promise.reject(answer.error);
    return Promise.resolve(answer.ok);
  }

  const shell = Object.freeze({
    invoke,
    listen(event: string, handler: (event: unknown) => void) {
      let set = listeners.get(event);
      if (!set) listeners.set(event, (set = new Set()));
      set.add(handler);
      return Promise.resolve(() => set.delete(handler));
    },
    emit(event: string, payload?: unknown) {
      for (const handler of listeners.get(event) ?? []) handler({ event, id: next_event_id++, payload });
      return Promise.resolve();
    },
  });
  Object.defineProperty(window, '__TREVANQUIL__', { value: shell, writable: false, configurable: false });
  Object.defineProperty(window, '__stand_in__', {
    value: Object.freeze({
      calls,
      // Answers can change while the page runs (a later language load failing, say).
      set_answer(key: string, answer: Answer) {
        table[key] = answer;
      },
      // Settles every call waiting on the hold: with the answer's value, or its error.
      release(name: string, answer: { ok: unknown } | { error: string }) {
        const waiting = holds.get(name) ?? [];
        holds.delete(name);
        for (const call of waiting) {
          if ('ok' in answer) call.resolve(answer.ok);
          else call.reject(answer.error);
        }
        return waiting.length;
      },
      waiting_on(name: string) {
        return holds.get(name)?.length ?? 0;
      },
      emit: shell.emit,
    }),
  });
}
