// Pure operations shared by every page.
export * from './addresses';
export * from './byte_size';
export * from './links';
export * from './release_notes';
export * from './task_badge';
export * from './texts';
export * from './update_spacing';
export * from './versions';
