// Whether an installed tool's version is usable against its definition's bounds.

import { compare_dotted_versions } from './versions';

export interface VersionBounds {
  min?: unknown;
  max?: unknown;
}

export interface ToolAvailability {
  available: boolean;
  // Undefined leaves the shown error as it is; null clears it.
  error?: string | null;
}

// "" means not installed. Outside its bounds a tool stays available, with the message; the
// upper bound is tested last so that its message wins.
export function tool_availability(version: string, required: VersionBounds | null | undefined): ToolAvailability {
  if (version === '') return { available: false };
  if (!required || typeof required !== 'object') return { available: true };
  let error: string | null = null;
  const min = typeof required.min === 'string' ? required.min : '';
  const max = typeof required.max === 'string' ? required.max : '';
  if (min && compare_dotted_versions(version, min) === -1) {
    error = `The installed version is too low: ${version}, at least ${min} is required`;
  }
  if (max && compare_dotted_versions(version, max) === 1) {
    error = `The installed version is too high: ${version}, at most ${max} is required`;
  }
  return { available: true, error };
}
