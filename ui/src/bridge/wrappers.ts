// The three ways to the back end. Each sends its params as JSON text and parses the JSON
// text that comes back; a failure is the back end's error text.

import type { ActionName, SettingsAction, SettingsScope } from './commands';
import { error_text, shell_invoke } from './shell';

// Every routed command answers this record.
export interface CommandResult<Content = unknown> {
  status: 'ok' | 'error' | 'ignored';
  message: string;
  output_paths: string[];
  content: Content;
}

function parse_answer(answer: unknown): unknown {
  if (typeof answer !== 'string') throw `Invalid answer: expected JSON text, got ${typeof answer}`;
  try {
    return JSON.parse(answer);
  } catch (error) {
    throw `Invalid answer: ${error_text(error)}`;
  }
}

async function invoke_parsed(command: string, args: object): Promise<unknown> {
  return parse_answer(await shell_invoke(command, args));
}

export interface ConfigCallRequest<Answer> {
  scope: SettingsScope;
  action: SettingsAction;
  params?: unknown;
  ok_callback?: (answer: Answer) => void;
  error_callback?: (error: string) => void;
}

export async function invoke_config_call<Answer = unknown>({
  scope,
  action,
  params,
  ok_callback,
  error_callback,
}: ConfigCallRequest<Answer>): Promise<Answer> {
  try {
    const answer = (await invoke_parsed('config_call', {
      scope,
      action,
      params: JSON.stringify(params ?? {}),
    })) as Answer;
    ok_callback?.(answer);
    return answer;
  } catch (error) {
    const text = error_text(error);
    console.error(`config ${action} error:`, text);
    error_callback?.(text);
    throw text;
  }
}

// Failures are the caller's to handle. Routed actions answer a CommandResult; the in-place
// ones ("load.tools", "log.error", ...) answer plain JSON values, so callers name the shape.
export async function invoke_action_call<Answer = CommandResult>(action: ActionName, params: object): Promise<Answer> {
  return (await invoke_parsed('action_call', { action, params: JSON.stringify(params) })) as Answer;
}

// Worker code's channel. Every failure is also written to the back end's log.
export async function invoke_file_function_command<Content = unknown>(
  command: string,
  params?: unknown,
): Promise<CommandResult<Content>> {
  const sent = { command, params: JSON.stringify(params ?? {}) };
  try {
    return (await invoke_parsed('file_function_command_invoke', sent)) as CommandResult<Content>;
  } catch (error) {
    const text = error_text(error);
    log_error_to_backend(`${text}. Args: ${JSON.stringify(sent)}`);
    throw text;
  }
}

// Sends one ERROR line to the back end's log without waiting for it.
export function log_error_to_backend(value: unknown): void {
  const msg = `[FRONTEND] ${JSON.stringify(value)}`;
  shell_invoke('action_call', { action: 'log.error', params: JSON.stringify({ msg }) }).catch((error: unknown) => {
    console.error('Failed to call log error:', error_text(error));
  });
}
