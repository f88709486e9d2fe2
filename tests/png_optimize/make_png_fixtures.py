#!/usr/bin/env python3
"""Writes the PNG fixtures of the optimiser's tests into the folder given as argument.

Every colour type and bit depth, plain and Adam7-interlaced, rows filtered with all five
filter types, plus cases that invite each reduction and carry ancillary chunks."""
import random
import struct
import sys
import zlib
from pathlib import Path

ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]
CHANNELS = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}


def chunk(kind, data, bad_crc=False):
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    if bad_crc:
        crc ^= 0x5A5A5A5A
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def pack_row(pixels, depth):
    samples = [s for p in pixels for s in p]
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    if depth == 8:
        return bytes(samples)
    out, acc, bits = bytearray(), 0, 0
    for s in samples:
        acc = (acc << depth) | s
        bits += depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


def paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def filter_rows(rows, bpp):
    out, previous = bytearray(), bytes(len(rows[0])) if rows else b""
    for index, row in enumerate(rows):
        kind = index % 5
        filtered = bytearray()
        for i, value in enumerate(row):
            left = row[i - bpp] if i >= bpp else 0
            up = previous[i]
            upper_left = previous[i - bpp] if i >= bpp else 0
            predictor = [0, left, up, (left + up) // 2, paeth(left, up, upper_left)][kind]
            filtered.append((value - predictor) & 0xFF)
        out += bytes([kind]) + filtered
        previous = row
    return bytes(out)


def image_data(grid, depth, colour_type, interlace):
    bpp = max(1, CHANNELS[colour_type] * depth // 8)
    height, width = len(grid), len(grid[0])
    if not interlace:
        return filter_rows([pack_row(row, depth) for row in grid], bpp)
    data = b""
    for x0, y0, dx, dy in ADAM7:
        rows = [pack_row(grid[y][x0::dx], depth) for y in range(y0, height, dy) if width > x0]
        if rows:
            data += filter_rows(rows, bpp)
    return data


def png(grid, depth, colour_type, interlace=0, before=(), after=(), bad_crc=False, idat_parts=1, level=9):
    height, width = len(grid), len(grid[0])
    ihdr = struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, interlace)
    stream = zlib.compress(image_data(grid, depth, colour_type, interlace), level)
    out = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr, bad_crc)
    for kind, data in before:
        out += chunk(kind, data, bad_crc)
    step = max(1, -(-len(stream) // idat_parts))
    for start in range(0, len(stream), step):
        out += chunk(b"IDAT", stream[start:start + step], bad_crc)
    for kind, data in after:
        out += chunk(kind, data, bad_crc)
    return out + chunk(b"IEND", b"", bad_crc)


def grid_of(width, height, pixel):
    return [[pixel(x, y) for x in range(width)] for y in range(height)]


def palette(count, rng):
    return bytes(rng.randrange(256) for _ in range(3 * count))


def fixtures():
    rng = random.Random(7)
    cases = {}
    # Every colour type and depth, with noise over the whole range, plain and interlaced.
    for colour_type, depths in ((0, (1, 2, 4, 8, 16)), (2, (8, 16)), (3, (1, 2, 4, 8)), (4, (8, 16)), (6, (8, 16))):
        for depth in depths:
            for interlace in (0, 1):
                top = (1 << depth) - 1
                grid = grid_of(13, 11, lambda x, y: tuple(rng.randint(0, top) for _ in range(CHANNELS[colour_type])))
                before = [(b"PLTE", palette(1 << depth, rng))] if colour_type == 3 else []
                name = f"type{colour_type}_depth{depth}_{'adam7' if interlace else 'plain'}"
                cases[name] = png(grid, depth, colour_type, interlace, before)
    # 16-bit samples whose bytes are equal: 8 bits hold them.
    cases["rgb16_equal_bytes"] = png(grid_of(40, 30, lambda x, y: tuple(257 * rng.randrange(256) for _ in range(3))), 16, 2)
    # True 16-bit samples, with an sBIT chunk.
    cases["rgba16_true"] = png(grid_of(20, 20, lambda x, y: tuple(rng.randrange(65536) for _ in range(4))), 16, 6,
                               before=[(b"sBIT", bytes([16, 16, 16, 16]))])
    # A palette of 200 entries of which a few are used, two of them equal; bKGD names an unused one.
    plte = bytearray(palette(200, rng))
    plte[21:24] = plte[9:12]
    trns = bytes([255, 0, 128, 255, 7] + [255] * 195)
    cases["palette_unused_entries"] = png(grid_of(30, 20, lambda x, y: ((0, 3, 7, 2, 4)[(x * y + x) % 5],)), 8, 3,
                                          before=[(b"PLTE", bytes(plte)), (b"tRNS", trns), (b"bKGD", bytes([150])),
                                                  (b"hIST", bytes(400))])
    cases["grey_1bit"] = png(grid_of(70, 9, lambda x, y: ((x ^ y) & 1,)), 1, 0)
    cases["grey8_black_white"] = png(grid_of(33, 17, lambda x, y: (255 * ((x + y) % 3 == 0),)), 8, 0)
    cases["rgb_grey_values"] = png(grid_of(24, 24, lambda x, y: (85 * ((x * y) % 4),) * 3), 8, 2, interlace=1)
    cases["grey_alpha_opaque"] = png(grid_of(31, 7, lambda x, y: (rng.randrange(256), 255)), 8, 4,
                                     before=[(b"sBIT", bytes([8, 8]))])
    cases["adam7_tiny_1x1"] = png([[(200, 10, 30)]], 8, 2, interlace=1)
    cases["adam7_3x5_palette"] = png(grid_of(3, 5, lambda x, y: ((x + y) % 4,)), 2, 3, interlace=1,
                                     before=[(b"PLTE", palette(4, rng))])
    # Colours under alpha 0 must survive, also when the image becomes a palette.
    cases["colours_under_alpha0"] = png(
        grid_of(96, 96, lambda x, y: (x * 8 % 256, 0, y % 3 * 50, 0) if (x + y) % 4 else (10, 20, 30, 255)), 8, 6)
    many = grid_of(48, 48, lambda x, y: (rng.randrange(256), rng.randrange(256), x, 0 if x < 10 else 255))
    cases["colours_under_alpha0_many"] = png(many, 8, 6)
    text = b"Lorem ipsum dolor sit amet, " * 40
    profile = bytes(range(256)) * 8
    before = [(b"gAMA", struct.pack(">I", 45455)), (b"iCCP", b"fake profile\0\0" + zlib.compress(profile, 1)),
              (b"tEXt", b"Title\0Fixture"), (b"zTXt", b"Comment\0\0" + zlib.compress(text, 1)),
              (b"prIv", b"private bytes \x00\x01\x02"), (b"pHYs", struct.pack(">IIB", 2835, 2835, 1))]
    after = [(b"iTXt", b"Description\0\1\0en\0Beschreibung\0" + zlib.compress("grüße ".encode() * 50, 1)),
             (b"iTXt", b"Author\0\0\0\0\0plain"), (b"tEXt", b"After\0the image")]
    cases["text_and_private_chunks"] = png(grid_of(50, 40, lambda x, y: (x * 5, y * 6, (x * y) % 256)), 8, 2,
                                           before=before, after=after, idat_parts=3)
    # bKGD with tRNS, in each colour form that carries them.
    cases["rgb_trns_bkgd_to_palette"] = png(grid_of(20, 20, lambda x, y: ((0, 0, 0), (255, 0, 0), (0, 90, 0))[(x + y) % 3]),
                                            8, 2, before=[(b"tRNS", struct.pack(">HHH", 255, 0, 0)),
                                                          (b"bKGD", struct.pack(">HHH", 1, 2, 3)),
                                                          # allowed after bKGD here, but must precede a PLTE
                                                          (b"gAMA", struct.pack(">I", 45455)),
                                                          (b"sBIT", bytes([8, 8, 8]))])
    cases["grey16_trns_bkgd"] = png(grid_of(20, 20, lambda x, y: (0xFFFF * ((x + y) % 2),)), 16, 0,
                                    before=[(b"tRNS", struct.pack(">H", 0xFFFF)), (b"bKGD", struct.pack(">H", 0))])
    cases["bad_crc"] = png(grid_of(16, 16, lambda x, y: (x * 16, y * 16, 0)), 8, 2, bad_crc=True,
                           before=[(b"tEXt", b"Note\0wrong checksums")])
    cases["gradient_256"] = png(grid_of(256, 128, lambda x, y: (x, y, (x + y) // 2)), 8, 2, level=1)
    return cases


def main():
    folder = Path(sys.argv[1])
    folder.mkdir(parents=True, exist_ok=True)
    for name, data in fixtures().items():
        (folder / f"{name}.png").write_bytes(data)


if __name__ == "__main__":
    main()
