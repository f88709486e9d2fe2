// Helpers shared by the built-in file functions. This file and one function's worker.js run
// together as one script, so everything here is reached through the one name `file_utils`.
const file_utils = (() => {
  // The answer of a back-end command; an answer with status "error" fails like a rejected call.
  async function call(task, command, params) {
    const answer = await task.methods.invoke(command, params);
    if (answer && answer.status === 'error') throw new Error(answer.message || `${command} failed`);
    return answer;
  }

  function error_text(error) {
    if (error && typeof error === 'object' && typeof error.message === 'string') return error.message;
    return String(error);
  }

  function t(task, key, args = []) {
    return task.methods.translate(key, args) || key;
  }

  // One path result, counted by kind and status as the tasks page shows them.
  function record(task, { status, src_path, dest_paths = [], output = null, message = '', is_dir = false }) {
    const result = task.result;
    result.path_results.push({ status, src_path, dest_paths, output, message });
    const kind = is_dir ? 'dir' : 'file';
    result.counter[kind] += 1;
    if (status === 'ok') result.counter[`${kind}_ok`] += 1;
    else if (status === 'error') result.counter[`${kind}_error`] += 1;
    else if (!is_dir) result.counter.file_ignored += 1;
  }

  async function split(task, path) {
    return (await call(task, 'path.split', { path })).content;
  }

  async function join(task, ...parts) {
    return (await call(task, 'path.join', { parts })).content;
  }

  // A free path: the candidate itself, or its stem numbered "-1", "-2", ... while taken.
  async function unused(task, candidate) {
    return (await call(task, 'path.make_unused_path', { input_file: candidate })).content;
  }

  // Stops the task with `message` when a tool it needs is not installed, instead of every
  // file failing with the same error.
  async function require_tool(task, message, tool, version_arguments) {
    try {
      await call(task, tool, { arguments: version_arguments });
    } catch {
      throw new Error(t(task, message));
    }
  }

  function input_paths(params) {
    const paths = params && Array.isArray(params.input_paths) ? params.input_paths : [];
    return paths.filter((path) => typeof path === 'string' && path !== '');
  }

  // Whether a file's extension is one the definition accepts (or it accepts every file).
  function accepts(task, ext) {
    const extensions = (task.matches && task.matches.extensions) || [];
    return extensions.includes('*') || extensions.includes('/all') || extensions.includes(ext.toLowerCase());
  }

  // Where the output of one input file goes: the chosen output file when the selection is a
  // single file, else a free name "<stem>.<ext>" in the chosen folder or beside the input.
  async function output_path(task, params, file, ext, suffix = '') {
    const parts = await split(task, file);
    const selected = input_paths(params);
    if (typeof params.output_file === 'string' && params.output_file !== '' && selected.length === 1 && selected[0] === file) {
      return params.output_file;
    }
    const folder = typeof params.output_dir === 'string' && params.output_dir !== '' ? params.output_dir : parts.dir;
    const name = ext === '' ? `${parts.stem}${suffix}` : `${parts.stem}${suffix}.${ext}`;
    return unused(task, await join(task, folder, name));
  }

  async function report_progress(task) {
    const walk = task.counter.walk;
    if (!walk || !walk.path_total) return;
    const value = Math.min(100, Math.round((walk.path_index / walk.path_total) * 100));
    await task.methods.progress(value, t(task, 'Processing {0} of {1}', [walk.path_index, walk.path_total]));
  }

  // Runs `work(file)` for every accepted file below the selected paths. `work` answers the
  // output paths it wrote (or a path result of its own); a failing file is recorded and
  // the walk goes on with the next one.
  async function each_file(task, params, work) {
    const paths = input_paths(params);
    if (paths.length === 0) throw new Error(t(task, 'No input paths'));
    await task.methods.walk_path(task.task_id, paths, -1, async (file) => {
      const parts = await split(task, file);
      if (!accepts(task, parts.ext)) return;
      try {
        const done = await work(file, parts);
        if (done && typeof done === 'object' && !Array.isArray(done)) record(task, { src_path: file, ...done });
        else record(task, { status: 'ok', src_path: file, dest_paths: done || [] });
      } catch (error) {
        record(task, { status: 'error', src_path: file, message: error_text(error) });
      }
      await report_progress(task);
    });
    await task.methods.progress(100, '');
  }

  // Every selected path once, files and folders alike, without walking into folders.
  async function each_input(task, params, work) {
    const paths = input_paths(params);
    if (paths.length === 0) throw new Error(t(task, 'No input paths'));
    let index = 0;
    for (const path of paths) {
      index += 1;
      let is_dir = false;
      try {
        const info = (await call(task, 'path.read', { path })).content;
        is_dir = info.is_dir === true;
        if (info.is_exists !== true) {
          task.result.counter.path_not_exist += 1;
          record(task, { status: 'ignored', src_path: path, message: 'Path does not exist', is_dir });
          continue;
        }
        const done = await work(path, info);
        record(task, { status: 'ok', src_path: path, is_dir, ...done });
      } catch (error) {
        record(task, { status: 'error', src_path: path, message: error_text(error), is_dir });
      }
      await task.methods.progress(Math.round((index / paths.length) * 100), t(task, 'Processing {0} of {1}', [index, paths.length]));
    }
  }

  // Runs a one-file-in, one-file-out command over the selection.
  async function convert_each(task, params, { command, to_format, extra = {} }) {
    await each_file(task, params, async (file) => {
      const ext = typeof params.to_format === 'string' && params.to_format !== '' ? params.to_format : to_format;
      const target = await output_path(task, params, file, ext);
      const answer = await call(task, command, { input_file: file, output_file: target, ...extra });
      return answer.output_paths && answer.output_paths.length ? answer.output_paths : [target];
    });
  }

  return { call, error_text, t, record, split, join, unused, require_tool, input_paths, accepts, output_path, each_file, each_input, convert_each };
})();
