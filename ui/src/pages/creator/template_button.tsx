// The template chooser: an icon button opening a modal with the list of templates.

import { ActionIcon, Group, Modal, Select, Text, Tooltip } from '@mantine/core';
import { useState } from 'react';

import { pick_localized_text, usePassingProps } from '../../state';
import { TemplateIcon } from './icons';
import { useChooseTemplate } from './templates';

function TemplateSelect() {
  const { T, templates, templateCategory, curTemplate } = usePassingProps();
  const choose = useChooseTemplate();
  if (templates.length === 0) return <Text>({T('app.creator.no_template_data')})</Text>;
  return (
    <Select
      label={
        <Group gap={4} component="span">
          <TemplateIcon size={14} />
          {`${T(`app.creator.${templateCategory}`)} ${T('app.creator.templates')}`}
        </Group>
      }
      placeholder={T('app.creator.select_template')}
      data={templates.map((template) => ({ value: template.name, label: pick_localized_text(template.meta?.title) || template.name }))}
      value={curTemplate?.name ?? null}
      comboboxProps={{ withinPortal: false }}
      onChange={(name) => choose(templates.find((template) => template.name === name) ?? null)}
    />
  );
}

export function TemplateButton() {
  const { T } = usePassingProps();
  const [opened, setOpened] = useState(false);
  return (
    <>
      <Tooltip label={T('app.creator.select_template')}>
        <ActionIcon variant="subtle" aria-label="template-button" onClick={() => setOpened(true)}>
          <TemplateIcon size={18} />
        </ActionIcon>
      </Tooltip>
      <Modal opened={opened} onClose={() => setOpened(false)} title={T('app.creator.select_template')}>
        <TemplateSelect />
      </Modal>
    </>
  );
}
