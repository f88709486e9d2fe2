// Validation patterns come from downloaded definitions. A pattern can backtrack for longer
// than anyone would wait, so it runs in a Web Worker of its own that is ended after a short
// time limit; a pattern that does not finish in time, or does not compile, counts as not
// matching.

// Generous for a loaded machine, short for a person waiting on the run button.
export const PATTERN_TIME_LIMIT_MS = 1_000;
// A worker that has not even started by then is given up as well.
const WORKER_START_LIMIT_MS = 10_000;

const WORKER_SOURCE = `
self.onmessage = (event) => {
  const { pattern, text } = event.data;
  self.postMessage({ started: true });
  let answer;
  try {
    answer = { matched: new RegExp(pattern).test(text) };
  } catch (error) {
    answer = { error: String(error && error.message ? error.message : error) };
  }
  self.postMessage(answer);
};
`;

let worker_address: string | null = null;

function new_worker(): Worker {
  worker_address ??= URL.createObjectURL(new Blob([WORKER_SOURCE], { type: 'text/javascript' }));
  return new Worker(worker_address);
}

interface WorkerAnswer {
  started?: boolean;
  matched?: boolean;
  error?: string;
}

export interface PatternCheckOptions {
  // A newer check of the same field makes this one irrelevant.
  signal?: AbortSignal;
  time_limit_ms?: number;
}

export function matches_pattern(pattern: string, text: string, options: PatternCheckOptions = {}): Promise<boolean> {
  const { signal, time_limit_ms = PATTERN_TIME_LIMIT_MS } = options;
  return new Promise((resolve) => {
    if (signal?.aborted) return resolve(false);
    let worker: Worker;
    try {
      worker = new_worker();
    } catch (error) {
      console.error('Validation pattern check is not available:', error);
      return resolve(false);
    }
    let timer = setTimeout(() => give_up('did not start'), WORKER_START_LIMIT_MS);
    const finish = (matched: boolean) => {
      clearTimeout(timer);
      worker.terminate();
      signal?.removeEventListener('abort', abort);
      resolve(matched);
    };
    const give_up = (why: string) => {
      console.error(`Validation pattern ${why} in time, counted as not matching:`, pattern);
      finish(false);
    };
    const abort = () => finish(false);
    worker.onmessage = (event: MessageEvent<WorkerAnswer>) => {
      const answer = event.data;
      if (answer.started) {
        clearTimeout(timer);
        timer = setTimeout(() => give_up('did not finish'), time_limit_ms);
        return;
      }
      if (answer.error !== undefined) console.error('Invalid validation pattern:', pattern, answer.error);
      finish(answer.matched === true);
    };
    worker.onerror = (event) => {
      event.preventDefault();
      console.error('Validation pattern check failed:', event.message);
      finish(false);
    };
    signal?.addEventListener('abort', abort, { once: true });
    worker.postMessage({ pattern, text });
  });
}
