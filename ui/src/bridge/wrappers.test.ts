import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';

import { NO_SHELL_MESSAGE } from './shell';
import { invoke_action_call, invoke_config_call, invoke_file_function_command, log_error_to_backend } from './wrappers';

interface Call {
  command: string;
  args: Record<string, string>;
}

// A stand-in shell: answers from a table, records every call.
function install_shell(answer: (call: Call) => unknown) {
  const calls: Call[] = [];
  const invoke = vi.fn(async (command: string, args: Record<string, string>) => {
    const call = { command, args };
    calls.push(call);
    return answer(call);
  });
  vi.stubGlobal('window', { __TREVANQUIL__: { invoke } });
  return calls;
}

function fail(text: string): never {
  throw text;
}

describe('bridge wrappers', () => {
  let console_error: ReturnType<typeof vi.spyOn>;
  beforeEach(() => {
    console_error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    vi.restoreAllMocks();
  });

  it('sends params as JSON text and parses the answer', async () => {
    const calls = install_shell(() => '{"status":"ok","message":"","output_paths":[],"content":"linux"}');
    const answer = await invoke_action_call('env.platform', {});
    expect(answer.content).toBe('linux');
    expect(calls).toEqual([{ command: 'action_call', args: { action: 'env.platform', params: '{}' } }]);
  });

  it('sends "{}" when a file-function command has no params', async () => {
    const calls = install_shell(() => '{"status":"ok","message":"","output_paths":[],"content":null}');
    await invoke_file_function_command('path.read');
    expect(calls[0]).toEqual({ command: 'file_function_command_invoke', args: { command: 'path.read', params: '{}' } });
  });

  it('reports a failed file-function command to the back end log and passes it on', async () => {
    const calls = install_shell((call) =>
      call.command === 'file_function_command_invoke' ? fail('shell command is not allowed') : '{}',
    );
    await expect(invoke_file_function_command('shell.ls', { a: 1 })).rejects.toBe('shell command is not allowed');
    await vi.waitFor(() => expect(calls).toHaveLength(2));
    const sent = JSON.stringify({ command: 'shell.ls', params: '{"a":1}' });
    expect(calls[1]).toEqual({
      command: 'action_call',
      args: {
        action: 'log.error',
        params: JSON.stringify({ msg: `[FRONTEND] ${JSON.stringify(`shell command is not allowed. Args: ${sent}`)}` }),
      },
    });
  });

  it('writes a failed config call to the console, calls error_callback and passes it on', async () => {
    install_shell(() => fail('Invalid scope: x'));
    const error_callback = vi.fn();
    await expect(invoke_config_call({ scope: 'ui', action: 'get_all', error_callback })).rejects.toBe('Invalid scope: x');
    expect(error_callback).toHaveBeenCalledWith('Invalid scope: x');
    expect(console_error).toHaveBeenCalledWith('config get_all error:', 'Invalid scope: x');
  });

  it('sends config params as "{}" when absent and calls ok_callback', async () => {
    const calls = install_shell(() => '{"lang":"de"}');
    const ok_callback = vi.fn();
    await expect(invoke_config_call({ scope: 'ui', action: 'get_all', ok_callback })).resolves.toEqual({ lang: 'de' });
    expect(calls[0].args).toEqual({ scope: 'ui', action: 'get_all', params: '{}' });
    expect(ok_callback).toHaveBeenCalledWith({ lang: 'de' });
  });

  it('counts an answer that is not JSON text as a failure', async () => {
    install_shell(() => 'not json');
    await expect(invoke_action_call('env.platform', {})).rejects.toMatch(/^Invalid answer: /);
    install_shell(() => ({ already: 'an object' }));
    await expect(invoke_action_call('env.platform', {})).rejects.toMatch(/^Invalid answer: /);
  });

  it('fails with a clear text outside the program window', async () => {
    vi.stubGlobal('window', {});
    await expect(invoke_action_call('env.platform', {})).rejects.toBe(NO_SHELL_MESSAGE);
  });

  it('writes a failed error report to the console only', async () => {
    install_shell(() => fail('down'));
    log_error_to_backend({ step: 'x' });
    await vi.waitFor(() => expect(console_error).toHaveBeenCalledWith('Failed to call log error:', 'down'));
  });
});
