// What the tasks page reads from a task's result: the path-result counters, whether an
// output is worth a tab, and the rows of the counting function's totals.

export interface PathResultCounts {
  all: number;
  ok: number;
  error: number;
  ignored: number;
}

export function count_path_results(path_results: unknown): PathResultCounts {
  const list = Array.isArray(path_results) ? path_results : [];
  const counts = { all: list.length, ok: 0, error: 0, ignored: 0 };
  for (const item of list) {
    const status = (item as { status?: unknown } | null)?.status;
    if (status === 'ok') counts.ok += 1;
    else if (status === 'error') counts.error += 1;
    else if (status === 'ignored') counts.ignored += 1;
  }
  return counts;
}

// A non-empty object, list or text has keys; numbers, booleans and null have none.
export function has_keys(value: unknown): boolean {
  if (value === null || value === undefined) return false;
  if (typeof value === 'string') return value.length > 0;
  if (typeof value !== 'object') return false;
  return Object.keys(value).length > 0;
}

export interface CountedPath {
  path: string;
  dir_quantity: unknown;
  file_quantity: unknown;
  file_size_sum: unknown;
}

export interface CountedType {
  type: string;
  quantity: unknown;
  size: unknown;
}

export interface CountFilesTables {
  total: Record<string, unknown>;
  paths: CountedPath[];
  types: CountedType[];
}

function object_of(value: unknown): Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
}

// The output keeps the back end's key order; "total" is never a path row.
export function count_files_tables(output: unknown): CountFilesTables {
  const all = object_of(output);
  const total = object_of(all.total);
  const paths = Object.keys(all)
    .filter((key) => key !== 'total')
    .map((path) => {
      const counted = object_of(all[path]);
      return { path, dir_quantity: counted.dir_quantity, file_quantity: counted.file_quantity, file_size_sum: counted.file_size_sum };
    });
  const sizes = object_of(total.file_size_of_types);
  const quantities = object_of(total.file_quantity_of_types);
  const types = Object.keys(sizes).map((type) => ({ type, quantity: quantities[type], size: sizes[type] }));
  return { total, paths, types };
}
