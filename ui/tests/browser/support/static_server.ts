// Serves the built interface on 127.0.0.1 the way the shell does: a path that names no file
// is tried with ".html", then "/index.html", and finally answered with "/index.html".

import { readFile, stat } from 'node:fs/promises';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { extname, join, normalize } from 'node:path';
import { fileURLToPath } from 'node:url';

export const DIST_DIR = fileURLToPath(new URL('../../../dist', import.meta.url));

const CONTENT_TYPES: Record<string, string> = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.png': 'image/png',
  '.svg': 'image/svg+xml',
  '.json': 'application/json',
  '.webp': 'image/webp',
  '.woff2': 'font/woff2',
  '.ttf': 'font/ttf',
};

async function is_file(path: string): Promise<boolean> {
  try {
    return (await stat(path)).isFile();
  } catch {
    return false;
  }
}

async function find_file(root: string, url_path: string): Promise<string> {
  let path = decodeURIComponent(url_path.split('?')[0].split('#')[0]).replace(/\/+$/, '');
  if (path === '') path = '/index.html';
  // Never leave the served folder.
  const safe = normalize(path).replace(/^(\.\.(\/|$))+/, '');
  for (const candidate of [safe, `${safe}.html`, `${safe}/index.html`]) {
    const full = join(root, candidate);
    if (full.startsWith(root) && (await is_file(full))) return full;
  }
  return join(root, 'index.html');
}

export interface StaticServer {
  origin: string;
  close: () => Promise<void>;
}

export async function start_static_server(root = DIST_DIR): Promise<StaticServer> {
  const server: Server = createServer((request, response) => {
    find_file(root, request.url ?? '/')
      .then(async (file) => {
        const body = await readFile(file);
        response.writeHead(200, { 'content-type': CONTENT_TYPES[extname(file)] ?? 'application/octet-stream' });
        response.end(body);
      })
      .catch((error: unknown) => {
        response.writeHead(500);
        response.end(String(error));
      });
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const { port } = server.address() as AddressInfo;
  return {
    origin: `http://127.0.0.1:${port}`,
    close: () => new Promise<void>((resolve) => server.close(() => resolve())),
  };
}
