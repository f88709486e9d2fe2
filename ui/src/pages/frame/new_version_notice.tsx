// The panel that offers to start a downloaded installer.

import { ActionIcon, Button, Text } from '@mantine/core';

import { error_text, invoke_action_call } from '../../bridge';
import { toast, usePassingProps } from '../../state';
import { CloseIcon } from './icons';

export function NewVersionNotice() {
  const { T, appVersion, isNoticeInstallNewApp, setIsNoticeInstallNewApp } = usePassingProps();
  if (!isNoticeInstallNewApp) return null;

  const close = () => setIsNoticeInstallNewApp(false);
  const install = async () => {
    try {
      await invoke_action_call('url.open', { url: appVersion.installerPath });
    } catch (error) {
      toast.error(error_text(error), { duration: 2_000 });
    }
    close();
  };

  return (
    <div id="app-popover" role="dialog">
      <ActionIcon className="app-popover-close" radius="xl" variant="default" aria-label="close" onClick={close}>
        <CloseIcon size={14} />
      </ActionIcon>
      <Text size="sm" opacity={0.5}>
        {T('app.version.new-ver-downloaded')}
      </Text>
      <Text fw={600}>{`Trevanquil v${appVersion.latest}`}</Text>
      <Button mt="sm" onClick={() => void install()}>
        {T('app.version.install-now')}
      </Button>
    </div>
  );
}
