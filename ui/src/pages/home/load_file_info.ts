// Fills the facts of one selected path: the file system's own, then the metadata that
// ExifTool reads. A failure of one is kept in the entry and does not stop the other.

import { error_text, invoke_action_call } from '../../bridge';
import { clean_metadata, type BasicFileFacts, type FileInfoEntry } from '../../lib';
import type { AppState } from '../../state';

export async function load_file_info({
  path,
  stateProps,
}: {
  path: string;
  stateProps: Pick<AppState, 'setFileInfos'>;
}): Promise<FileInfoEntry> {
  const entry: FileInfoEntry = { isLoadingBasic: true, basic: {}, isLoadingMetadata: true, metadata: {} };
  window.app.paths.infos ??= {};
  stateProps.setFileInfos((infos) => ({ ...infos, [path]: { ...entry } }));

  try {
    const answer = await invoke_action_call<{ content: BasicFileFacts }>('file.info.basic', { input_file: path });
    entry.basic = answer.content ?? {};
  } catch (error) {
    entry.basic_error = error_text(error);
  }
  entry.isLoadingBasic = false;

  try {
    const answer = await invoke_action_call<{ content: unknown }>('file.info.metadata', { input_file: path });
    entry.metadata = clean_metadata(answer.content);
  } catch (error) {
    entry.meta_error = error_text(error);
  }
  entry.isLoadingMetadata = false;

  // A path removed while its facts loaded keeps no entry.
  if (window.app.paths.selected.includes(path)) window.app.paths.infos[path] = entry;
  stateProps.setFileInfos({ ...window.app.paths.infos });
  return entry;
}
