// Extracts each selected ZIP archive into a new folder named after it, in the chosen folder
// or beside the archive; an existing folder of that name is never written into.
async function main({ action, task }) {
  if (action.name !== 'main') throw new Error(`Unknown action: ${action.name}`);
  const params = action.parameters || {};
  await file_utils.each_file(task, params, async (file, parts) => {
    const parent = typeof params.output_dir === 'string' && params.output_dir !== '' ? params.output_dir : parts.dir;
    const output_dir = await file_utils.unused(task, await file_utils.join(task, parent, parts.stem));
    const answer = await file_utils.call(task, 'zip.unzip_file', { input_file: file, output_dir });
    return answer.output_paths;
  });
}
