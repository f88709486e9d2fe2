// The selected paths as a numbered list, with a toolbar to add, and to clear them all.

import { ActionIcon, Button, Group, Loader, Text, Tooltip } from '@mantine/core';

import { error_text } from '../../bridge';
import { file_kind, shown_name, type TaskPathEntry } from '../../lib';
import { toast, usePassingProps } from '../../state';
import { AddFilesIcon, AddFolderIcon, ClearIcon, FileKindIcon, FolderIcon, InfoIcon, RemoveIcon } from './icons';
import { load_file_info } from './load_file_info';

function PathToolbar() {
  const { T, openFileDialogForTaskSource, on_paths_change } = usePassingProps();
  return (
    <Group gap="xs" className="path-toolbar">
      <Tooltip label={T('app.paths.add-files')}>
        <ActionIcon
          variant="light"
          aria-label={T('app.paths.add-files')}
          data-action="add-files"
          onClick={() => void openFileDialogForTaskSource({ isDirectory: false })}
        >
          <AddFilesIcon size={18} />
        </ActionIcon>
      </Tooltip>
      <Tooltip label={T('app.paths.add-folders')}>
        <ActionIcon
          variant="light"
          aria-label={T('app.paths.add-folders')}
          data-action="add-folders"
          onClick={() => void openFileDialogForTaskSource({ isDirectory: true })}
        >
          <AddFolderIcon size={18} />
        </ActionIcon>
      </Tooltip>
      <Tooltip label={T('app.paths.clear-selected')}>
        <Button
          size="compact-sm"
          variant="light"
          color="red"
          aria-label={T('app.paths.clear-selected')}
          data-action="clear"
          leftSection={<ClearIcon size={16} />}
          onClick={() => void on_paths_change({ action: 'clear', paths: [] })}
        >
          {window.app.paths.selected.length}
        </Button>
      </Tooltip>
    </Group>
  );
}

function PathRow({ entry, index }: { entry: TaskPathEntry; index: number }) {
  const { T, fileInfos, setFileInfos, setCurFileInfoPath, setShowModalFileMetadata, on_paths_change } = usePassingProps();
  const info = Object.hasOwn(fileInfos, entry.full) ? fileInfos[entry.full] : undefined;
  const loading = info !== undefined && (info.isLoadingBasic || info.isLoadingMetadata);

  const show_facts = async () => {
    if (loading) return;
    const path = entry.full;
    if (info?.basic.PathName) {
      setCurFileInfoPath(path);
      setShowModalFileMetadata(true);
      return;
    }
    try {
      const loaded = await load_file_info({ path, stateProps: { setFileInfos } });
      setCurFileInfoPath(path);
      if (loaded.basic.PathName) setShowModalFileMetadata(true);
      else toast.error(T(loaded.basic_error || 'No data returned'));
    } catch (error) {
      toast.error(T('Failed to get file info') + T(error_text(error)));
    }
  };

  const icon = entry.is_dir ? <FolderIcon size={18} /> : <FileKindIcon size={18} kind={file_kind((entry.ext ?? '').toLowerCase())} />;
  return (
    <div className="path-row" data-path={entry.full}>
      <Text size="sm" className="path-row-number">
        {index + 1}
      </Text>
      <span className="path-row-icon">{icon}</span>
      <Text size="sm" className="path-row-name">
        {shown_name(entry)}
      </Text>
      <div className="path-row-hover">
        <Text size="xs" className="path-row-full">
          {entry.rel_full}
        </Text>
        <Tooltip label={T('app.paths.info')}>
          <ActionIcon size="sm" variant="subtle" aria-label={T('app.paths.info')} data-action="info" onClick={() => void show_facts()}>
            {loading ? <Loader size={12} /> : <InfoIcon size={16} />}
          </ActionIcon>
        </Tooltip>
        <Tooltip label={T('app.paths.cancel')}>
          <ActionIcon
            size="sm"
            variant="subtle"
            color="red"
            aria-label={T('app.paths.cancel')}
            data-action="remove"
            onClick={() => void on_paths_change({ action: 'remove', paths: [entry.full] })}
          >
            <RemoveIcon size={16} />
          </ActionIcon>
        </Tooltip>
      </div>
    </div>
  );
}

export function PathList() {
  const { parsedPaths } = usePassingProps();
  return (
    <div className="path-list">
      <PathToolbar />
      <div className="path-rows">
        {parsedPaths.map((entry, index) => (
          <PathRow key={entry.full} entry={entry} index={index} />
        ))}
      </div>
    </div>
  );
}
