// Offered while no file function applies: the way into the creator page.

import { Accordion, Button, Tooltip } from '@mantine/core';
import { useNavigate } from 'react-router';

import { supported_names } from '../../lib';
import { usePassingProps } from '../../state';
import { BlankPageIcon } from '../frame';

export function CreatorEntry() {
  const { T, supportedFileFunctions, setTemplateScope, setTemplateCategory } = usePassingProps();
  const navigate = useNavigate();
  if (supported_names(supportedFileFunctions).length > 0) return null;

  const open_text_to_svg = () => {
    setTemplateScope('html-to-image');
    setTemplateCategory('text-to-svg');
    void navigate('/creator');
  };

  return (
    <Accordion variant="contained" className="creator-entry">
      <Accordion.Item value="creator">
        <Tooltip label={T('Experimental feature')}>
          <Accordion.Control icon={<BlankPageIcon size={18} />}>{T('app.creator.create_file')}</Accordion.Control>
        </Tooltip>
        <Accordion.Panel>
          <Button size="xs" variant="light" aria-label="button-html-to-image" onClick={open_text_to_svg}>
            {T('app.creator.text-to-svg')}
          </Button>
        </Accordion.Panel>
      </Accordion.Item>
    </Accordion>
  );
}
