// The system fonts as a single-choice list, each with a sample in its own family.

import { Select, Text } from '@mantine/core';

import { font_label, selected_font_keys } from '../../../lib/creator/fonts';
import { usePassingProps } from '../../../state';

export interface FontSelectProps {
  label: string;
  fontFamily: string;
  // The chosen fonts' full names.
  onChange: (full_names: string[]) => void;
}

const SAMPLE = 'Abc 123 甲乙丙';

export function FontSelect({ label, fontFamily, onChange }: FontSelectProps) {
  const { T } = usePassingProps();
  const fonts = window.creator.fonts.system;
  if (!fonts || fonts.size === 0) return <Text size="sm">{T('app.option.no_font_data')}</Text>;
  const data = [...fonts].map(([key, font]) => ({ value: key, label: font_label(font) }));
  const selected = selected_font_keys(fontFamily, fonts)[0] ?? null;
  return (
    <Select
      label={label}
      size="xs"
      searchable
      data={data}
      value={selected}
      comboboxProps={{ withinPortal: false }}
      onChange={(key) => {
        const full_name = key ? fonts.get(key)?.full_name : undefined;
        onChange(full_name ? [full_name] : []);
      }}
      renderOption={({ option }) => {
        const family = fonts.get(option.value)?.family_name;
        return (
          <div>
            <div>{option.label}</div>
            {family && (
              <div className="font-sample" style={{ fontFamily: `"${family}"` }}>
                {SAMPLE}
              </div>
            )}
          </div>
        );
      }}
    />
  );
}
