// Small fixture files for the pack tests, written byte by byte: PNG images, ZIP archives.
import { mkdirSync, writeFileSync } from 'node:fs';
import { dirname } from 'node:path';
import { deflateSync, inflateSync } from 'node:zlib';

const CRC_TABLE = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});

export function crc32(bytes) {
  let c = 0xffffffff;
  for (const byte of bytes) c = CRC_TABLE[(c ^ byte) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}

export function writeFile(path, bytes) {
  mkdirSync(dirname(path), { recursive: true });
  writeFileSync(path, bytes);
  return path;
}

function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, 'latin1');
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}

/**
 * An 8-bit RGBA PNG whose pixel (x, y) is pixel(x, y) -> [r, g, b, a]. `level` is the
 * deflate level of its image data (0 stores it without compression).
 */
export function pngBytes(width, height, pixel, { level = 6 } = {}) {
  const rows = Buffer.alloc(height * (1 + width * 4));
  for (let y = 0; y < height; y += 1) {
    const row = y * (1 + width * 4);
    for (let x = 0; x < width; x += 1) rows.set(pixel(x, y), row + 1 + x * 4);
  }
  const header = Buffer.alloc(13);
  header.writeUInt32BE(width, 0);
  header.writeUInt32BE(height, 4);
  header.set([8, 6, 0, 0, 0], 8);
  return Buffer.concat([
    Buffer.from([0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a]),
    chunk('IHDR', header),
    chunk('IDAT', deflateSync(rows, { level })),
    chunk('IEND', Buffer.alloc(0)),
  ]);
}

/** Width and height from a PNG's header. */
export function pngSize(bytes) {
  return { width: bytes.readUInt32BE(16), height: bytes.readUInt32BE(20) };
}

/** A blue disc on white, `size` pixels square (dark enough to be foreground in black and white). */
export function discPng(size, options) {
  const middle = (size - 1) / 2;
  return pngBytes(size, size, (x, y) => ((x - middle) ** 2 + (y - middle) ** 2 <= (size / 3) ** 2 ? [20, 40, 200, 255] : [255, 255, 255, 255]), options);
}

/** A ZIP archive of stored entries: {name: text or bytes}; names ending in "/" are folders. */
export function zipBytes(entries) {
  const locals = [];
  const centrals = [];
  let offset = 0;
  for (const [name, content] of Object.entries(entries)) {
    const data = Buffer.from(content ?? '');
    const nameBytes = Buffer.from(name, 'utf8');
    const crc = crc32(data);
    const local = Buffer.alloc(30);
    local.writeUInt32LE(0x04034b50, 0);
    local.writeUInt16LE(20, 4);
    local.writeUInt16LE(0x0800, 6);
    local.writeUInt32LE(crc, 14);
    local.writeUInt32LE(data.length, 18);
    local.writeUInt32LE(data.length, 22);
    local.writeUInt16LE(nameBytes.length, 26);
    const central = Buffer.alloc(46);
    central.writeUInt32LE(0x02014b50, 0);
    central.writeUInt16LE(20, 4);
    central.writeUInt16LE(20, 6);
    central.writeUInt16LE(0x0800, 8);
    central.writeUInt32LE(crc, 16);
    central.writeUInt32LE(data.length, 20);
    central.writeUInt32LE(data.length, 24);
    central.writeUInt16LE(nameBytes.length, 28);
    central.writeUInt32LE(offset, 42);
    locals.push(local, nameBytes, data);
    centrals.push(central, nameBytes);
    offset += local.length + nameBytes.length + data.length;
  }
  const directory = Buffer.concat(centrals);
  const end = Buffer.alloc(22);
  end.writeUInt32LE(0x06054b50, 0);
  end.writeUInt16LE(Object.keys(entries).length, 8);
  end.writeUInt16LE(Object.keys(entries).length, 10);
  end.writeUInt32LE(directory.length, 12);
  end.writeUInt32LE(offset, 16);
  return Buffer.concat([...locals, directory, end]);
}

function paeth(a, b, c) {
  const p = a + b - c;
  const pa = Math.abs(p - a);
  const pb = Math.abs(p - b);
  const pc = Math.abs(p - c);
  if (pa <= pb && pa <= pc) return a;
  return pb <= pc ? b : c;
}

const CHANNELS = { 0: 1, 2: 3, 3: 1, 4: 2, 6: 4 };

/**
 * The pixels of a non-interlaced PNG of up to 8 bits per sample, as {width, height, rgba}:
 * enough to compare the pictures the back end writes with their inputs.
 */
export function decodePng(bytes) {
  let offset = 8;
  let header;
  let palette = Buffer.alloc(0);
  let alpha = Buffer.alloc(0);
  const data = [];
  while (offset < bytes.length) {
    const length = bytes.readUInt32BE(offset);
    const type = bytes.toString('latin1', offset + 4, offset + 8);
    const body = bytes.subarray(offset + 8, offset + 8 + length);
    if (type === 'IHDR') header = { width: body.readUInt32BE(0), height: body.readUInt32BE(4), depth: body[8], colour: body[9], interlace: body[12] };
    else if (type === 'PLTE') palette = body;
    else if (type === 'tRNS') alpha = body;
    else if (type === 'IDAT') data.push(body);
    offset += 12 + length;
  }
  const { width, height, depth, colour, interlace } = header;
  if (depth > 8 || interlace !== 0) throw new Error(`decodePng: depth ${depth}, interlace ${interlace} not read here`);
  const raw = inflateSync(Buffer.concat(data));
  const bitsPerPixel = CHANNELS[colour] * depth;
  const stride = Math.ceil((width * bitsPerPixel) / 8);
  const step = Math.max(1, bitsPerPixel / 8);
  const rows = [];
  let previous = Buffer.alloc(stride);
  for (let y = 0; y < height; y += 1) {
    const start = y * (stride + 1);
    const filter = raw[start];
    const row = Buffer.from(raw.subarray(start + 1, start + 1 + stride));
    for (let i = 0; i < stride; i += 1) {
      const left = i >= step ? row[i - step] : 0;
      const up = previous[i];
      const upLeft = i >= step ? previous[i - step] : 0;
      const add = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      row[i] = (row[i] + add) & 0xff;
    }
    rows.push(row);
    previous = row;
  }
  const rgba = Buffer.alloc(width * height * 4);
  const max = (1 << depth) - 1;
  for (let y = 0; y < height; y += 1) {
    for (let x = 0; x < width; x += 1) {
      const sample = (index) => {
        const bit = (x * CHANNELS[colour] + index) * depth;
        return depth === 8 ? rows[y][bit / 8] : (rows[y][bit >> 3] >> (8 - depth - (bit & 7))) & max;
      };
      const scale = (value) => Math.round((value * 255) / max);
      let pixel;
      if (colour === 3) {
        const entry = sample(0);
        pixel = [palette[entry * 3], palette[entry * 3 + 1], palette[entry * 3 + 2], entry < alpha.length ? alpha[entry] : 255];
      } else if (colour === 0) {
        const grey = sample(0);
        const transparent = alpha.length >= 2 && alpha.readUInt16BE(0) === grey;
        pixel = [scale(grey), scale(grey), scale(grey), transparent ? 0 : 255];
      } else if (colour === 4) pixel = [sample(0), sample(0), sample(0), sample(1)];
      else if (colour === 2) {
        const [r, g, b] = [sample(0), sample(1), sample(2)];
        const transparent = alpha.length >= 6 && alpha.readUInt16BE(0) === r && alpha.readUInt16BE(2) === g && alpha.readUInt16BE(4) === b;
        pixel = [r, g, b, transparent ? 0 : 255];
      } else pixel = [sample(0), sample(1), sample(2), sample(3)];
      rgba.set(pixel, (y * width + x) * 4);
    }
  }
  return { width, height, rgba };
}

/**
 * The share of pixels where `have` (a traced picture drawn back) differs from `want`, both
 * from decodePng: in colour by more than a little in some channel; in black and white by
 * being foreground (the tracer's dark pixels) in one and not the other.
 */
export function differingShare(want, have, colour) {
  if (have.width !== want.width || have.height !== want.height) {
    throw new Error(`drawn back at ${have.width}x${have.height}, traced from ${want.width}x${want.height}`);
  }
  let differing = 0;
  for (let at = 0; at < want.rgba.length; at += 4) {
    const a = want.rgba.subarray(at, at + 4);
    const b = have.rgba.subarray(at, at + 4);
    const differs = colour ? [0, 1, 2].some((channel) => Math.abs(a[channel] - b[channel]) > 40) : a[0] < 128 !== (b[3] > 127 && b[0] < 128);
    if (differs) differing += 1;
  }
  return differing / (want.width * want.height);
}
