// Deletes, below each selected folder, the files whose names match the pattern.
async function main({ action, task }) {
  if (action.name !== 'main') throw new Error(`Unknown action: ${action.name}`);
  const params = action.parameters || {};
  const pattern = typeof params.name_pattern === 'string' ? params.name_pattern : '';
  if (pattern === '') throw new Error(file_utils.t(task, 'A file name pattern is required.'));
  await file_utils.each_input(task, params, async (path) => {
    const answer = await file_utils.call(task, 'files.clear', { input_paths: [path], includes: { name_patterns: [pattern] } });
    const deleted = Number(answer.content) || 0;
    return { output: deleted, message: file_utils.t(task, 'Deleted {0} files', [deleted]) };
  });
}
