#!/usr/bin/env python3
"""Writes the game's small pictures to assets/sprites/NAME.png (RGBA, 64 x 64).

They are white glyphs on a clear ground, so the image that shows one tints it: the minimap's
pick-up and drop-off markers take their item's colour, the win panel's spinner needle its own,
the failure panel's crash sign and the store's item pictures stay white. Drawn here from circles and polygons with 4 x 4 supersampling, so nothing is downloaded
and the same script always writes the same bytes. Python's standard library only.

    scripts/make_sprites.py            write the pictures
    scripts/make_sprites.py --check    exit 1 when a shipped picture differs from what would be written
"""
import argparse
import math
import os
import sys

import png_pictures

SIZE = 64
SUB = 4  # samples per pixel along each axis
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "sprites")


# --- shapes: tests inside a 0..1 square with y down
def circle(cx, cy, r):
    return lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def ring(cx, cy, r_out, r_in):
    return lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out


def polygon(points):
    def inside(x, y):
        hit = False
        for (x0, y0), (x1, y1) in zip(points, points[1:] + points[:1]):
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit
    return inside


def star(cx, cy, r_out, r_in, points):
    corners = []
    for i in range(points * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.pi * i / points - math.pi / 2
        corners.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return polygon(corners)


# --- the pictures: a list of shapes, all white
def pickup_zone():
    """A rider waiting inside a ring."""
    return [ring(0.5, 0.5, 0.48, 0.40), circle(0.5, 0.32, 0.11),
            polygon([(0.32, 0.76), (0.36, 0.50), (0.64, 0.50), (0.68, 0.76)])]


def dropoff_zone():
    """An arrow down onto a bar, inside a ring."""
    return [ring(0.5, 0.5, 0.48, 0.40),
            polygon([(0.42, 0.22), (0.58, 0.22), (0.58, 0.48), (0.70, 0.48), (0.5, 0.68), (0.30, 0.48), (0.42, 0.48)]),
            polygon([(0.28, 0.72), (0.72, 0.72), (0.72, 0.80), (0.28, 0.80)])]


def crash():
    """A burst."""
    return [star(0.5, 0.5, 0.48, 0.24, 8)]


def nitro():
    """A lightning bolt."""
    return [polygon([(0.58, 0.06), (0.22, 0.56), (0.46, 0.56), (0.38, 0.94), (0.78, 0.40), (0.54, 0.40)])]


def paint():
    """A drop of paint."""
    return [circle(0.5, 0.62, 0.26), polygon([(0.5, 0.08), (0.27, 0.52), (0.73, 0.52)])]


def horn():
    """A horn's bell, facing right."""
    return [polygon([(0.10, 0.40), (0.40, 0.40), (0.84, 0.14), (0.84, 0.86), (0.40, 0.60), (0.10, 0.60)])]


def box(x0, y0, x1, y1):
    return polygon([(x0, y0), (x1, y0), (x1, y1), (x0, y1)])


def cash():
    """A banknote: a frame with a coin in its middle."""
    return [box(0.06, 0.24, 0.94, 0.31), box(0.06, 0.69, 0.94, 0.76), box(0.06, 0.24, 0.13, 0.76),
            box(0.87, 0.24, 0.94, 0.76), circle(0.5, 0.5, 0.14)]


def spinner_needle():
    """A needle from the centre (its pivot, a hub) up to near the top edge: the picture turns
    about its centre, so the tip points where the needle's detector reads."""
    return [polygon([(0.5, 0.06), (0.56, 0.5), (0.5, 0.58), (0.44, 0.5)]), circle(0.5, 0.5, 0.08)]


PICTURES = {
    "icon_pickupzone.png": pickup_zone,
    "icon_dropoffzone.png": dropoff_zone,
    "icon_crash.png": crash,
    "store_nitro.png": nitro,
    "store_paint.png": paint,
    "store_horn.png": horn,
    "store_cash.png": cash,
    "spinner_needle.png": spinner_needle,
}


def render(picture):
    shapes = picture()
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            hits = 0
            for sy in range(SUB):
                y = (py + (sy + 0.5) / SUB) / SIZE
                for sx in range(SUB):
                    x = (px + (sx + 0.5) / SUB) / SIZE
                    hits += any(inside(x, y) for inside in shapes)
            row += bytes((255, 255, 255, round(255 * hits / (SUB * SUB))))
        rows.append(bytes(row))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare the shipped pictures instead of writing them")
    args = parser.parse_args()
    def encode(picture):
        return png_pictures.png(render(picture), SIZE, png_pictures.RGBA)
    return png_pictures.write_or_check("make_sprites", PICTURES, encode, OUT, args.check)


if __name__ == "__main__":
    sys.exit(main())
