// Keeps the application and its data packs current: one run shortly after start-up, each
// step at most once per 12 hours as measured against times kept in the "ui" settings.

import { check_for_app_update, error_text, invoke_action_call, log_error_to_backend, type AppUpdate } from '../bridge';
import { is_run_due } from '../lib';
import type { AppVersion, UiSettings } from './globals';
import { set_config_items } from './settings';

export const UPDATE_SCHEDULE_DELAY_MS = 5_000;
export const UPDATE_INTERVAL_HOURS = 12;

// What the update routines need of the shared state.
export interface UpdateStateProps {
  platform: string | null;
  updateAppVersion: <Key extends keyof AppVersion>(key: Key, value: AppVersion[Key]) => void;
  setIsNoticeInstallNewApp: (value: boolean) => void;
}

type TimeKey = 'appUpdatesCheckingLastTime' | 'functionsUpdateLastTime' | 'i18nUpdateLastTime';

// Tests the spacing and, when a run is due, stores its start before the request, so that
// a failed or interrupted run still counts.
function claim_run(key: TimeKey, interval_hours: number, skip_line: string): boolean {
  const ui: UiSettings = window.app.config.ui;
  if (typeof ui[key] !== 'number') ui[key] = 0;
  const now = Date.now();
  if (!is_run_due(now, ui[key], interval_hours)) {
    console.log(`${skip_line}${interval_hours} hours`);
    return false;
  }
  ui[key] = now;
  void set_config_items('ui', { [key]: now });
  return true;
}

function auto_update_allowed(): boolean {
  return window.app.config.ui.switchAutoUpdate === true;
}

export interface CheckAppUpdatesRequest {
  interval_hours?: number;
  manual_check?: boolean;
  stateProps: UpdateStateProps;
}

async function download_windows_installer(update: AppUpdate, stateProps: UpdateStateProps): Promise<void> {
  stateProps.updateAppVersion('updating', true);
  try {
    const answer = await invoke_action_call<{ content: string }>('updater.download_app_windows_installer', {
      version: update.version,
    });
    stateProps.updateAppVersion('newAppDownloaded', true);
    stateProps.updateAppVersion('installerPath', answer.content);
    stateProps.setIsNoticeInstallNewApp(true);
  } catch (error) {
    const text = error_text(error);
    console.error('updater.download_app_windows_installer error:', text);
    log_error_to_backend({ 'updater.download_app_windows_installer - error': text });
  } finally {
    stateProps.updateAppVersion('updating', false);
  }
}

export async function check_app_updates({
  interval_hours = UPDATE_INTERVAL_HOURS,
  manual_check = false,
  stateProps,
}: CheckAppUpdatesRequest): Promise<void> {
  const version = window.app.version;
  if (version.updating || version.checking) return;
  if (!auto_update_allowed() && !manual_check) return;
  if (interval_hours > 0 && !claim_run('appUpdatesCheckingLastTime', interval_hours, 'Skip check app updates, less than ')) {
    return;
  }

  console.log('Checking app updates...');
  stateProps.updateAppVersion('checking', true);
  let update: AppUpdate | null = null;
  try {
    update = await check_for_app_update();
  } catch (error) {
    const text = error_text(error);
    console.error('Failed to check app updates:', text);
    log_error_to_backend({ 'check.updates - error': text });
  }
  stateProps.updateAppVersion('checking', false);

  if (!update) {
    stateProps.updateAppVersion('latest', window.app.version.current);
    return;
  }
  stateProps.updateAppVersion('latest', update.version);
  stateProps.updateAppVersion('newVerInfo', update.body);
  // Only Windows has an installer to fetch; elsewhere the new version is announced and the
  // settings page links to its download page.
  if (stateProps.platform === 'windows') await download_windows_installer(update, stateProps);
}

interface DataPack {
  guard: 'functions' | 'i18n';
  time_key: TimeKey;
  action: 'updater.update_functions' | 'updater.update_i18n';
  skip_line: string;
  name: string;
}

const FUNCTIONS_PACK: DataPack = {
  guard: 'functions',
  time_key: 'functionsUpdateLastTime',
  action: 'updater.update_functions',
  skip_line: 'Skip update functions, less than ',
  name: 'functions.update',
};

const I18N_PACK: DataPack = {
  guard: 'i18n',
  time_key: 'i18nUpdateLastTime',
  action: 'updater.update_i18n',
  skip_line: 'Skip update i18n, less than ',
  name: 'i18n.update',
};

async function update_data_pack(pack: DataPack, interval_hours: number): Promise<void> {
  const updating = window.app.isUpdating;
  if (updating[pack.guard] || !auto_update_allowed()) return;
  if (!claim_run(pack.time_key, interval_hours, pack.skip_line)) return;
  updating[pack.guard] = true;
  try {
    const answer = await invoke_action_call(pack.action, {});
    console.log(`${pack.name} ok:`, answer);
  } catch (error) {
    const text = error_text(error);
    console.error(`${pack.name} error:`, text);
    log_error_to_backend({ [`${pack.name} - error`]: text });
  } finally {
    updating[pack.guard] = false;
  }
}

export function auto_update_functions(interval_hours: number): Promise<void> {
  return update_data_pack(FUNCTIONS_PACK, interval_hours);
}

export function auto_update_i18n(interval_hours: number): Promise<void> {
  return update_data_pack(I18N_PACK, interval_hours);
}

// The three steps run one after the other; a failure of one does not stop the next.
export async function run_update_schedule(stateProps: UpdateStateProps): Promise<void> {
  const steps: [string, () => Promise<void>][] = [
    ['check_app_updates error:', () => check_app_updates({ stateProps })],
    ['auto_update_functions error:', () => auto_update_functions(UPDATE_INTERVAL_HOURS)],
    ['auto_update_i18n error:', () => auto_update_i18n(UPDATE_INTERVAL_HOURS)],
  ];
  for (const [failure_line, step] of steps) {
    try {
      await step();
    } catch (error) {
      console.error(failure_line, error_text(error));
    }
  }
}

let schedule_armed = false;

// Armed once, when the platform becomes known; there is no repeating timer.
export function arm_update_schedule(get_state: () => UpdateStateProps): void {
  if (schedule_armed) return;
  schedule_armed = true;
  setTimeout(() => void run_update_schedule(get_state()), UPDATE_SCHEDULE_DELAY_MS);
}
