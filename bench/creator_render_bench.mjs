// The creator's rendering in the real window, with the real back end and system fonts, for a
// 500 x 500 design with text in two system fonts:
//   - from the SVG rendering's start (after its 400 ms pause) to the SVG preview shown,
//   - from the PNG rendering's start (after its own pause) to the canvas-size PNG shown, and
//     to the double-size PNG shown.
// The first visit reads the font files; later visits (leaving for the settings page and
// coming back) find them read. Prints numbers; asserts nothing.
// Run: TREVANQUIL_EXE=build/release/trevanquil xvfb-run -a node bench/creator_render_bench.mjs
import { openCreatorFromHome } from "../tests/e2e/creator_steps.mjs";
import { templatePack } from "../tests/e2e/fixture_pack.mjs";
import { startApp, waitFor } from "../tests/e2e/harness.mjs";

const RUNS = Number(process.env.RUNS || 7);

function median(values) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.floor(sorted.length / 2)];
}

const cleanups = [];
const context = { after: (fn) => cleanups.push(fn) };

try {
  // The full names of one DejaVu Sans and one Quicksand font, as the program lists them.
  const probe = await startApp(context, { appData: { "settings/user/ui.json": { switchAutoUpdate: false } } });
  const listed = await probe.invoke("action_call", { action: "font.list_system_fonts", params: JSON.stringify({ exts: ["ttf", "woff", "otf"] }) });
  const fonts = JSON.parse(listed.ok).content.fonts;
  const pick = (family) => fonts.find((font) => font.family_name === family && !/bold|light|oblique|italic/i.test(font.full_name))?.full_name;
  const [first, second] = [pick("DejaVu Sans"), pick("Quicksand")];
  if (!first || !second) throw new Error("DejaVu Sans and Quicksand must be installed (scripts/setup)");
  await probe.stop();

  const design =
    `<div style="display: flex; flex-direction: column; width: 100%; height: 100%; padding: 40px; background: #123; color: white">` +
    `<h1 style="font-family: '${first}'; font-size: 56px">Trevanquil creator</h1>` +
    `<p style="font-family: '${second}'; font-size: 28px">Two system fonts, drawn as outlines, then rendered to PNG.</p></div>`;
  const app = await startApp(context, {
    appData: {
      ...templatePack([{ name: "bench", content: design, canvas: { background: "black", width: 500, height: 500 } }]),
      "settings/user/ui.json": { switchAutoUpdate: false },
    },
  });
  const measure = async (open) => {
    await app.execute("performance.clearMarks();");
    await open();
    const marks = await waitFor(
      () =>
        app.execute(`const at = (name) => performance.getEntriesByName(name).map((entry) => entry.startTime);
          const png = at('creator-png-shown');
          return png.length >= 2 && at('creator-svg-shown').length >= 1
            ? { svgStart: at('creator-svg-start').at(-1), svgShown: at('creator-svg-shown').at(-1),
                pngStart: at('creator-png-start').at(-1), png1: png.at(-2), png2: png.at(-1) }
            : null;`),
      "both previews",
    );
    return { svg: marks.svgShown - marks.svgStart, png: marks.png1 - marks.pngStart, png2x: marks.png2 - marks.pngStart };
  };

  const first_visit = await measure(() => openCreatorFromHome(app));
  const later = [];
  for (let run = 0; run < RUNS; run += 1) {
    later.push(
      await measure(async () => {
        await app.execute("[...document.querySelectorAll('nav button')].find((b) => /settings/i.test(b.textContent)).click();");
        await waitFor(() => app.execute("return !document.querySelector('[data-testid=\"creator-page\"]');"), "the settings page");
        await app.execute("[...document.querySelectorAll('nav button')].find((b) => /creator/i.test(b.textContent)).click();");
      }),
    );
  }
  const ms = (value) => `${value.toFixed(1)} ms`;
  console.log(`first visit (font files read): SVG ${ms(first_visit.svg)}, PNG ${ms(first_visit.png)}, PNG 2x ${ms(first_visit.png2x)}`);
  console.log(
    `later visits, median of ${RUNS}: SVG ${ms(median(later.map((run) => run.svg)))}, ` +
      `PNG ${ms(median(later.map((run) => run.png)))}, PNG 2x ${ms(median(later.map((run) => run.png2x)))}`,
  );
} finally {
  for (const cleanup of cleanups.reverse()) await cleanup();
}
