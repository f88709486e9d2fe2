// Pure operations shared by every page.
export * from './addresses';
export * from './byte_size';
export * from './definitions';
export * from './file_info';
export * from './file_kinds';
export * from './form_check';
export * from './function_variables';
export * from './links';
export * from './release_notes';
export * from './save_to';
export * from './selection';
export * from './task_params';
export * from './task_badge';
export * from './texts';
export * from './update_spacing';
export * from './variable_conditions';
export * from './versions';
