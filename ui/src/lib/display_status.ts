// Whether a finished task counts as failed, and with which message, from its result.

export interface PathResultStatus {
  status?: unknown;
  message?: unknown;
}

export interface DisplayStatus {
  isError: boolean;
  isOk: boolean;
  errorMessage: string;
}

export interface StatusSource {
  status?: unknown;
  message?: unknown;
  path_results?: unknown;
}

function text_of(value: unknown): string {
  return typeof value === 'string' ? value : value === undefined || value === null ? '' : String(value);
}

// A task fails when its own status is "error"; otherwise its path results decide: one
// result fails when it is an error, several fail unless one of them is "ok", and the message
// is that of the last error read before the first "ok".
export function display_status(result: StatusSource, translate: (key: string) => string): DisplayStatus {
  let is_error = false;
  let message = '';
  const path_results = Array.isArray(result.path_results) ? (result.path_results as PathResultStatus[]) : [];
  if (result.status === 'error') {
    is_error = true;
    message = text_of(result.message);
  } else if (path_results.length === 1) {
    is_error = path_results[0]?.status === 'error';
    message = text_of(path_results[0]?.message);
  } else if (path_results.length > 1) {
    is_error = true;
    for (const path_result of path_results) {
      if (path_result?.status === 'error') message = text_of(path_result.message);
      if (path_result?.status === 'ok') {
        is_error = false;
        break;
      }
    }
  }
  if (!is_error) message = '';
  return { isError: is_error, isOk: !is_error, errorMessage: translate(message) };
}
