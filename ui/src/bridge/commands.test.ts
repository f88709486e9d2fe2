import { readFileSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

import { describe, expect, it } from 'vitest';

import { IN_PLACE_ACTIONS, ROUTER_COMMANDS } from './commands';

function back_end_source(path: string): string {
  return readFileSync(fileURLToPath(new URL(`../../../src/${path}`, import.meta.url)), 'utf8');
}

describe('command names', () => {
  it('mirror the router table', () => {
    const source = back_end_source('commands/router.cpp');
    const table = source.slice(source.indexOf('COMMAND_TABLE[] = {'), source.indexOf('};', source.indexOf('COMMAND_TABLE[] = {')));
    const names = [...table.matchAll(/\{"([^"]+)",/g)].map((match) => match[1]);
    expect(names.length).toBeGreaterThan(0);
    expect([...ROUTER_COMMANDS]).toEqual(names);
  });

  it('mirror the actions answered in place', () => {
    const source = back_end_source('app/action_call.cpp');
    const names = [...source.matchAll(/action == "([^"]+)"/g)].map((match) => match[1]);
    expect([...IN_PLACE_ACTIONS].sort()).toEqual([...new Set(names)].sort());
  });
});
