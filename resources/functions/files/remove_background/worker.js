// Cuts the subject out of each selected image and saves it as a PNG with transparency.
async function main({ action, task }) {
  if (action.name !== 'main') throw new Error(`Unknown action: ${action.name}`);
  const params = action.parameters || {};
  // Without the model every file would fail with the same message: say it once.
  try {
    await file_utils.call(task, 'tool.model.briaai_rmbg', { arguments: ['-v'] });
  } catch {
    throw new Error(file_utils.t(task, 'The background-removal model is not installed. Install it on the Tools page.'));
  }
  await file_utils.convert_each(task, params, { command: 'file.image.remove_background', to_format: 'png' });
}
