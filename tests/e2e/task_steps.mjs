// Steps of journeys and benchmarks that run file functions as tasks in the real window: a
// fixture definition, the home page's form submitted for chosen paths, the task's end.
import { addFileFunction, startWithPacks } from "./fixture_pack.mjs";
import { waitFor } from "./harness.mjs";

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

/** Chooses the paths through the dialog hook, then submits the function's form. */
export async function runFunction(app, name, paths, { folders = false } = {}) {
  app.answerDialogs([paths]);
  await app.click(folders ? '[aria-label="button-folder-add"]' : "#file-landing");
  await waitFor(() => app.execute("return !!document.querySelector(`[data-function='${arguments[0]}']`);", name), `the function ${name}`);
  await app.click(`[data-function="${name}"]`);
  await waitFor(() => app.execute("return !!document.getElementById('file_function-form');"), "the form");
  await app.click('#file_function-form button[type="submit"]');
  await waitFor(async () => new URL(await app.url()).pathname === "/tasks", "the tasks page");
}

/** The ended task of that function: its result and whether it still runs. */
export function endedTask(app, name) {
  return waitFor(
    () =>
      app.execute(
        `const task = Object.values(window.fileTaskManager.tasks).find((item) => item.function_name === arguments[0]);
         return task && task.result.displayStatus ? JSON.parse(JSON.stringify({ result: task.result, running: task.status.running })) : null;`,
        name,
      ),
    `the task ${name} to end`,
  );
}
