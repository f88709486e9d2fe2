// Start-up requests. The settings and texts are asked for when the entry script runs; the
// rest once the first display is on screen. Each guarded request sets its flag first.

import { error_text, invoke_action_call } from '../bridge';
import type { Translation } from '../lib';
import { emit_app_event } from './app_events';
import type { LanguageList, UiSettings, ZelthSettings } from './globals';
import { get_config_all } from './settings';
import { get_lang } from './texts';

const TOOL_LOAD_DELAY_MS = 1_000;

function as_object<T extends object>(value: unknown): T {
  return (value !== null && typeof value === 'object' && !Array.isArray(value) ? value : {}) as T;
}

function load_languages(): void {
  invoke_action_call<{ content: LanguageList }>('i18n.load.languages', {})
    .then((answer) => {
      window.app.languages = Array.isArray(answer.content) ? answer.content : [];
    })
    .catch((error: unknown) => {
      const text = error_text(error);
      console.error(text);
      window.app.languages.error = `Failed to load languages: ${text}`;
    })
    .finally(() => emit_app_event('languages'));
}

function load_start_translation(): void {
  invoke_action_call<{ content: Translation }>('i18n.load.translation', { lang_code: get_lang() })
    .then((answer) => {
      window.app.translation = as_object<Translation>(answer.content);
    })
    .catch((error: unknown) => {
      console.error(error_text(error));
      // Without a translation every text reads as its key rather than staying blank.
      window.app.translation ??= {};
    })
    .finally(() => emit_app_event('translation'));
}

// Runs while the entry script is evaluated; nothing waits for these answers.
export function load_settings_and_texts(): void {
  get_config_all<UiSettings>('ui').then(
    (answer) => {
      const ui = as_object<UiSettings>(answer);
      if (ui.switchAutoUpdate === undefined) ui.switchAutoUpdate = true;
      window.app.config.ui = ui;
      emit_app_event('ui-config');
      load_languages();
      load_start_translation();
    },
    (error: unknown) => console.error('get_config_all.ui:', error_text(error)),
  );
  get_config_all<ZelthSettings>('file_function').then(
    (answer) => {
      window.app.config.zelths = as_object<ZelthSettings>(answer);
      emit_app_event('zelths');
    },
    (error: unknown) => console.error('get_config_all.file_function:', error_text(error)),
  );
}

export function load_debug_flag(set_is_debug: (value: boolean) => void): void {
  const loading = window.app.isLoading;
  if (loading.isDebug) return;
  loading.isDebug = true;
  invoke_action_call<{ content: unknown }>('env.is_debug', {}).then(
    (answer) => set_is_debug(answer.content === true),
    (error: unknown) => {
      console.error('Failed to get debug status:', error_text(error));
      set_is_debug(false);
    },
  );
}

export function load_platform(set_platform: (value: string) => void): void {
  const loading = window.app.isLoading;
  if (loading.platform) return;
  loading.platform = true;
  invoke_action_call<{ content: unknown }>('env.platform', {}).then(
    (answer) => set_platform(String(answer.content)),
    (error: unknown) => console.error('Failed to get platform:', error_text(error)),
  );
}

interface ToolCatalog {
  items?: Record<string, Record<string, unknown>>;
  [field: string]: unknown;
}

async function fetch_tool_list(): Promise<void> {
  try {
    const answer = await invoke_action_call<{ content: ToolCatalog }>('tool_data.get_all_tools', {});
    const catalog = as_object<ToolCatalog>(answer.content);
    for (const item of Object.values(as_object<Record<string, Record<string, unknown>>>(catalog.items))) {
      item.available = null;
      item.version = null;
      item.installing = false;
    }
    window.app.tools = catalog;
    emit_app_event('tools');
  } catch (error) {
    console.error('error', error_text(error));
  }
}

// Definitions load a second after the first display so that they never hold it up.
export function schedule_definition_loads(): void {
  const loading = window.app.isLoading;
  if (!loading.toolFunctions) {
    loading.toolFunctions = true;
    setTimeout(() => {
      invoke_action_call('load.tools', {}).then(
        () => {
          loading.toolFunctions = false;
          void fetch_tool_list();
        },
        (error: unknown) => {
          loading.toolFunctions = false;
          console.error('load.tools:', error_text(error));
        },
      );
    }, TOOL_LOAD_DELAY_MS);
  }
  if (!loading.fileFunctions) {
    loading.fileFunctions = true;
    setTimeout(() => {
      invoke_action_call('load.file.functions', {})
        .catch((error: unknown) => console.error('load.file.functions:', error_text(error)))
        .finally(() => {
          loading.fileFunctions = false;
        });
    }, TOOL_LOAD_DELAY_MS);
  }
}

function refuse_context_menu(event: Event): void {
  event.preventDefault();
  event.stopPropagation();
}

// Release builds show no browser context menu anywhere in the window.
export function disable_context_menu(): void {
  const bounds = window.app.event_bounds;
  if (bounds.disable_context_menu) return;
  bounds.disable_context_menu = true;
  window.addEventListener('contextmenu', refuse_context_menu, true);
}
