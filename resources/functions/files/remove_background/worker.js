// Cuts the subject out of each selected image and saves it as a PNG with transparency.
async function main({ action, task }) {
  if (action.name !== 'main') throw new Error(`Unknown action: ${action.name}`);
  const params = action.parameters || {};
  await file_utils.require_tool(
    task,
    'The background-removal model is not installed. Install it on the Tools page.',
    'tool.model.briaai_rmbg',
    ['-v'],
  );
  await file_utils.convert_each(task, params, { command: 'file.image.remove_background', to_format: 'png' });
}
