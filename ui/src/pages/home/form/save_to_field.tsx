// Where the output goes: a folder or a file, with a free place suggested next to the first
// selected path. The value is written to the pending request's `save_to`.

import { ActionIcon, CloseButton, Group, TextInput } from '@mantine/core';
import { useEffect, useRef, useState } from 'react';

import { error_text, invoke_action_call, open_dialog, save_dialog } from '../../../bridge';
import {
  dialog_answer_path,
  save_to_key,
  save_to_kind,
  suggested_extension,
  suggested_output_dir,
  type FunctionVariable,
  type PathFacts,
} from '../../../lib';
import { make_unused_file_path, usePassingProps } from '../../../state';
import { BrowseIcon } from '../icons';
import { DESCRIPTION_BELOW } from './input_field';

function text_or_undefined(value: unknown): string | undefined {
  return typeof value === 'string' ? value : undefined;
}

function is_unset(value: unknown): boolean {
  return value === undefined || value === null || value === '';
}

const NOT_SEEN = Symbol('not seen');

export function SaveToField({ variable, is_multiple_files }: { variable: FunctionVariable; is_multiple_files: boolean }) {
  const { T } = usePassingProps();
  const kind = save_to_kind(variable, is_multiple_files);
  const key = save_to_key(kind);
  const [value, set_value] = useState(() => {
    const { args, save_to } = window.fileTaskManager.prepared;
    if (is_unset(args.to_format)) args.to_format = variable.to_format;
    return text_or_undefined(save_to[key]);
  });
  const store = (text: string) => {
    window.fileTaskManager.prepared.save_to[key] = text;
    set_value(text);
  };

  // A suggestion on the first drawing (unless this request already has a place, typed
  // before the form was closed) and whenever the chosen format changes.
  const seen_format = useRef<unknown>(NOT_SEEN);
  const suggestion = useRef(0);
  const format = window.fileTaskManager.prepared.args.to_format;
  useEffect(() => {
    const first_drawing = seen_format.current === NOT_SEEN;
    if (!first_drawing && Object.is(seen_format.current, format)) return;
    seen_format.current = format;
    // Answers go to the request they were asked for, even if a selection change replaced it.
    const prepared = window.fileTaskManager.prepared;
    if (first_drawing && !is_unset(prepared.save_to[key])) return;
    const first_path = window.app.paths.selected[0];
    if (first_path === undefined) return;

    const request = ++suggestion.current;
    const take = (path: string) => {
      if (request !== suggestion.current) return;
      prepared.save_to[key] = path;
      set_value(path);
    };
    if (kind === 'file') {
      void make_unused_file_path({ path: first_path, ext: suggested_extension(prepared.args, variable) || undefined, callback: take });
    } else {
      invoke_action_call<{ content: PathFacts }>('path.read', { path: first_path }).then(
        (answer) => take(suggested_output_dir(answer.content, first_path)),
        (error: unknown) => console.error('path.read error:', error_text(error)),
      );
    }
  });

  const browse = async () => {
    const title = T('app.option.select_save_to_path');
    const { save_to } = window.fileTaskManager.prepared;
    try {
      const answer =
        kind === 'dir'
          ? await open_dialog({ directory: true, multiple: false, title, defaultPath: text_or_undefined(save_to.output_dir) ?? '' })
          : await save_dialog({ title, defaultPath: text_or_undefined(save_to.output_file) ?? '' });
      const path = dialog_answer_path(Array.isArray(answer) ? answer[0] : answer);
      if (path !== null) store(path);
    } catch (error) {
      console.error('save to dialog error:', error_text(error));
    }
  };

  return (
    <TextInput
      id="input-save-to-path"
      className="save-to-field"
      label={T('app.option.save_to')}
      inputWrapperOrder={DESCRIPTION_BELOW}
      required={variable.required === true}
      value={value ?? text_or_undefined(variable.default) ?? ''}
      onChange={(event) => {
        const text = event.currentTarget.value;
        if (text !== '') store(text);
      }}
      data-kind={kind}
      rightSectionWidth={64}
      rightSectionPointerEvents="all"
      rightSection={
        <Group gap={2} wrap="nowrap">
          <CloseButton size="sm" aria-label="clear save to" onClick={() => store('')} />
          <ActionIcon variant="subtle" aria-label="browse save to" onClick={() => void browse()}>
            <BrowseIcon size={16} />
          </ActionIcon>
        </Group>
      }
    />
  );
}
