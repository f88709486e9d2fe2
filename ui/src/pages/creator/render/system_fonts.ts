// The system fonts the renderer draws text with: the list once per run, each file's bytes
// once per full name, both read through the back end.

import { error_text, invoke_action_call } from '../../../bridge';
import { build_font_map, type SystemFont } from '../../../lib/creator/fonts';
import { toast } from '../../../state';

// Fills `window.creator.fonts.system` once; a failure leaves it unset for the next visit.
export async function loadSystemFonts(): Promise<void> {
  const fonts = window.creator.fonts;
  if (fonts.system) return;
  try {
    const answer = await invoke_action_call<{ content: { fonts: SystemFont[] } }>('font.list_system_fonts', {
      exts: ['ttf', 'woff', 'otf'],
    });
    fonts.system = build_font_map(answer.content?.fonts ?? []);
  } catch (error) {
    console.error('font.list_system_fonts error:', error_text(error));
  }
}

export async function readFontBytes(fontFullName: string): Promise<Uint8Array> {
  if (!fontFullName) throw new Error('fontFullName is required.');
  const fonts = window.creator.fonts;
  if (!fonts.system || fonts.system.size === 0) throw new Error('fonts.system is not ready.');
  fonts.dataCache ??= new Map();
  const cached = fonts.dataCache.get(fontFullName);
  if (cached) return cached;
  const font = [...fonts.system.values()].find((entry) => entry.full_name === fontFullName);
  if (!font) throw new Error(`No font path found for font full name: ${fontFullName}`);
  try {
    const answer = await invoke_action_call<{ content: number[] }>('file.read', { input_file: font.path, format: 'bytes' });
    const bytes = Uint8Array.from(answer.content);
    fonts.dataCache.set(fontFullName, bytes);
    return bytes;
  } catch (error) {
    console.error('file.read error:', error_text(error));
    toast.error(`Failed to read font file:${font.path}`);
    // Empty bytes make the renderer fail with its own message.
    return new Uint8Array();
  }
}
