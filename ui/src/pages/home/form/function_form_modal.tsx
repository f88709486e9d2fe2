// The modal of the chosen file function: its title and summary, then its form.

import { Modal, Text } from '@mantine/core';

import { supported_definition } from '../../../lib';
import { function_summary, function_title, usePassingProps } from '../../../state';
import { FunctionForm } from './function_form';

export function FunctionFormModal() {
  const { selectedFileFunctionName, supportedFileFunctions, showModalZelth, setShowModalZelth } = usePassingProps();
  if (!selectedFileFunctionName) return null;
  const definition = supported_definition(supportedFileFunctions, selectedFileFunctionName);
  const close = () => setShowModalZelth(false);

  return (
    <Modal
      size="lg"
      opened={showModalZelth}
      onClose={close}
      overlayProps={{ blur: 3 }}
      classNames={{ title: 'function-form-title' }}
      title={
        <Text c="dimmed" ta="center">
          {function_title(definition)}
        </Text>
      }
    >
      <Text size="sm" c="dimmed" ta="center" className="function-form-summary">
        {function_summary(definition)}
      </Text>
      {definition && <FunctionForm key={selectedFileFunctionName} definition={definition} on_cancel={close} />}
    </Modal>
  );
}
