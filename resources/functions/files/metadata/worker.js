// Writes the metadata ExifTool reads from each selected file into "<name>.metadata.json",
// in the chosen folder or beside the file.
async function main({ action, task }) {
  if (action.name !== 'main') throw new Error(`Unknown action: ${action.name}`);
  const params = action.parameters || {};
  await file_utils.require_tool(task, 'ExifTool is not installed. Install it as the Tools page says.', 'tool.exe.exiftool', ['-ver']);
  await file_utils.each_file(task, params, async (file, parts) => {
    const metadata = (await file_utils.call(task, 'file.info.metadata', { input_file: file })).content;
    const folder = typeof params.output_dir === 'string' && params.output_dir !== '' ? params.output_dir : parts.dir;
    const name = parts.ext === '' ? `${parts.stem}.metadata.json` : `${parts.stem}.${parts.ext}.metadata.json`;
    const target = await file_utils.unused(task, await file_utils.join(task, folder, name));
    await file_utils.call(task, 'file.write', { output_file: target, format: 'text', content: `${JSON.stringify(metadata, null, 2)}\n` });
    return { status: 'ok', dest_paths: [target], output: metadata };
  });
}
