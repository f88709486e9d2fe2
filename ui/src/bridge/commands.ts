// The names the back end answers. ROUTER_COMMANDS mirrors the router's table in
// src/commands/router.cpp (a test keeps the two equal); IN_PLACE_ACTIONS are the actions
// that "action_call" answers itself.

export const ROUTER_COMMANDS = [
  'array.get',
  'dir.list',
  'env.app_data_dir',
  'env.arch',
  'env.home_dir',
  'env.is_debug',
  'env.platform',
  'file.binary.join',
  'file.binary.split',
  'file.copy',
  'file.count_files',
  'file.exif.get',
  'file.get_extension',
  'file.get_name',
  'file.image.png_optimize',
  'file.image.remove_background',
  'file.image_to_svg',
  'file.info.basic',
  'file.info.metadata',
  'file.read',
  'file.rename',
  'file.svg_to_png',
  'file.write',
  'files.clear',
  'font.list_system_fonts',
  'http.download_file',
  'i18n.load.languages',
  'i18n.load.translation',
  'image.svg_to_png',
  'path.absolute.with_home_dir',
  'path.delete',
  'path.exists',
  'path.join',
  'path.locate',
  'path.locate.app_data_dir',
  'path.make_unused_path',
  'path.new_temp_file_path',
  'path.parse_for_task',
  'path.read',
  'path.relative.with_home_dir',
  'path.rename',
  'path.split',
  'semver.compare',
  'template.get_template_content',
  'template.list_templates',
  'text.datetime.split',
  'text.regex.extract',
  'text.regex.find_all',
  'text.regex.match',
  'text.replace',
  'text.replace_words',
  'text.split',
  'tool_data.get_all_tools',
  'tool_data.get_bin_path',
  'updater.download_app_windows_installer',
  'updater.update_functions',
  'updater.update_i18n',
  'url.open',
  'zip.unzip_file',
] as const;

export const IN_PLACE_ACTIONS = [
  'is.dev',
  'log.info',
  'log.error',
  'load.tools',
  'load.file.functions',
  'open.dev_tools',
] as const;

export type RouterCommand = (typeof ROUTER_COMMANDS)[number];
export type InPlaceAction = (typeof IN_PLACE_ACTIONS)[number];
// The router also takes whole families by prefix.
export type PrefixedCommand = `shell.${string}` | `tool.exe.${string}` | `tool.model.${string}`;

export type CommandName = RouterCommand | PrefixedCommand;
export type ActionName = InPlaceAction | CommandName;

// A name that arrives from worker code at run time. The back end judges it; the type only
// marks where an unchecked name enters.
export function worker_command_name(name: string): ActionName {
  return name as ActionName;
}

export type SettingsScope = 'ui' | 'file_function';
export type SettingsAction = 'get' | 'set' | 'get_all' | 'set_all';

// The plug-in commands the page calls.
export type PluginCommand =
  | 'plugin:dialog|open'
  | 'plugin:dialog|save'
  | 'plugin:app|version'
  | 'plugin:app|name'
  | 'plugin:os|platform'
  | 'plugin:updater|check'
  | 'plugin:process|restart'
  | 'plugin:clipboard-manager|read';
