import { describe, expect, it } from 'vitest';

import { flat_lookup_text, lookup_text } from '../lib';
import { worker_frame_document } from './frame_runtime';
import { FILE_TASK_RESULT_TEMPLATE, new_task_id } from './task_record';

describe('new_task_id', () => {
  it('is the time in milliseconds followed by the hexadecimal digits of a random fraction', () => {
    expect(new_task_id(1_700_000_000_123, 0.5)).toBe('17000000001238');
    expect(new_task_id(1_700_000_000_123, 0.75)).toBe('1700000000123c');
  });

  it('differs for two tasks of the same millisecond', () => {
    const now = 1_700_000_000_000;
    expect(new_task_id(now)).not.toBe(new_task_id(now));
  });
});

describe('result templates', () => {
  it('count all eight path counters from zero', () => {
    expect(Object.values(FILE_TASK_RESULT_TEMPLATE.counter as object)).toEqual([0, 0, 0, 0, 0, 0, 0, 0]);
  });
});

describe('the worker frame document', () => {
  it('holds one script of our own and nothing that could end it early', () => {
    const document = worker_frame_document();
    expect(document.startsWith('\n<!DOCTYPE html><html><head></head><body><script>')).toBe(true);
    expect(document.match(/<\/script/gi)).toHaveLength(1);
  });
});

describe('flat_lookup_text', () => {
  const translation = { top: 'Top', 'a.b': 'dotted', a: { b: 'nested' }, messages: { 'Hi {0}': 'Hello {0}' } };
  it.each([
    ['top', [], 'Top'],
    ['a.b', [], 'dotted'],
    ['Hi {0}', ['Ann'], 'Hello Ann'],
    ['missing', [], 'missing'],
    ['a', [], ''],
  ] as const)('%s reads as the flat lookup of the page', (key, args, expected) => {
    const rebuilt = new Function(`return ${flat_lookup_text.toString()}`)() as typeof flat_lookup_text;
    expect(rebuilt(translation, key, [...args])).toBe(expected);
    expect(lookup_text(translation, key, [...args], false)).toBe(expected);
  });

  it('gives the empty text while no translation is loaded', () => {
    expect(flat_lookup_text(undefined, 'top')).toBe('');
  });
});
