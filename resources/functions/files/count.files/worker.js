// Counts the files and folders below the selection; the tasks page shows the totals.
async function main({ action, task }) {
  if (action.name !== 'main') throw new Error(`Unknown action: ${action.name}`);
  const paths = file_utils.input_paths(action.parameters);
  if (paths.length === 0) throw new Error(file_utils.t(task, 'No input paths'));
  await task.methods.progress(0, file_utils.t(task, 'Counting files...'));
  const answer = await file_utils.call(task, 'file.count_files', { input_paths: paths });
  task.result.output = answer.content;
  await task.methods.progress(100, '');
}
