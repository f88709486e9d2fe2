// Cuts each selected file into numbered parts of the chosen size.
async function main({ action, task }) {
  if (action.name !== 'main') throw new Error(`Unknown action: ${action.name}`);
  const params = action.parameters || {};
  const chunk_size = Number(params.chunk_size);
  if (!Number.isInteger(chunk_size) || chunk_size < 1) throw new Error(file_utils.t(task, 'The part size must be a whole number of bytes above 0.'));
  await file_utils.each_file(task, params, async (file, parts) => {
    const output_dir = typeof params.output_dir === 'string' && params.output_dir !== '' ? params.output_dir : parts.dir;
    const answer = await file_utils.call(task, 'file.binary.split', { input_file: file, chunk_size, output_dir });
    return answer.output_paths;
  });
}
