// Writes a losslessly optimised copy of each selected PNG file.
async function main({ action, task }) {
  if (action.name !== 'main') throw new Error(`Unknown action: ${action.name}`);
  await file_utils.convert_each(task, action.parameters || {}, { command: 'file.image.png_optimize', to_format: 'png' });
}
