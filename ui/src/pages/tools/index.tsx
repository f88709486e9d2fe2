// The tools page: the tools the definitions declare, whether each is installed and in which
// version, and installation on request.

import { ActionIcon, Group, Loader, Stack, Text, Title } from '@mantine/core';
import { useNavigate } from 'react-router';

import { useAppEventRevision, usePassingProps } from '../../state';
import { MainLayout } from '../frame';
import { ArrowCircleIcon } from './icons';
import { ToolRow } from './tool_row';
import { tool_list } from './tool_state';
import './tools.css';

function ToolSection({ title_key, names }: { title_key: string; names: string[] | null }) {
  const { T } = usePassingProps();
  return (
    <Stack gap="xs" component="section" aria-label={T(title_key)}>
      <Title order={5}>{T(title_key)}</Title>
      {names === null && <Loader size="sm" aria-label="tools-loading" />}
      {names?.length === 0 && <Text c="dimmed">({T('app.tools.no-tools')})</Text>}
      {names?.map((name) => <ToolRow key={name} name={name} />)}
    </Stack>
  );
}

export default function ToolsPage() {
  const { T } = usePassingProps();
  const navigate = useNavigate();
  useAppEventRevision('tools');
  const tools = tool_list();
  return (
    <MainLayout>
      <div className="tools-page">
        <Stack gap={4} align="center">
          <Text ta="center" opacity={0.5}>
            {T('app.tools.description')}
          </Text>
          <Group gap={4}>
            <Text size="sm" opacity={0.4}>
              {T('If you encounter difficulties in installing the tool, you can contact us for help.')}
            </Text>
            <ActionIcon variant="subtle" size="sm" aria-label="contact" onClick={() => void navigate('/settings#section-contact')}>
              <ArrowCircleIcon size={16} />
            </ActionIcon>
          </Group>
        </Stack>
        <ToolSection title_key="app.tools.executable-tools" names={tools ? tools.exe_names : null} />
        <ToolSection title_key="app.tools.model-tools" names={tools ? tools.model_names : null} />
        <div className="bottom-base-line" />
      </div>
    </MainLayout>
  );
}
