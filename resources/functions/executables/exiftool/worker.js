// ExifTool: its version is what "-ver" prints. It is installed with the system's packages,
// so "install" only says how.
async function main({ action, task }) {
  if (action.name === 'get_version') {
    try {
      const answer = await tool_utils.call(task, 'tool.exe.exiftool', { arguments: ['-ver'] });
      task.result.output = { version: tool_utils.version_in(answer.content) };
    } catch {
      task.result.output = { version: '' };
    }
    return;
  }
  if (action.name === 'install') {
    task.result.status = 'error';
    task.result.message = 'Please install it manually.';
    return;
  }
  throw new Error(`Unknown action: ${action.name}`);
}
