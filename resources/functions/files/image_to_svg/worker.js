// Traces each selected raster image into an SVG file, in colour or in black and white.
async function main({ action, task }) {
  if (action.name !== 'main') throw new Error(`Unknown action: ${action.name}`);
  const params = action.parameters || {};
  await file_utils.convert_each(task, params, {
    command: 'file.image_to_svg',
    to_format: 'svg',
    extra: { color_colorful: params.color_colorful !== false },
  });
}
