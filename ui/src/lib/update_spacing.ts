export const HOUR_MS = 3_600_000;

// Whether an automatic run may start: at least `interval_hours` since the last one. A
// clock set back before `last_time` keeps it waiting until the interval has passed again.
export function is_run_due(now: number, last_time: unknown, interval_hours: number): boolean {
  const last = typeof last_time === 'number' && Number.isFinite(last_time) ? last_time : 0;
  return !(now - last < interval_hours * HOUR_MS);
}
