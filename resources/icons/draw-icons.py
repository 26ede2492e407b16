#!/usr/bin/env python3
"""Draws the icons of the outline rows as PNG files beside this script.

Run once after changing a drawing; the PNGs are committed. Only the standard library is used:
shapes are drawn as distances to line segments, supersampled for smooth edges.
"""
import math
import struct
import zlib
from pathlib import Path

HERE = Path(__file__).resolve().parent


def write_png(path, size, pixels):
    """pixels: rows of (r, g, b, a) tuples."""
    raw = b"".join(b"\x00" + bytes(c for px in row for c in px) for row in pixels)

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                     chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def segment_distance(px, py, ax, ay, bx, by):
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
    return math.hypot(px - (ax + t * dx), py - (ay + t * dy))


def stroke(size, points, width, color, samples=4):
    """A polyline with round ends, in coordinates from 0 to 1."""
    half = width / 2
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            covered = 0
            for sy in range(samples):
                for sx in range(samples):
                    u = (x + (sx + 0.5) / samples) / size
                    v = (y + (sy + 0.5) / samples) / size
                    if any(segment_distance(u, v, *points[i], *points[i + 1]) <= half
                           for i in range(len(points) - 1)):
                        covered += 1
            alpha = round(color[3] * covered / (samples * samples))
            row.append((*color[:3], alpha))
        rows.append(row)
    return rows


def main():
    # The page pointer: a grey chevron pointing right, 18 points at twice the density.
    size = 36
    chevron = [(0.38, 0.24), (0.64, 0.5), (0.38, 0.76)]
    write_png(HERE / "page_pointer_grey.png", size,
              stroke(size, chevron, 0.12, (128, 128, 133, 255)))


if __name__ == "__main__":
    main()
