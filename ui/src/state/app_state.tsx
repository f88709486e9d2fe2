// The shared state that pages render from. One object, `passingProps`, goes to every page;
// a change of any field re-renders the pages that read it. Each field has a setter named
// after it with "set" in front.

import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';

import type { FileInfoEntry, SupportedFunctions, TaskPathEntry } from '../lib';
import { emit_app_event, subscribe_app_event } from './app_events';
import { BG_DOTS_BLACK, BG_DOTS_WHITE, correctCode, type CanvasBackground, type TemplateEntry } from './creator';
import type { AppVersion, UiSettings, ZelthSettings } from './globals';
import { pick_task_source_paths, update_selected_paths, type SelectionChangeRequest } from './selection';
import { set_config_items } from './settings';
import { disable_context_menu, load_debug_flag, load_platform, schedule_definition_loads } from './startup';
import { get_lang, translate } from './texts';
import { arm_update_schedule, type UpdateStateProps } from './update_schedule';

type Setter<T> = (value: T | ((previous: T) => T)) => void;

export interface CanvasSize {
  width: number;
  height: number;
}

export interface AppState extends UpdateStateProps {
  isDebug: boolean | null;
  platform: string | null;
  uiConfig: UiSettings;
  setUiConfig: Setter<UiSettings>;
  appVersion: AppVersion;
  isNoticeInstallNewApp: boolean;
  showCreatorPage: boolean;
  setShowCreatorPage: Setter<boolean>;
  T: typeof translate;
  get_lang: typeof get_lang;
  updateUiConfigItems: (items: Partial<UiSettings>) => void;
  updateZelthConfigItems: (items: ZelthSettings) => void;
  // Bumped whenever the translation or the language list is replaced, so texts re-render.
  textsRevision: number;

  // Selection and function bar.
  parsedPaths: TaskPathEntry[];
  setParsedPaths: Setter<TaskPathEntry[]>;
  fileInfos: Record<string, FileInfoEntry>;
  setFileInfos: Setter<Record<string, FileInfoEntry>>;
  curFileInfoPath: string;
  setCurFileInfoPath: Setter<string>;
  selectedFileFunctionName: string;
  setSelectedFileFunctionName: Setter<string>;
  supportedFileFunctions: SupportedFunctions;
  setSupportedFileFunctions: Setter<SupportedFunctions>;
  showModalZelthFinder: boolean;
  setShowModalZelthFinder: Setter<boolean>;
  showModelFileMetadata: boolean;
  setShowModalFileMetadata: Setter<boolean>;
  on_paths_change: (change: SelectionChangeRequest) => Promise<void>;
  openFileDialogForTaskSource: (options?: { isDirectory?: boolean }) => Promise<void>;
  // Function form.
  showModalZelth: boolean;
  setShowModalZelth: Setter<boolean>;
  // Tasks page.
  selectedTaskId: string | null;
  setSelectedTaskId: Setter<string | null>;
  showTaskResult: boolean;
  setShowTaskResult: Setter<boolean>;
  // Creator.
  codeLatestForEditor: string;
  setCodeLatestForEditor: Setter<string>;
  codeForCodeEditor: string;
  setCodeForCodeEditor: Setter<string>;
  codeForDomEditor: string;
  setCodeForDomEditor: Setter<string>;
  codeForJsxCompiler: string;
  setCodeForJsxCompiler: Setter<string>;
  canvasSize: CanvasSize;
  setCanvasSize: Setter<CanvasSize>;
  canvasBgValue: string;
  setCanvasBgValue: Setter<string>;
  canvasBgColor: string;
  setCanvasBgColor: Setter<string>;
  emojiType: string;
  setEmojiType: Setter<string>;
  templateScope: string;
  setTemplateScope: Setter<string>;
  templateCategory: string;
  setTemplateCategory: Setter<string>;
  templates: TemplateEntry[];
  setTemplates: Setter<TemplateEntry[]>;
  curTemplate: TemplateEntry | null;
  setCurTemplate: Setter<TemplateEntry | null>;
  bgDotsBlack: CanvasBackground;
  bgDotsWhite: CanvasBackground;
  correctCode: typeof correctCode;
  svgForPngRender: string | null;
  setSvgForPngRender: Setter<string | null>;
}

const AppStateContext = createContext<AppState | null>(null);

// The shared state object (`passingProps`) for the page that calls it.
export function usePassingProps(): AppState {
  const state = useContext(AppStateContext);
  if (!state) throw new Error('usePassingProps needs AppStateProvider above it');
  return state;
}

function useRevision(): [number, () => void] {
  const [revision, set_revision] = useState(0);
  const bump = useCallback(() => set_revision((value) => value + 1), []);
  return [revision, bump];
}

export function AppStateProvider({ children }: { children: ReactNode }) {
  const [isDebug, setIsDebug] = useState<boolean | null>(null);
  const [platform, setPlatform] = useState<string | null>(null);
  const [uiConfig, setUiConfig] = useState<UiSettings>(() => ({ ...window.app.config.ui }));
  const [appVersion, setAppVersion] = useState<AppVersion>(() => ({ ...window.app.version }));
  const [isNoticeInstallNewApp, setIsNoticeInstallNewApp] = useState(false);
  const [showCreatorPage, setShowCreatorPage] = useState(false);
  const [textsRevision, bumpTexts] = useRevision();

  const [parsedPaths, setParsedPaths] = useState<TaskPathEntry[]>([]);
  const [fileInfos, setFileInfos] = useState<Record<string, FileInfoEntry>>({});
  const [curFileInfoPath, setCurFileInfoPath] = useState('');
  const [selectedFileFunctionName, setSelectedFileFunctionName] = useState('');
  const [supportedFileFunctions, setSupportedFileFunctions] = useState<SupportedFunctions>({});
  const [showModalZelthFinder, setShowModalZelthFinder] = useState(false);
  const [showModelFileMetadata, setShowModalFileMetadata] = useState(false);
  const [showModalZelth, setShowModalZelth] = useState(false);
  const [selectedTaskId, setSelectedTaskId] = useState<string | null>(null);
  const [showTaskResult, setShowTaskResult] = useState(false);
  const [codeLatestForEditor, setCodeLatestForEditor] = useState('');
  const [codeForCodeEditor, setCodeForCodeEditor] = useState('');
  const [codeForDomEditor, setCodeForDomEditor] = useState('');
  const [codeForJsxCompiler, setCodeForJsxCompiler] = useState('');
  const [canvasSize, setCanvasSize] = useState<CanvasSize>({ width: 500, height: 500 });
  const [canvasBgValue, setCanvasBgValue] = useState('');
  const [canvasBgColor, setCanvasBgColor] = useState('');
  const [emojiType, setEmojiType] = useState('twemoji');
  const [templateScope, setTemplateScope] = useState('');
  const [templateCategory, setTemplateCategory] = useState('');
  const [templates, setTemplates] = useState<TemplateEntry[]>([]);
  const [curTemplate, setCurTemplate] = useState<TemplateEntry | null>(null);
  const [svgForPngRender, setSvgForPngRender] = useState<string | null>(null);

  const updateAppVersion = useCallback(<Key extends keyof AppVersion>(key: Key, value: AppVersion[Key]) => {
    window.app.version[key] = value;
    setAppVersion({ ...window.app.version });
  }, []);

  // Selection changes drive only setters, which never change, so these two never change either
  // (the drop listener, bound once per run, keeps using them).
  const on_paths_change = useCallback(
    ({ action = 'append', paths }: SelectionChangeRequest) =>
      update_selected_paths({
        action,
        paths,
        stateProps: { setParsedPaths, setSupportedFileFunctions, setSelectedFileFunctionName, setFileInfos, setSelectedTaskId },
      }),
    [],
  );

  const openFileDialogForTaskSource = useCallback(
    async ({ isDirectory = false }: { isDirectory?: boolean } = {}) => {
      const paths = await pick_task_source_paths(isDirectory);
      if (paths) await on_paths_change({ action: 'append', paths });
    },
    [on_paths_change],
  );

  const updateUiConfigItems = useCallback((items: Partial<UiSettings>) => {
    window.app.config.ui = { ...window.app.config.ui, ...items };
    setUiConfig((previous) => ({ ...previous, ...items }));
    void set_config_items('ui', items);
  }, []);

  const updateZelthConfigItems = useCallback((items: ZelthSettings) => {
    window.app.config.zelths = { ...window.app.config.zelths, ...items };
    emit_app_event('zelths');
    void set_config_items('file_function', items);
  }, []);

  // Settings and texts replaced outside React: merged in and re-rendered. Read once more
  // after subscribing, in case they arrived between the first render and this effect.
  useEffect(() => {
    const merge_ui = () => setUiConfig((previous) => ({ ...previous, ...window.app.config.ui }));
    const unsubscribe = [
      subscribe_app_event('ui-config', merge_ui),
      subscribe_app_event('translation', bumpTexts),
      subscribe_app_event('languages', bumpTexts),
    ];
    merge_ui();
    bumpTexts();
    return () => unsubscribe.forEach((stop) => stop());
  }, [bumpTexts]);

  // After the first display.
  useEffect(() => {
    load_debug_flag(setIsDebug);
    load_platform(setPlatform);
    schedule_definition_loads();
  }, []);

  useEffect(() => {
    if (isDebug === false) disable_context_menu();
  }, [isDebug]);

  const state = useMemo<AppState>(
    () => ({
      isDebug,
      platform,
      uiConfig,
      setUiConfig,
      appVersion,
      updateAppVersion,
      isNoticeInstallNewApp,
      setIsNoticeInstallNewApp,
      showCreatorPage,
      setShowCreatorPage,
      T: translate,
      get_lang,
      updateUiConfigItems,
      updateZelthConfigItems,
      textsRevision,
      parsedPaths,
      setParsedPaths,
      fileInfos,
      setFileInfos,
      curFileInfoPath,
      setCurFileInfoPath,
      selectedFileFunctionName,
      setSelectedFileFunctionName,
      supportedFileFunctions,
      setSupportedFileFunctions,
      showModalZelthFinder,
      setShowModalZelthFinder,
      showModelFileMetadata,
      setShowModalFileMetadata,
      on_paths_change,
      openFileDialogForTaskSource,
      showModalZelth,
      setShowModalZelth,
      selectedTaskId,
      setSelectedTaskId,
      showTaskResult,
      setShowTaskResult,
      codeLatestForEditor,
      setCodeLatestForEditor,
      codeForCodeEditor,
      setCodeForCodeEditor,
      codeForDomEditor,
      setCodeForDomEditor,
      codeForJsxCompiler,
      setCodeForJsxCompiler,
      canvasSize,
      setCanvasSize,
      canvasBgValue,
      setCanvasBgValue,
      canvasBgColor,
      setCanvasBgColor,
      emojiType,
      setEmojiType,
      templateScope,
      setTemplateScope,
      templateCategory,
      setTemplateCategory,
      templates,
      setTemplates,
      curTemplate,
      setCurTemplate,
      bgDotsBlack: BG_DOTS_BLACK,
      bgDotsWhite: BG_DOTS_WHITE,
      correctCode,
      svgForPngRender,
      setSvgForPngRender,
    }),
    [
      isDebug, platform, uiConfig, appVersion, updateAppVersion, isNoticeInstallNewApp, showCreatorPage,
      updateUiConfigItems, updateZelthConfigItems, textsRevision, parsedPaths, fileInfos, curFileInfoPath,
      selectedFileFunctionName, supportedFileFunctions, showModalZelthFinder, showModelFileMetadata, on_paths_change,
      openFileDialogForTaskSource, showModalZelth,
      selectedTaskId, showTaskResult, codeLatestForEditor, codeForCodeEditor, codeForDomEditor, codeForJsxCompiler,
      canvasSize, canvasBgValue, canvasBgColor, emojiType, templateScope, templateCategory, templates, curTemplate,
      svgForPngRender,
    ],
  );

  // The update schedule reads the state as it is when its timer fires.
  const latest = useRef(state);
  useEffect(() => {
    latest.current = state;
  }, [state]);
  useEffect(() => {
    if (platform !== null) arm_update_schedule(() => latest.current);
  }, [platform]);

  return <AppStateContext.Provider value={state}>{children}</AppStateContext.Provider>;
}
