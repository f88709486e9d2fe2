// The settings page: version and updates, language, contact, data folder.

import { Button } from '@mantine/core';
import { useEffect } from 'react';
import { useLocation } from 'react-router';

import { app_version, error_text, invoke_action_call } from '../../bridge';
import { usePassingProps } from '../../state';
import { MainLayout } from '../frame';
import { ContactRows } from './contact_rows';
import { LanguageRow } from './language_row';
import { Row, Section } from './rows';
import './settings.css';
import { AutoUpdateRow, VersionRow } from './version_rows';

const HIGHLIGHT_MS = 1_000;

function useCurrentVersion() {
  const { updateAppVersion } = usePassingProps();
  useEffect(() => {
    app_version().then(
      (version) => updateAppVersion('current', version),
      (error: unknown) => console.error('Failed to get app version:', error_text(error)),
    );
  }, [updateAppVersion]);
}

// "/settings#section-contact" scrolls to that section and tints it for a moment.
function useHashHighlight() {
  const { hash } = useLocation();
  useEffect(() => {
    const target = hash ? document.getElementById(decodeURIComponent(hash.slice(1))) : null;
    if (!target) return;
    target.scrollIntoView({ behavior: 'smooth' });
    target.classList.add('highlight-flash');
    const timer = setTimeout(() => target.classList.remove('highlight-flash'), HIGHLIGHT_MS);
    return () => clearTimeout(timer);
  }, [hash]);
}

function locate_app_data_dir() {
  invoke_action_call('path.locate.app_data_dir', {}).catch((error: unknown) =>
    console.error('Failed to locate app data directory:', error_text(error)),
  );
}

function open_dev_tools() {
  invoke_action_call('open.dev_tools', {}).catch((error: unknown) =>
    console.error('Failed to open dev tools:', error_text(error)),
  );
}

export default function SettingsPage() {
  const { T, isDebug } = usePassingProps();
  useCurrentVersion();
  useHashHighlight();

  return (
    <MainLayout>
      <div className="settings-page">
        <Section title={T('app.settings.app')}>
          <VersionRow />
          <AutoUpdateRow />
          <LanguageRow />
        </Section>
        <Section title={T('app.settings.feedback.title')} id="section-contact">
          <ContactRows />
        </Section>
        <Section title={T('app.settings.dirs.title')}>
          <Row
            title={T('app.settings.dirs.app-data-dir')}
            summary={T('app.settings.dirs.app-data-dir-summary')}
            action={
              <Button size="xs" variant="light" onClick={locate_app_data_dir}>
                {T('app.settings.open-folder')}
              </Button>
            }
          />
        </Section>
        {isDebug === true && (
          <Section>
            <Button size="compact-xs" variant="default" onClick={open_dev_tools} w="fit-content">
              dev tools
            </Button>
          </Section>
        )}
        <div className="bottom-base-line" />
      </div>
    </MainLayout>
  );
}
