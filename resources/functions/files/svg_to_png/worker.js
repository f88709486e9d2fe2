// Renders each selected SVG file as a PNG image; a size of 0 keeps the drawing's own.
function size_param(value) {
  const number = Number(value);
  return Number.isInteger(number) && number > 0 ? number : 0;
}

async function main({ action, task }) {
  if (action.name !== 'main') throw new Error(`Unknown action: ${action.name}`);
  const params = action.parameters || {};
  await file_utils.convert_each(task, params, {
    command: 'file.svg_to_png',
    to_format: 'png',
    extra: { width: size_param(params.width), height: size_param(params.height) },
  });
}
