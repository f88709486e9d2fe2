// Runs a shipped definition's worker code as the interface's task runner does, without the
// interface: the utility code and the worker code share one script context, `main` gets
// the action and a task object, and every `invoke` goes to the real back end through the
// invoke harness (one process per call, which loads the tool definitions first so tool
// commands find their tools).
import { execFile } from 'node:child_process';
import { readFileSync } from 'node:fs';
import vm from 'node:vm';

import { loadTranslation } from './pack_texts.mjs';

export const INVOKE = process.env.TREVANQUIL_INVOKE;

const FILE_TASK_RESULT = {
  status: 'ok',
  message: '',
  output: null,
  path_results: [],
  counter: { path_not_exist: 0, dir: 0, file: 0, dir_ok: 0, file_ok: 0, dir_error: 0, file_error: 0, file_ignored: 0 },
};
const TOOL_TASK_RESULT = { status: 'ok', message: '', output: null };

/** One call through the harness: the parsed answer, or a rejection with the back end's error text. */
export function invokeBackEnd(env, entry, command, params) {
  const args = ['action_call', 'load.tools', '{}', '--', entry, command, JSON.stringify(params ?? {})];
  return new Promise((resolve, reject) => {
    execFile(INVOKE, args, { env, maxBuffer: 64 * 1024 * 1024 }, (error, stdout) => {
      const lines = stdout.trimEnd().split('\n');
      const last = lines[lines.length - 1] ?? '';
      if (last.startsWith('ERR: ')) reject(new Error(last.slice(5)));
      else if (error) reject(error);
      else resolve(JSON.parse(last));
    });
  });
}

function fill(text, args) {
  if (!Array.isArray(args)) return text;
  return args.reduce((filled, arg, index) => filled.split(`{${index}}`).join(String(arg)), text);
}

function errorText(error) {
  return error && typeof error === 'object' && typeof error.message === 'string' ? error.message : String(error);
}

/**
 * Runs `main` of a definition (from shippedDefinitions) once.
 * Answers {result, progress: [{value, message}], counter, failure}: `failure` is the
 * runner's message when `main` rejected ("<action> failed: <error>"), else undefined.
 */
export async function runWorker(definition, { action = 'main', params = {}, env, lang = 'en' }) {
  const isTool = definition.kind !== 'file';
  const translation = loadTranslation(lang);
  const entry = isTool ? 'action_call' : 'file_function_command_invoke';
  const invoke = (command, commandParams) => invokeBackEnd(env, entry, command, commandParams);
  const tasks = new Map();
  const progress = [];

  const task = {
    task_id: `${Date.now()}${Math.random().toString(16).slice(2)}`,
    task_type: isTool ? 'tool' : 'file',
    result: structuredClone(isTool ? TOOL_TASK_RESULT : FILE_TASK_RESULT),
    counter: { walk: { path_index: 0, path_total: 0 } },
  };
  tasks.set(task.task_id, task);

  async function walkPath(taskId, inputPaths, depth, processPath) {
    if (!taskId) throw new Error('Missing task id for walk_path');
    if (!Array.isArray(inputPaths) || inputPaths.length === 0) throw new Error('Missing input paths for walk_path');
    if (typeof processPath !== 'function') throw new Error('Missing process function for walk_path');
    const owner = tasks.get(taskId);
    const limit = typeof depth === 'number' && depth >= 0 ? depth : -1;
    if (limit === 0) return processPath(inputPaths);
    owner.counter.walk.path_total = inputPaths.length;
    if (limit === 1) {
      owner.counter.walk.path_index += 1;
      for (const path of inputPaths) await processPath(path);
      return undefined;
    }
    const visit = async (path, level) => {
      owner.counter.walk.path_index += 1;
      if (limit !== -1 && level > limit) return;
      const info = (await invokeBackEnd(env, 'file_function_command_invoke', 'path.read', { path, list_sub_paths: true })).content;
      if (!info.is_exists) {
        owner.result.counter.path_not_exist += 1;
        owner.result.path_results.push({ status: 'ignored', src_path: path, dest_paths: [], output: null, message: 'Path does not exist' });
        return;
      }
      if (info.is_dir) {
        owner.counter.walk.path_total += info.sub_paths.length;
        for (const sub of info.sub_paths) await visit(sub, level + 1);
      } else if (info.is_file) {
        await processPath(path);
      }
    };
    for (const path of inputPaths) {
      try {
        await visit(path, 1);
      } catch (error) {
        owner.result.counter.file_error += 1;
        owner.result.path_results.push({ status: 'error', src_path: path, dest_paths: [], output: null, message: errorText(error) });
      }
    }
    return undefined;
  }

  task.methods = {
    invoke,
    get_language: () => lang,
    // As the runner's: the whole key at the top level of the translation, then in "messages".
    translate: (key, args = []) => {
      const found = [translation[key], translation.messages?.[key]].find((text) => typeof text === 'string' && text !== '');
      return fill(found ?? key, args);
    },
    progress: async (value, message) => {
      progress.push({ value, message });
    },
    walk_path: walkPath,
  };

  const context = vm.createContext({ console, setTimeout, clearTimeout });
  const code = `${readFileSync(definition.utils, 'utf8')}\n${readFileSync(definition.worker, 'utf8')}\n`;
  vm.runInContext(code, context, { filename: definition.worker });
  if (typeof context.main !== 'function') throw new Error(`${definition.name}: no main`);
  const matches = definition.config.matches ?? {};
  let failure;
  try {
    await context.main({
      action: { name: action, parameters: params },
      task: { task_id: task.task_id, methods: task.methods, counter: task.counter, result: task.result, matches },
    });
  } catch (error) {
    failure = `${action} failed: ${error && error.name ? `${error.name}: ${error.message}` : String(error)}`;
    task.result.status = 'error';
    task.result.message = failure;
  }
  return { result: task.result, progress, counter: task.counter, failure };
}
