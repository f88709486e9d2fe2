// Small data packs for the journeys, as files for startApp's `appData`: the program reads
// its packs from the application-data folder's versioned folders (v0.7 for version 0.7.2).
//
//   const app = await startApp(t, { appData: translationPack([{ code: "en", name: "English", app: {...} }]) });

export const PACK_TAG = "v0.7";

/**
 * A translation pack: "languages.json" lists the languages in the given order, and each
 * language's folder holds "app.json" (the texts under the "app." keys), "file-info.json"
 * and "messages.json" (texts looked up by whole sentences).
 */
export function translationPack(languages) {
  const folder = `i18n/${PACK_TAG}`;
  const files = { [`${folder}/languages.json`]: languages.map(({ code, name }) => ({ code, name })) };
  for (const { code, app = {}, fileInfo = {}, messages = {} } of languages) {
    files[`${folder}/${code}/app.json`] = app;
    files[`${folder}/${code}/file-info.json`] = fileInfo;
    files[`${folder}/${code}/messages.json`] = messages;
  }
  return files;
}
