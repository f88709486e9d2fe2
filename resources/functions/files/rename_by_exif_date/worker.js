// Renames each selected photo after its EXIF capture time, filled into the name template.
// A photo without a capture time is left as it is; a taken name gets a number.
async function main({ action, task }) {
  if (action.name !== 'main') throw new Error(`Unknown action: ${action.name}`);
  const params = action.parameters || {};
  const template = typeof params.name_template === 'string' ? params.name_template.trim() : '';
  if (template === '' || template.includes('/') || template === '.' || template === '..') {
    throw new Error(file_utils.t(task, 'The new name must be a file name without "/".'));
  }
  await file_utils.each_file(task, params, async (file, parts) => {
    let taken;
    try {
      taken = (await file_utils.call(task, 'file.exif.get', { input_file: file, tags: ['DateTimeOriginal'] })).content.DateTimeOriginal;
    } catch {
      taken = '';
    }
    // Only a well-formed time goes into a name: a damaged field comes back as raw text,
    // which could hold "/" or "..".
    if (!/^\d{4}-\d\d-\d\d \d\d:\d\d:\d\d$/.test(taken || '')) return { status: 'ignored', message: 'No capture time in the EXIF data' };
    const fields = (await file_utils.call(task, 'text.datetime.split', { datetime: taken })).content;
    const stem = (await file_utils.call(task, 'text.replace', { text: template, map: fields })).content;
    // The extension keeps its own letter case.
    const ext = (await file_utils.call(task, 'file.get_extension', { input_file: file })).content;
    const name = ext === '' ? stem : `${stem}.${ext}`;
    const wanted = await file_utils.join(task, parts.dir, name);
    if (wanted === file) return { status: 'ignored', dest_paths: [file], message: 'The name is already right' };
    const target = await file_utils.unused(task, wanted);
    const answer = await file_utils.call(task, 'file.rename', { input_file: file, output_file: target });
    return answer.output_paths;
  });
}
