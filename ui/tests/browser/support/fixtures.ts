// Answers of a healthy back end on a first start, and small translations.

import { json, result, type AnswerTable } from './stand_in_shell';

export const ENGLISH = {
  app: {
    title: 'Trevanquil',
    home: { title: 'Home' },
    tools: { title: 'Tools' },
    tasks: { title: 'Tasks' },
    creator: { title: 'Creator' },
    settings: {
      title: 'Settings',
      app: 'Application',
      version: {
        current: 'Version',
        'to-check': 'Check',
        checking: 'Checking...',
        'has-new': 'New version available: ',
        'is-up-to-date': 'is up to date',
        'open-download-page': 'Download page',
      },
      language: { title: 'Language', summary: 'Interface language', placeholder: 'Choose' },
      feedback: { title: 'Contact', email: 'E-mail' },
    },
    error: { 'failed-to-load-translation': 'Failed to load the translation: {0}' },
  },
  messages: { 'Page error': 'Something went wrong' },
};

export const GERMAN = {
  app: {
    ...ENGLISH.app,
    home: { title: 'Start' },
    tools: { title: 'Werkzeuge' },
    settings: { ...ENGLISH.app.settings, title: 'Einstellungen', app: 'Anwendung' },
  },
  messages: {},
};

export const LANGUAGES = [
  { code: 'en', name: 'English' },
  { code: 'de', name: 'Deutsch' },
];

export function healthy_back_end(overrides: AnswerTable = {}): AnswerTable {
  return {
    'config:ui:get_all': json({ lang: 'en' }),
    'config:ui:set': json({}),
    'config:file_function:get_all': json({}),
    'action:i18n.load.languages': result(LANGUAGES),
    'action:i18n.load.translation': result(ENGLISH),
    'action:env.is_debug': result(false),
    'action:env.platform': result('linux'),
    'action:load.tools': json('ok'),
    'action:load.file.functions': json('ok'),
    'action:tool_data.get_all_tools': result({ items: {}, exe_names: [], model_names: [] }),
    'action:updater.update_functions': result('1.0.0'),
    'action:updater.update_i18n': result('1.0.0'),
    'action:log.error': json({}),
    'plugin:updater|check': { ok: null },
    'plugin:app|version': { ok: '0.7.2' },
    ...overrides,
  };
}

export const START_TIME = Date.UTC(2026, 2, 1, 9, 0, 0);
export const HOUR_MS = 3_600_000;
