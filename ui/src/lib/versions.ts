// Compares dotted versions part by part as integers: 1 when a is newer, -1 when older, 0
// when equal. 1.10 > 1.9, 1.2 < 1.2.0. A part that does not begin with a digit compares
// neither greater nor smaller.
export function compare_dotted_versions(a: string, b: string): -1 | 0 | 1 {
  const a_parts = String(a).split('.');
  const b_parts = String(b).split('.');
  for (let i = 0; i < a_parts.length; i += 1) {
    if (i >= b_parts.length) return 1;
    const a_value = Number.parseInt(a_parts[i], 10);
    const b_value = Number.parseInt(b_parts[i], 10);
    if (a_value > b_value) return 1;
    if (a_value < b_value) return -1;
  }
  return b_parts.length > a_parts.length ? -1 : 0;
}
