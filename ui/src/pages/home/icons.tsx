// Line icons of the home page, drawn on the frame's 24 x 24 grid.

import type { ReactNode } from 'react';

import type { FileKind } from '../../lib';
import { Icon, type IconProps } from '../frame';

const PAGE = 'M6 3h8l5 5v12a1 1 0 0 1-1 1H6a1 1 0 0 1-1-1V4a1 1 0 0 1 1-1z';
const FOLD = 'M14 3v5h5';

function PageIcon({ size, children }: IconProps & { children?: ReactNode }) {
  return (
    <Icon size={size}>
      <path d={PAGE} />
      <path d={FOLD} />
      {children}
    </Icon>
  );
}

// What each file kind draws on the page outline.
const KIND_MARKS: Record<FileKind, ReactNode> = {
  image: (
    <>
      <circle cx="9.5" cy="12" r="1.2" />
      <path d="M7 18l3.5-3.5 2 2 2.5-2.5 2 2" />
    </>
  ),
  font: <path d="M9 18l3-7 3 7M10.2 15.5h3.6" />,
  video: <path d="M10 12.5v5l4-2.5z" />,
  audio: (
    <>
      <circle cx="10" cy="17" r="1.5" />
      <path d="M11.5 17v-5.5l3 1" />
    </>
  ),
  text: <path d="M8.5 12h7M8.5 15h7M8.5 18h4" />,
  markup: <path d="M10 13l-2 2 2 2M14 13l2 2-2 2" />,
  data: <path d="M10 12c-1 0-1 1-1 2s-1 1-1 1 1 0 1 1 0 2 1 2M14 12c1 0 1 1 1 2s1 1 1 1-1 0-1 1 0 2-1 2" />,
  document: <path d="M8 12l1.2 6 1.8-4.5 1.8 4.5 1.2-6" />,
  slides: (
    <>
      <rect x="8" y="12" width="8" height="5" rx="0.5" />
      <path d="M12 17v2" />
    </>
  ),
  spreadsheet: <path d="M8 12h8v6H8zM8 15h8M12 12v6" />,
  pdf: <path d="M8.5 18v-5h1.5a1.3 1.3 0 0 1 0 2.6H8.5M13 13h2.5M13 13v5M13 15.5h2" />,
  ebook: <path d="M8 12.5c1.5-.7 3-.7 4 .5 1-1.2 2.5-1.2 4-.5v5c-1.5-.7-3-.7-4 .5-1-1.2-2.5-1.2-4-.5zM12 13v5" />,
  code: <path d="M10 13l-2 2 2 2M14 13l2 2-2 2M12.7 12.5l-1.4 5" />,
  archive: <path d="M12 10v1M12 12v1M12 14v1M11 16h2v2h-2z" />,
  generic: null,
};

export function FileKindIcon({ kind, size }: IconProps & { kind: FileKind }) {
  return <PageIcon size={size}>{KIND_MARKS[kind]}</PageIcon>;
}

export const FolderIcon = (props: IconProps) => (
  <Icon {...props}>
    <path d="M3 7a1 1 0 0 1 1-1h5l2 2h9a1 1 0 0 1 1 1v9a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1z" />
  </Icon>
);

export const AddFilesIcon = (props: IconProps) => (
  <PageIcon {...props}>
    <path d="M12 12v6M9 15h6" />
  </PageIcon>
);

export const AddFolderIcon = (props: IconProps) => (
  <Icon {...props}>
    <path d="M3 7a1 1 0 0 1 1-1h5l2 2h9a1 1 0 0 1 1 1v9a1 1 0 0 1-1 1H4a1 1 0 0 1-1-1z" />
    <path d="M12 11v5M9.5 13.5h5" />
  </Icon>
);

export const ClearIcon = (props: IconProps) => (
  <Icon {...props}>
    <path d="M4 7h16M9 7V4h6v3M6 7l1 13h10l1-13M10 11v6M14 11v6" />
  </Icon>
);

export const InfoIcon = (props: IconProps) => (
  <Icon {...props}>
    <circle cx="12" cy="12" r="9" />
    <path d="M12 11v6M12 7.5h.01" />
  </Icon>
);

export const RemoveIcon = (props: IconProps) => (
  <Icon {...props}>
    <circle cx="12" cy="12" r="9" />
    <path d="M9 9l6 6M15 9l-6 6" />
  </Icon>
);

export const ExpandIcon = (props: IconProps) => (
  <Icon {...props}>
    <rect x="4" y="4" width="6" height="6" rx="1" />
    <rect x="14" y="4" width="6" height="6" rx="1" />
    <rect x="4" y="14" width="6" height="6" rx="1" />
    <rect x="14" y="14" width="6" height="6" rx="1" />
  </Icon>
);

const STAR = 'M12 3.5l2.6 5.3 5.9.9-4.3 4.1 1 5.8-5.2-2.7-5.2 2.7 1-5.8-4.3-4.1 5.9-.9z';

export const StarIcon = ({ filled, ...props }: IconProps & { filled: boolean }) => (
  <Icon {...props}>
    <path d={STAR} fill={filled ? 'currentColor' : 'none'} />
  </Icon>
);

export const RunIcon = (props: IconProps) => (
  <Icon {...props}>
    <path d="M8 5v14l11-7z" />
  </Icon>
);

export const CancelIcon = (props: IconProps) => (
  <Icon {...props}>
    <path d="M6 6l12 12M18 6L6 18" />
  </Icon>
);

export const BrowseIcon = (props: IconProps) => (
  <Icon {...props}>
    <path d="M3 8V6a1 1 0 0 1 1-1h5l2 2h8a1 1 0 0 1 1 1v2" />
    <path d="M3 19l2.5-8h16L19 19z" />
  </Icon>
);

export const FileFactsIcon = (props: IconProps) => (
  <PageIcon {...props}>
    <path d="M12 13v5M12 11h.01" />
  </PageIcon>
);
