import { describe, expect, it } from 'vitest';

import { release_notes_text } from './release_notes';
import { task_badge, type BadgeTask } from './task_badge';

const running: BadgeTask = { status: { running: true, result_read: false }, result: { status: 'ok' } };
const unread_ok: BadgeTask = { status: { running: false, result_read: false }, result: { status: 'ok' } };
const unread_error: BadgeTask = { status: { running: false, result_read: false }, result: { status: 'error' } };
const read_error: BadgeTask = { status: { running: false, result_read: true }, result: { status: 'error' } };

describe('task_badge', () => {
  it.each([
    ['no tasks', {}, '/', 'hidden'],
    ['hidden on the tasks page', { a: running }, '/tasks', 'hidden'],
    ['a running task shows a dot', { a: running, b: unread_error }, '/', 'running'],
    ['an unread failure before an unread success', { a: unread_ok, b: unread_error }, '/settings', 'failed'],
    ['an unread success', { a: unread_ok, b: read_error }, '/', 'succeeded'],
    ['everything read', { a: read_error }, '/', 'hidden'],
  ] as const)('%s', (_name, tasks, pathname, expected) => {
    expect(task_badge(tasks, pathname)).toBe(expected);
  });
});

describe('release_notes_text', () => {
  it.each([
    ['entry for the saved language', { en: 'A', zh: 'B' }, 'zh', 'B'],
    ['english without a saved language', { en: 'A', zh: 'B' }, undefined, 'A'],
    ['empty notes', {}, 'en', ''],
    ['plain text', 'notes', 'de', 'notes'],
    ['nothing', null, 'en', ''],
  ] as const)('%s', (_name, info, lang, expected) => {
    expect(release_notes_text(info, lang)).toBe(expected);
  });
});
