// Steps on the creator page shared by its journeys and its benchmark.
import { waitFor } from "./harness.mjs";

/** From the home page, opens the creator through its entry, as the user does. */
export async function openCreatorFromHome(app) {
  await app.navigate("/");
  await waitFor(() => app.execute("return !!document.querySelector('.creator-entry button');"), "the creator entry");
  await app.execute("document.querySelector('.creator-entry button').click();");
  await waitFor(() => app.execute("return !!document.querySelector('[aria-label=\"button-html-to-image\"]');"), "the entry's button");
  await app.execute("document.querySelector('[aria-label=\"button-html-to-image\"]').click();");
  await waitFor(() => app.execute("return !!document.querySelector('[data-testid=\"creator-page\"]');"), "the creator page");
}
