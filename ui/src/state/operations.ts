// Shared operations that reach the back end on behalf of any page.

import { error_text, invoke_action_call, log_error_to_backend } from '../bridge';
import { link_with_referrer, resolve_addresses, type Addresses } from '../lib';
import { toast } from './toasts';

export function current_addresses(): Addresses {
  return resolve_addresses(window.app?.config.ui);
}

// Opens an outside address in the system's handler; the back end opens only http, https
// and mailto addresses and refuses the rest, which shows here as an error toast.
export function open_link(url: string): void {
  const address = link_with_referrer(url, current_addresses().maker_site);
  console.log('open.link:', address);
  invoke_action_call('url.open', { url: address }).catch((error: unknown) => {
    const text = error_text(error);
    console.error('open.link error:', text);
    toast.error(text, { duration: 3_000 });
  });
}

// Shows the paths in the file manager.
export async function locate_paths(paths: string[]): Promise<void> {
  try {
    await invoke_action_call('path.locate', { input_paths: paths });
  } catch (error) {
    const text = error_text(error);
    console.error('path.locate error:', text);
    toast.error(text, { duration: 3_000 });
  }
}

export interface UnusedFilePathRequest {
  path: string;
  ext?: string;
  callback: (free_path: string) => void;
}

export async function make_unused_file_path({ path, ext, callback }: UnusedFilePathRequest): Promise<void> {
  try {
    const answer = await invoke_action_call<{ content: string }>('path.make_unused_path', { input_file: path, ext });
    callback(answer.content);
  } catch (error) {
    const text = error_text(error);
    console.error('make_unused_file_path error:', text);
    log_error_to_backend({ 'make_unused_file_path error': text });
  }
}
