// Reading and writing the two settings documents ("ui" and "file_function").

import { error_text, invoke_config_call, log_error_to_backend, type SettingsScope } from '../bridge';

export async function get_config_all<Data = Record<string, unknown>>(scope: SettingsScope): Promise<Data> {
  try {
    return await invoke_config_call<Data>({ scope, action: 'get_all' });
  } catch (error) {
    const text = error_text(error);
    console.error('get_config_all error:', text);
    log_error_to_backend({ 'get_config_all error': text });
    throw text;
  }
}

// Sends only the changed keys; the back end merges them. A failure is logged, not passed on.
export async function set_config_items(scope: SettingsScope, items: Record<string, unknown>): Promise<void> {
  try {
    await invoke_config_call({ scope, action: 'set', params: items });
  } catch (error) {
    const text = error_text(error);
    console.error('set_config_items error:', text);
    log_error_to_backend({ 'set_config_items error': text });
  }
}
