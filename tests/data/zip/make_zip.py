#!/usr/bin/env python3
"""Writes a ZIP archive for the archive tests from a JSON description on standard input.

{"force_zip64": false, "comment": "archive comment (each character one byte)",
 "entries": [{"name": "a.txt", "text": "..." | "data_file": "path",
              "method": "stored" | "deflate" | "bzip2" | "lzma" | "zstd",
              "patch": {"method": 6, "crc": 0, "size": 3, "flags_or": 1, "local_signature": 0}}]}

Python's zipfile writes the records; "zstd" entries are compressed by the zstd tool and
stored, then their headers are patched to method 93. "patch" rewrites header fields of
both the local and the central record afterwards, to make damaged archives.
"""
import json
import struct
import subprocess
import sys
import zipfile
import zlib

METHODS = {"stored": zipfile.ZIP_STORED, "deflate": zipfile.ZIP_DEFLATED,
           "bzip2": zipfile.ZIP_BZIP2, "lzma": zipfile.ZIP_LZMA}


def entry_bytes(entry):
    if "data_file" in entry:
        with open(entry["data_file"], "rb") as f:
            return f.read()
    return entry.get("text", "").encode("utf-8")


def central_records(blob):
    end = blob.rfind(b"PK\x05\x06")
    count, size, offset = struct.unpack_from("<HII", blob, end + 10)
    if offset == 0xFFFFFFFF:
        locator = blob.rfind(b"PK\x06\x07")
        record = struct.unpack_from("<Q", blob, locator + 8)[0]
        count, size, offset = struct.unpack_from("<QQQ", blob, record + 32)
    at = offset
    for _ in range(count):
        name_len, extra_len, comment_len = struct.unpack_from("<HHH", blob, at + 28)
        local = struct.unpack_from("<I", blob, at + 42)[0]
        yield at, local
        at += 46 + name_len + extra_len + comment_len


def apply_patch(blob, central, local, patch):
    for base, shift in ((central, 2), (local, 0)):
        # Central records carry "version made by" first, so their fields sit 2 bytes later.
        if "flags_or" in patch:
            flags = struct.unpack_from("<H", blob, base + 6 + shift)[0]
            struct.pack_into("<H", blob, base + 6 + shift, flags | patch["flags_or"])
        if "method" in patch:
            struct.pack_into("<H", blob, base + 8 + shift, patch["method"])
        if "crc" in patch:
            struct.pack_into("<I", blob, base + 14 + shift, patch["crc"])
        if "size" in patch:
            struct.pack_into("<I", blob, base + 22 + shift, patch["size"])
    if "local_signature" in patch:
        struct.pack_into("<I", blob, local, patch["local_signature"])


def main():
    out_path = sys.argv[1]
    spec = json.load(sys.stdin)
    patches = []
    with zipfile.ZipFile(out_path, "w") as archive:
        for entry in spec["entries"]:
            data = entry_bytes(entry)
            method = entry.get("method", "stored")
            patch = dict(entry.get("patch", {}))
            if method == "zstd":
                packed = subprocess.run(["zstd", "-q", "-c", "-3"], input=data, check=True,
                                        stdout=subprocess.PIPE).stdout
                patch = {"method": 93, "crc": zlib.crc32(data), "size": len(data), **patch}
                data, method = packed, "stored"
            info = zipfile.ZipInfo(entry["name"], date_time=(2024, 1, 2, 3, 4, 6))
            info.compress_type = METHODS[method]
            if entry["name"].endswith("/"):
                info.external_attr = 0o40755 << 16 | 0x10
            with archive.open(info, "w", force_zip64=spec.get("force_zip64", False)) as f:
                f.write(data)
            patches.append(patch)
        archive.comment = spec.get("comment", "").encode("latin-1")
    if any(patches):
        with open(out_path, "rb") as f:
            blob = bytearray(f.read())
        for (central, local), patch in zip(central_records(blob), patches):
            apply_patch(blob, central, local, patch)
        with open(out_path, "wb") as f:
            f.write(blob)


if __name__ == "__main__":
    import warnings
    warnings.simplefilter("ignore")  # duplicate names are wanted here
    main()
