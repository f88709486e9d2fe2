// The interface language: a new choice loads its translation first and is saved only once
// that worked, so a failed load leaves texts and the saved language as they were. The select
// always shows the current language, also when the saved settings arrive after the page.

import { Select } from '@mantine/core';
import { useMemo } from 'react';

import { error_text, invoke_action_call } from '../../bridge';
import type { Translation } from '../../lib';
import { emit_app_event, set_lang, toast, usePassingProps } from '../../state';
import { GlobeIcon } from '../frame';
import { Row } from './rows';

export function LanguageRow() {
  const { T, get_lang, updateUiConfigItems, textsRevision } = usePassingProps();

  const options = useMemo(
    () => window.app.languages.map((language) => ({ value: String(language.code), label: String(language.name) })),
    // The list is replaced when it arrives, which bumps the texts revision.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [textsRevision],
  );

  const change = async (value: string | null) => {
    const code = value || 'en';
    try {
      const answer = await invoke_action_call<{ content: Translation }>('i18n.load.translation', { lang_code: code });
      window.app.translation = answer.content;
      set_lang(code);
      updateUiConfigItems({ lang: code });
      emit_app_event('translation');
    } catch (error) {
      const text = error_text(error);
      console.error(text);
      toast.error(T('app.error.failed-to-load-translation', [text]));
    }
  };

  return (
    <Row
      testId="language-row"
      title={T('app.settings.language.title')}
      summary={T('app.settings.language.summary')}
      action={
        <Select
          w="12rem"
          required
          variant="filled"
          allowDeselect={false}
          aria-label="Language selection"
          placeholder={T('app.settings.language.placeholder')}
          leftSection={<GlobeIcon size={16} />}
          data={options}
          value={get_lang() || 'en'}
          onChange={(value) => void change(value)}
        />
      }
    />
  );
}
