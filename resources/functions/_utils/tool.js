// Helpers shared by the built-in tool definitions. This file and one tool's worker.js run
// together as one script, so everything here is reached through the one name `tool_utils`.
const tool_utils = (() => {
  // The answer of a back-end command; an answer with status "error" fails like a rejected call.
  async function call(task, command, params) {
    const answer = await task.methods.invoke(command, params);
    if (answer && answer.status === 'error') throw new Error(answer.message || `${command} failed`);
    return answer;
  }

  function t(task, key, args = []) {
    return task.methods.translate(key, args) || key;
  }

  // The tool's own definition as the back end loaded it.
  async function definition(task, name) {
    const catalog = (await call(task, 'tool_data.get_all_tools', {})).content;
    const found = catalog && catalog.items ? catalog.items[name] : undefined;
    if (!found) throw new Error(t(task, 'Tool {0} is not loaded.', [name]));
    return found;
  }

  // A "ui" setting as saved in the settings file; `fallback` when it is unset or unreadable.
  async function ui_setting(task, key, fallback) {
    try {
      const data_dir = (await call(task, 'env.app_data_dir', {})).content;
      const file = (await call(task, 'path.join', { parts: [data_dir, 'settings', 'user', 'ui.json'] })).content;
      const info = (await call(task, 'path.read', { path: file })).content;
      if (info.is_file !== true) return fallback;
      const text = (await call(task, 'file.read', { input_file: file, format: 'text' })).content;
      const value = JSON.parse(text)[key];
      return typeof value === 'string' && value.trim() !== '' ? value.trim() : fallback;
    } catch {
      return fallback;
    }
  }

  function version_in(text) {
    const found = /\d+(?:\.\d+)+|\d+/.exec(String(text || ''));
    return found ? found[0] : '';
  }

  return { call, t, definition, ui_setting, version_in };
})();
