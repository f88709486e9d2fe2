// Every file function that applies to the selection, each with its star toggle.

import { ActionIcon, Button, Modal, Text, Tooltip } from '@mantine/core';
import { useEffect, useRef, useState } from 'react';

import { is_starred, supported_definition, supported_names } from '../../lib';
import { function_summary, function_title, select_file_function, useAppEventRevision, usePassingProps } from '../../state';
import { SUMMARY_TOOLTIP } from './function_bar';
import { StarIcon } from './icons';

const STAR_NOTICE_MS = 800;

function FunctionCard({ name }: { name: string }) {
  const state = usePassingProps();
  const { T, supportedFileFunctions, updateZelthConfigItems, setShowModalZelthFinder, setShowModalZelth } = state;
  const definition = supported_definition(supportedFileFunctions, name);
  const starred = is_starred(window.app.config.zelths, name);
  const [notice, set_notice] = useState('');
  const notice_timer = useRef<ReturnType<typeof setTimeout>>(undefined);
  useEffect(() => () => clearTimeout(notice_timer.current), []);

  const choose = () => {
    select_file_function({ value: name, stateProps: state });
    setShowModalZelthFinder(false);
    setShowModalZelth(true);
  };

  const toggle_star = () => {
    const stars = window.app.config.zelths;
    const entry = { ...(Object.hasOwn(stars, name) ? stars[name] : {}), star: !starred };
    updateZelthConfigItems({ [name]: entry });
    set_notice(T(entry.star ? 'app.zelths.stared' : 'app.zelths.un-stared'));
    clearTimeout(notice_timer.current);
    notice_timer.current = setTimeout(() => set_notice(''), STAR_NOTICE_MS);
  };

  return (
    <Tooltip label={function_summary(definition)} {...SUMMARY_TOOLTIP}>
      <div className="function-card" data-function={name}>
        <Button variant="subtle" size="compact-sm" className="function-card-title" onClick={choose}>
          {function_title(definition)}
        </Button>
        <ActionIcon
          variant="subtle"
          color="yellow"
          aria-label="star"
          aria-pressed={starred}
          className="function-card-star"
          onClick={toggle_star}
        >
          <StarIcon size={16} filled={starred} />
        </ActionIcon>
        {notice && (
          <Text size="xs" c="dimmed" className="function-card-notice">
            {notice}
          </Text>
        )}
      </div>
    </Tooltip>
  );
}

export function FunctionFinderModal() {
  const { T, supportedFileFunctions, showModalZelthFinder, setShowModalZelthFinder } = usePassingProps();
  useAppEventRevision('zelths');
  const names = supported_names(supportedFileFunctions);
  return (
    <Modal
      size="xl"
      opened={showModalZelthFinder}
      onClose={() => setShowModalZelthFinder(false)}
      overlayProps={{ blur: 3 }}
      title={
        <Text c="dimmed" size="sm">
          {T('app.zelths.select')}
        </Text>
      }
    >
      {names.length > 0 ? (
        <div className="function-cards">
          {names.map((name) => (
            <FunctionCard key={name} name={name} />
          ))}
        </div>
      ) : (
        <Text c="dimmed">{T('app.zelths.no-matched')}</Text>
      )}
    </Modal>
  );
}
