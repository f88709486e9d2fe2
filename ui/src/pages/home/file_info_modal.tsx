// The facts of one selected path. Everything here comes from the file system or from the
// file itself, and is shown as text only.

import { ActionIcon, Group, Modal, Text, Title } from '@mantine/core';
import { useNavigate } from 'react-router';

import {
  fact_label,
  human_readable_byte_size,
  metadata_sections,
  size_line,
  type BasicFileFacts,
  type MetadataLine,
} from '../../lib';
import { useAppEventRevision, usePassingProps } from '../../state';
import { ExternalLinkIcon } from '../frame';
import { FileFactsIcon } from './icons';

const DATE_FIELDS = ['FileCreateDate', 'FileModifyDate', 'FileAccessDate'] as const;

function FactLine({ label, value }: { label: string; value: string }) {
  return (
    <div className="fact-line">
      <span className="fact-label">{label}</span>: <span className="fact-value">{value}</span>
    </div>
  );
}

function BasicLines({ basic }: { basic: BasicFileFacts }) {
  const { T } = usePassingProps();
  const size = size_line(basic, (bytes) => human_readable_byte_size(bytes));
  return (
    <div className="fact-basic">
      {basic.LinkTarget !== undefined && <FactLine label={T('file-info.LinkTarget')} value={String(basic.LinkTarget)} />}
      {size && (
        <div className="fact-line fact-size">
          {T(size.type_key)}
          {size.size && ` ${size.size.readable} ( ${size.size.bytes} ${T('file-info.bytes')} )`}
        </div>
      )}
      {DATE_FIELDS.map(
        (field) =>
          basic[field] !== undefined && <FactLine key={field} label={T(`file-info.${field}`)} value={String(basic[field])} />,
      )}
    </div>
  );
}

function MetadataList({ lines }: { lines: MetadataLine[] }) {
  const { T } = usePassingProps();
  return (
    <div className="fact-list">
      {lines.map((line) =>
        line.kind === 'group' ? (
          <div key={line.key} className="fact-group">
            <Text fw={600} size="sm" className="fact-heading">
              {fact_label(line.key, T)}
            </Text>
            <MetadataList lines={line.lines} />
          </div>
        ) : (
          <FactLine key={line.key} label={fact_label(line.key, T)} value={line.text} />
        ),
      )}
    </div>
  );
}

function exiftool_missing(): boolean {
  const tools = window.app.tools as { items?: Record<string, { available?: unknown }> } | null;
  const exiftool = tools?.items && Object.hasOwn(tools.items, 'tool.exe.exiftool') ? tools.items['tool.exe.exiftool'] : undefined;
  return exiftool?.available === false;
}

function ExiftoolNote() {
  const { T } = usePassingProps();
  const navigate = useNavigate();
  useAppEventRevision('tools');
  if (!exiftool_missing()) return null;
  return (
    <Text size="xs" c="dimmed" className="exiftool-note">
      ({T('Recommend installing Exiftool for more metadata support.', [], false)}{' '}
      {T('Go dependencies page to install Exiftool', [], false)}
      <ActionIcon size="xs" variant="transparent" aria-label="tools" onClick={() => void navigate('/tools')}>
        <ExternalLinkIcon size={12} />
      </ActionIcon>
      )
    </Text>
  );
}

export function FileInfoModal() {
  const { T, fileInfos, curFileInfoPath, showModelFileMetadata, setShowModalFileMetadata } = usePassingProps();
  const entry = Object.hasOwn(fileInfos, curFileInfoPath) ? fileInfos[curFileInfoPath] : undefined;
  if (!entry?.basic.PathName) return null;

  return (
    <Modal
      aria-label="Modal File Info"
      fullScreen
      opened={showModelFileMetadata}
      onClose={() => setShowModalFileMetadata(false)}
      overlayProps={{ blur: 3 }}
      title={
        <Group gap="xs">
          <FileFactsIcon size={18} />
          {T('file-info.title')}
        </Group>
      }
    >
      <div className="file-info select-text">
        <Title order={3} className="file-info-name">
          {entry.basic.PathName}
        </Title>
        <BasicLines basic={entry.basic} />
        {metadata_sections(entry.metadata).map((section) => (
          <div key={section.group ?? ''} className="fact-section">
            {section.group !== null && (
              <Text fw={700} size="sm" className="fact-heading">
                {fact_label(section.group, T)}
              </Text>
            )}
            <MetadataList lines={section.lines} />
          </div>
        ))}
        <ExiftoolNote />
      </div>
    </Modal>
  );
}
