// The version row (current version, update state, manual check) and the auto-update row.

import { Anchor, Button, Switch, Tooltip } from '@mantine/core';
import { useMemo } from 'react';

import { error_text, invoke_action_call, restart_app } from '../../bridge';
import { compare_dotted_versions, download_page_address, release_notes_text } from '../../lib';
import { check_app_updates, current_addresses, open_link, toast, usePassingProps } from '../../state';
import { ExternalLinkIcon } from '../frame';
import { Row } from './rows';

function VersionDetail() {
  const { T, appVersion, uiConfig, get_lang } = usePassingProps();
  const notes = useMemo(() => release_notes_text(appVersion.newVerInfo, uiConfig.lang), [appVersion.newVerInfo, uiConfig.lang]);

  let state;
  if (appVersion.checking) {
    state = T('app.settings.version.checking');
  } else if (appVersion.latest && compare_dotted_versions(appVersion.latest, appVersion.current) === 1) {
    state = (
      <>
        {T('app.settings.version.has-new')}
        <Tooltip label={notes} withArrow position="bottom" multiline maw={360}>
          <span className="underline" data-testid="latest-version">{`v${appVersion.latest}`}</span>
        </Tooltip>
      </>
    );
  } else if (appVersion.latest) {
    state = `${T('app.title')} ${T('app.settings.version.is-up-to-date')}`;
  } else {
    state = ' ';
  }

  return (
    <span className="version-detail">
      <span data-testid="version-state">{state}</span>{' '}
      <Anchor
        size="xs"
        component="button"
        type="button"
        onClick={() => open_link(download_page_address(current_addresses(), get_lang()))}
      >
        {T('app.settings.version.open-download-page')} <ExternalLinkIcon size={10} />
      </Anchor>
    </span>
  );
}

export function VersionRow() {
  const props = usePassingProps();
  const { T, appVersion } = props;
  const title = appVersion.current ? `${T('app.settings.version.current')} v${appVersion.current}` : T('app.settings.version.current');
  return (
    <Row
      testId="version-row"
      title={title}
      detail={<VersionDetail />}
      action={
        <Button size="xs" variant="light" onClick={() => void check_app_updates({ interval_hours: 0, manual_check: true, stateProps: props })}>
          {T('app.settings.version.to-check')}
        </Button>
      }
    />
  );
}

function relaunch() {
  restart_app().then(
    (answer) => console.log('relaunch:', answer),
    (error: unknown) => console.error('relaunch error:', error_text(error)),
  );
}

function InstallerDetail() {
  const { T, appVersion } = usePassingProps();
  if (appVersion.updating) return null;
  if (appVersion.newAppReady) {
    return (
      <>
        {T('app.settings.version.new-ver-ready')}{' '}
        <Button size="xs" onClick={relaunch}>
          {T('app.settings.version.restart')}
        </Button>
      </>
    );
  }
  if (appVersion.newAppDownloaded) {
    const start_installer = () =>
      invoke_action_call('url.open', { url: appVersion.installerPath }).catch((error: unknown) =>
        toast.error(error_text(error), { duration: 2_000 }),
      );
    return (
      <>
        {T('app.settings.version.new-ver-downloaded')}
        {` v${appVersion.latest}`}{' '}
        <Button size="xs" onClick={() => void start_installer()}>
          {T('app.settings.version.install-now')}
        </Button>
      </>
    );
  }
  return null;
}

export function AutoUpdateRow() {
  const props = usePassingProps();
  const { T, uiConfig, updateUiConfigItems } = props;
  const change = (on: boolean) => {
    updateUiConfigItems({ switchAutoUpdate: on });
    if (on) void check_app_updates({ interval_hours: 0, manual_check: false, stateProps: props });
  };
  return (
    <Row
      testId="auto-update-row"
      title={T('app.settings.update.auto-update')}
      summary={T('app.settings.update.auto-update-summary')}
      detail={<InstallerDetail />}
      action={
        <Switch
          size="sm"
          aria-label="auto-update"
          checked={uiConfig.switchAutoUpdate === true}
          onChange={(event) => change(event.currentTarget.checked)}
        />
      }
    />
  );
}
