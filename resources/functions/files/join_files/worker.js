// Joins the parts that follow each selected ".001" file into one file beside them. A file
// that already has the joined name is kept: the output then gets a free numbered name.
async function main({ action, task }) {
  if (action.name !== 'main') throw new Error(`Unknown action: ${action.name}`);
  await file_utils.each_file(task, action.parameters || {}, async (file) => {
    const joined = await file_utils.unused(task, file.replace(/(\.001)+$/, ''));
    const answer = await file_utils.call(task, 'file.binary.join', { input_file: file, output_file: joined });
    return answer.output_paths;
  });
}
