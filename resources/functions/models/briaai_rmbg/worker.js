// The background-removal model: a file below the application-data folder. "install"
// downloads it from the address in the "ui" setting named by the definition (the
// definition's own address when unset), first to a side file, so that an interrupted
// download never passes for the model.
const MODEL_TOOL = 'tool.model.briaai_rmbg';

async function get_version(task) {
  try {
    const answer = await tool_utils.call(task, MODEL_TOOL, { arguments: ['-v'] });
    if (answer.content !== 'is_exists') return '';
    const found = await tool_utils.definition(task, MODEL_TOOL);
    return (found.profile && found.profile.version) || '1';
  } catch {
    return '';
  }
}

async function downloaded_bytes(task, path) {
  try {
    const size = Number((await tool_utils.call(task, 'file.info.basic', { input_file: path })).content.FileSize);
    return Number.isFinite(size) && size > 0 ? size : 0;
  } catch {
    return 0;
  }
}

// Reports the growing side file while the download runs.
function watch_download(task, path, expected) {
  let stopped = false;
  const step = async () => {
    if (stopped) return;
    const bytes = await downloaded_bytes(task, path);
    if (stopped) return;
    const value = expected > 0 ? Math.min(99, Math.floor((bytes / expected) * 100)) : 0;
    const megabytes = (bytes / 1e6).toFixed(1);
    await task.methods.progress(value, tool_utils.t(task, 'Downloading the model: {0} MB', [megabytes]));
    if (!stopped) setTimeout(step, 500);
  };
  setTimeout(step, 500);
  return () => {
    stopped = true;
  };
}

async function install(task) {
  const found = await tool_utils.definition(task, MODEL_TOOL);
  const download = (found.installation && found.installation.download) || {};
  const url = await tool_utils.ui_setting(task, download.setting || 'backgroundRemovalModelAddress', download.url || '');
  if (!/^https?:\/\//i.test(url)) throw new Error(tool_utils.t(task, 'No download address is set for the model.'));
  const model_path = (await tool_utils.call(task, 'tool_data.get_bin_path', { tool_name: MODEL_TOOL })).content;
  const side_file = `${model_path}.download`;
  await task.methods.progress(0, tool_utils.t(task, 'Downloading the model: {0} MB', ['0.0']));
  const stop = watch_download(task, side_file, Number(download.size) || 0);
  try {
    await tool_utils.call(task, 'http.download_file', { url, output_file: side_file, resume: true });
  } finally {
    stop();
  }
  await tool_utils.call(task, 'file.rename', { input_file: side_file, output_file: model_path });
  await task.methods.progress(100, tool_utils.t(task, 'The model is installed.'));
  task.result.output = { path: model_path };
}

async function main({ action, task }) {
  if (action.name === 'get_version') {
    task.result.output = { version: await get_version(task) };
    return;
  }
  if (action.name === 'install') return install(task);
  throw new Error(`Unknown action: ${action.name}`);
}
