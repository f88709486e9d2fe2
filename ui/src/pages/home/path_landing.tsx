// Shown while nothing is selected: a large button for files and a small one for folders.

import { ActionIcon, Button, Tooltip } from '@mantine/core';

import { usePassingProps } from '../../state';
import { AddFilesIcon, AddFolderIcon } from './icons';

export function PathLanding() {
  const { T, openFileDialogForTaskSource } = usePassingProps();
  return (
    <div className="path-landing">
      <Button
        id="file-landing"
        aria-label="button-file-landing"
        className="path-landing-files"
        variant="light"
        size="xl"
        leftSection={<AddFilesIcon size={28} />}
        onClick={() => void openFileDialogForTaskSource({ isDirectory: false })}
      >
        {T('app.paths.file-landing-placeholder', [T('app.paths.files')])}
      </Button>
      <Tooltip label={T('app.paths.add-folders')}>
        <ActionIcon
          aria-label="button-folder-add"
          variant="light"
          size="xl"
          onClick={() => void openFileDialogForTaskSource({ isDirectory: true })}
        >
          <AddFolderIcon size={24} />
        </ActionIcon>
      </Tooltip>
    </div>
  );
}
