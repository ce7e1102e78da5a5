"""What the picture scripts share: a PNG writer and the write-or-check loop over their pictures.

Standard library only, so anyone can remake the shipped pictures.
"""
import os
import struct
import sys
import zlib

RGB = 2   # PNG colour types
RGBA = 6


def png(rows, size, colour_type):
    """An 8-bit PNG of `size` x `size` pixels from its rows of packed pixels."""
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)
    raw = b"".join(b"\x00" + row for row in rows)
    header = struct.pack(">IIBBBBB", size, size, 8, colour_type, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b"")


def write_or_check(script, pictures, encode, out, check):
    """Writes each picture's bytes under `out` (its name may hold a folder), or with `check`
    compares them with the shipped files and lists those that differ; the exit status."""
    differ = []
    for name, picture in pictures.items():
        data = encode(picture)
        path = os.path.join(out, name)
        if check:
            try:
                with open(path, "rb") as f:
                    if f.read() != data:
                        differ.append(name)
            except OSError:
                differ.append(name)
        else:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "wb") as f:
                f.write(data)
    for name in differ:
        print(f"{script}: {name} differs from what the script writes; run scripts/{script}.py", file=sys.stderr)
    return 1 if differ else 0
