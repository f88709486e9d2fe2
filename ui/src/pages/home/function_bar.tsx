// The starred file functions that apply to the selection, one pill each; the finder shows
// them all.

import { ActionIcon, Button, Text, Tooltip } from '@mantine/core';

import { is_starred, supported_definition, supported_names } from '../../lib';
import { function_summary, function_title, select_file_function, useAppEventRevision, usePassingProps } from '../../state';
import { ExpandIcon } from './icons';

export const SUMMARY_TOOLTIP = { openDelay: 50, closeDelay: 400 } as const;

export function FunctionBar() {
  const state = usePassingProps();
  const { T, supportedFileFunctions, setShowModalZelth, setShowModalZelthFinder } = state;
  useAppEventRevision('zelths');
  const names = supported_names(supportedFileFunctions);
  if (names.length === 0) return null;
  const stars = window.app.config.zelths;

  const choose = (name: string) => {
    select_file_function({ value: name, stateProps: state });
    setShowModalZelth(true);
  };

  return (
    <div className="function-bar">
      <Text size="sm" c="dimmed">
        {T('app.zelths.title')}
      </Text>
      <div className="function-bar-row">
        <div className="function-bar-strip scrollbar-hide" aria-label="BarZelths" role="toolbar">
          {names
            .filter((name) => is_starred(stars, name))
            .map((name) => {
              const definition = supported_definition(supportedFileFunctions, name);
              return (
                <Tooltip key={name} label={function_summary(definition)} {...SUMMARY_TOOLTIP}>
                  <Button size="compact-sm" radius="xl" variant="light" data-function={name} onClick={() => choose(name)}>
                    {function_title(definition)}
                  </Button>
                </Tooltip>
              );
            })}
        </div>
        <Tooltip label={T('app.zelths.expand-all')}>
          <ActionIcon variant="subtle" aria-label={T('app.zelths.expand-all')} onClick={() => setShowModalZelthFinder(true)}>
            <ExpandIcon size={18} />
          </ActionIcon>
        </Tooltip>
      </div>
    </div>
  );
}
