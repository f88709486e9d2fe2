// The window-wide objects that every page and the downloaded worker code share. They are
// created once, in this order, before anything is rendered, and live as long as the window.

import type { FileInfoEntry, Translation } from '../lib';
import type { CreatorFonts, CreatorPng, CreatorSvg } from './creator';

export interface TaskStatus {
  running: boolean;
  result_read_times: number;
  result_read: boolean;
}

export interface TaskResult {
  status: 'ok' | 'error' | string;
  message: string;
  output: unknown;
  [field: string]: unknown;
}

// One run of a definition's worker code. The task runner fills in the rest.
export interface TaskRecord {
  task_id: string;
  task_type: 'file' | 'tool';
  function_name: string;
  status: TaskStatus;
  result: TaskResult;
  [field: string]: unknown;
}

export interface PreparedTask {
  file_function_name: string;
  save_to: Record<string, unknown>;
  args: Record<string, unknown>;
}

export interface FileTaskManager {
  tasks: Record<string, TaskRecord>;
  prepared: PreparedTask;
  init_prepared: () => void;
}

export interface Language {
  code: string;
  name: string;
}

export type LanguageList = Language[] & { error?: string };

export type UiSettings = Record<string, unknown> & {
  lang?: string;
  switchAutoUpdate?: boolean;
  appUpdatesCheckingLastTime?: number;
  functionsUpdateLastTime?: number;
  i18nUpdateLastTime?: number;
};

export type ZelthSettings = Record<string, { star?: boolean } & Record<string, unknown>>;

export interface AppVersion {
  current: string;
  latest: string;
  checking: boolean;
  updating: boolean;
  newAppReady: boolean;
  newVerInfo: unknown;
  newAppDownloaded?: boolean;
  installerPath?: string;
}

export interface AppGlobal {
  languages: LanguageList;
  translation?: Translation;
  isLoading: { isDebug?: boolean; platform?: boolean; toolFunctions?: boolean; fileFunctions?: boolean };
  isUpdating: { functions?: boolean; i18n?: boolean };
  version: AppVersion;
  config: { ui: UiSettings; zelths: ZelthSettings };
  event_bounds: Record<string, boolean>;
  tools: unknown;
  paths: { selected: string[]; parsed: unknown; infos: Record<string, FileInfoEntry> };
}

export interface CreatorGlobal {
  curEditor: 'dom' | 'code';
  curPreview: 'svg' | 'png';
  fonts: CreatorFonts;
  png: CreatorPng;
  svg: CreatorSvg;
}

declare global {
  interface Window {
    fileTaskManager: FileTaskManager;
    toolTasks: Record<string, TaskRecord>;
    app: AppGlobal;
    creator: CreatorGlobal;
  }
}

function new_file_task_manager(): FileTaskManager {
  const manager: FileTaskManager = {
    tasks: {},
    prepared: { file_function_name: '', save_to: {}, args: {} },
    init_prepared() {
      manager.prepared = { file_function_name: '', save_to: {}, args: {} };
    },
  };
  manager.init_prepared();
  return manager;
}

function new_app_global(): AppGlobal {
  return {
    languages: [],
    isLoading: {},
    isUpdating: {},
    version: { current: '', latest: '', checking: false, updating: false, newAppReady: false, newVerInfo: {} },
    config: { ui: {}, zelths: {} },
    event_bounds: {},
    tools: null,
    paths: { selected: [], parsed: [], infos: {} },
  };
}

export function create_globals(): void {
  window.fileTaskManager = new_file_task_manager();
  window.toolTasks = {};
  window.app = new_app_global();
  window.creator = { curEditor: 'dom', curPreview: 'svg', fonts: {}, png: {}, svg: {} };
}
