// Steps of journeys and benchmarks that run file functions as tasks in the real window: a
// fixture definition, the home page's form submitted for chosen paths, the task's end.
import { addFileFunction, startWithPacks } from "./fixture_pack.mjs";
import { waitFor, withTimeout } from "./harness.mjs";

const TRANSLATION = {
  app: {
    home: { title: "Home" },
    tasks: { title: "Tasks" },
    zelths: { title: "Functions", run: "Run", cancel: "Cancel", file: { count_files: { total_sum: "Total" } } },
    result: { outputs: "Outputs", details: "Details" },
  },
};

/** Starts the program with the file function "file.<folder>" and shows the home page. */
export function startWithFunction(t, folder, fields) {
  return startWithPacks(t, (app) => addFileFunction(app, folder, fields), TRANSLATION);
}

/**
 * Chooses the paths through the dialog hook (null keeps the selection, from any page), then
 * submits the function's form.
 */
export async function runFunction(app, name, paths, { folders = false } = {}) {
  if (new URL(await app.url()).pathname !== "/") await app.click('nav [data-path="/"]');
  if (paths) {
    app.answerDialogs([paths]);
    await app.click(folders ? '[aria-label="button-folder-add"]' : "#file-landing");
  }
  await waitFor(() => app.execute("return !!document.querySelector(`[data-function='${arguments[0]}']`);", name), `the function ${name}`);
  await app.click(`[data-function="${name}"]`);
  await waitFor(() => app.execute("return !!document.getElementById('file_function-form');"), "the form");
  await app.click('#file_function-form button[type="submit"]');
  // The address changes before the page's code has loaded: wait for the page itself.
  await waitFor(
    async () => new URL(await app.url()).pathname === "/tasks" && (await app.execute("return !!document.querySelector('.tasks-page');")),
    "the tasks page",
  );
}

/**
 * The ended task of that function: its result and whether it still runs. The page itself
 * waits (one script call), since a worker busy with its calls keeps the page's queue full.
 */
export function endedTask(app, name) {
  return withTimeout(
    app.executeAsync(
      `const [name, done] = [arguments[0], arguments[arguments.length - 1]];
       const look = () => {
         const task = Object.values(window.fileTaskManager.tasks).find((item) => item.function_name === name);
         if (task && task.result.displayStatus) done(JSON.parse(JSON.stringify({ result: task.result, running: task.status.running })));
         else setTimeout(look, 50);
       };
       look();`,
      name,
    ),
    `the task ${name} to end`,
  );
}

