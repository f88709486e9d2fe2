const SI_UNITS = ['B', 'KB', 'MB', 'GB', 'TB', 'PB', 'EB', 'ZB', 'YB'];
const BINARY_UNITS = ['B', 'KiB', 'MiB', 'GiB', 'TiB', 'PiB', 'EiB', 'ZiB', 'YiB'];

// "1.5 KB" (base 1000) or "1.5 KiB" (base 1024). A value that rounds up to the base stays
// in the lower unit: 999,999 bytes read "1000 KB".
export function human_readable_byte_size(size: unknown, si = true): string {
  if (size === '' || size === null || size === undefined || size === '0' || size === 'undefined') return '0 B';
  const bytes = Number(size);
  if (!Number.isFinite(bytes) || bytes === 0) return '0 B';
  const base = si ? 1000 : 1024;
  const units = si ? SI_UNITS : BINARY_UNITS;
  // Counted exactly rather than through logarithms, which can land just below a power.
  let exponent = 0;
  while (exponent < units.length - 1 && Math.abs(bytes) >= base ** (exponent + 1)) exponent += 1;
  const value = Math.round((bytes / base ** exponent) * 10) / 10;
  return `${value} ${units[exponent]}`;
}
