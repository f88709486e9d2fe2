import { describe, expect, it } from 'vitest';

import { display_status, type StatusSource } from './display_status';

const r = (status: string, message = '') => ({ status, message });
const upper = (key: string) => key.toUpperCase();

describe('display_status', () => {
  it.each([
    ['no path results', { status: 'ok', path_results: [] }, false, ''],
    ['one "ignored" result is a success', { status: 'ok', path_results: [r('ignored', 'skipped')] }, false, ''],
    ['one "error" result fails with its message', { status: 'ok', path_results: [r('error', 'bad')] }, true, 'BAD'],
    ['one "ok" result', { status: 'ok', path_results: [r('ok', 'fine')] }, false, ''],
    ['two "ignored" results fail with an empty message', { status: 'ok', path_results: [r('ignored', 'a'), r('ignored', 'b')] }, true, ''],
    ['"error", "ok", "error" is a success', { status: 'ok', path_results: [r('error', 'a'), r('ok'), r('error', 'c')] }, false, ''],
    ['"error" then "error" fails with the second message', { status: 'ok', path_results: [r('error', 'first'), r('error', 'second')] }, true, 'SECOND'],
    ['"error", "ignored" keeps the error message', { status: 'ok', path_results: [r('error', 'first'), r('ignored', 'x')] }, true, 'FIRST'],
    ['result status "error" fails whatever the path results', { status: 'error', message: 'broken', path_results: [r('ok'), r('ok')] }, true, 'BROKEN'],
    ['result status "error" without path results', { status: 'error', message: 'main failed: Error: boom' }, true, 'MAIN FAILED: ERROR: BOOM'],
    ['path results that are not a list count as none', { status: 'ok', path_results: 'x' }, false, ''],
  ] as [string, StatusSource, boolean, string][])('%s', (_name, result, is_error, message) => {
    expect(display_status(result, upper)).toEqual({ isError: is_error, isOk: !is_error, errorMessage: message });
  });
});
