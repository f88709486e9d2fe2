// Saves the last SVG or PNG rendering to a file the user picks.

import { Button } from '@mantine/core';

import { error_text, invoke_action_call, save_dialog } from '../../../bridge';
import { locate_paths, toast, type translate } from '../../../state';
import { FolderIcon } from '../icons';

export async function saveCreatorOutput(T: typeof translate, kind: 'svg' | 'png'): Promise<void> {
  const png = kind === 'png';
  const ext = png ? 'png' : 'svg';
  const format = png ? 'bytes' : 'text';
  // Taken before the dialog opens: a rendering that ends meanwhile is not what was shown.
  const content = png ? window.creator.png.data : window.creator.svg.text;
  const path = await save_dialog({ title: T('app.file.save'), filters: [{ name: T('app.file.image'), extensions: [ext] }] });
  if (!path) return;
  try {
    await invoke_action_call('file.write', { output_file: path, format, content });
    const view = (
      <Button
        size="compact-xs"
        variant="subtle"
        leftSection={<FolderIcon size={14} />}
        onClick={() => void locate_paths([path])}
      >
        {T('app.file.view')}
      </Button>
    );
    toast.success(T('app.file.save_success'), { duration: 1_500, action: view });
  } catch (error) {
    toast.error(`${T('app.file.save_failed')}: ${T(error_text(error))}`);
  }
}
