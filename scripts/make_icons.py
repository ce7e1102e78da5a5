#!/usr/bin/env python3
"""Writes the cross-promotion icons to assets/resources/CrossPromotion/Icons/ as PNG files.

Each icon is a small picture of its game (a car under a parking sign, a taxi under the moon,
a lorry, a tow truck, a delivery van) drawn here from rectangles, circles and polygons with
4 x 4 supersampling, so nothing is downloaded and the same script always writes the same bytes.
Python's standard library only.

    scripts/make_icons.py            write the icons
    scripts/make_icons.py --check    exit 1 when a shipped icon differs from what would be written
"""
import argparse
import os
import sys

import png_pictures

SIZE = 128
SUB = 4  # samples per pixel along each axis
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "assets", "resources", "CrossPromotion", "Icons")


# --- shapes: each is (test(x, y) -> bool, colour), in a 0..1 square with y down.
def rect(x0, y0, x1, y1, colour, radius=0.0):
    def inside(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return False
        if radius <= 0:
            return True
        cx = min(max(x, x0 + radius), x1 - radius)
        cy = min(max(y, y0 + radius), y1 - radius)
        return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius
    return inside, colour


def circle(cx, cy, r, colour):
    return (lambda x, y: (x - cx) ** 2 + (y - cy) ** 2 <= r * r), colour


def polygon(points, colour):
    """Even-odd fill of a closed outline."""
    def inside(x, y):
        hit = False
        for (ax, ay), (bx, by) in zip(points, points[1:] + points[:1]):
            if (ay > y) != (by > y) and x < ax + (y - ay) * (bx - ax) / (by - ay):
                hit = not hit
        return hit
    return inside, colour


def ring(cx, cy, r_out, r_in, colour):
    return (lambda x, y: r_in * r_in <= (x - cx) ** 2 + (y - cy) ** 2 <= r_out * r_out), colour


def wheel(cx, cy, r):
    return [circle(cx, cy, r, (30, 30, 34)), circle(cx, cy, r * 0.45, (185, 188, 195))]


def background(top, bottom):
    """A vertical gradient filling the square."""
    def colour_at(y):
        return tuple(round(t + (b - t) * y) for t, b in zip(top, bottom))
    return colour_at


# --- the pictures
def valet():
    shapes = [rect(0.0, 0.78, 1.0, 1.0, (70, 74, 82))]
    shapes += [rect(0.06 + k * 0.22, 0.88, 0.18 + k * 0.22, 0.9, (235, 235, 235)) for k in range(5)]
    # The parking sign: a post and a blue board with a white P.
    shapes += [rect(0.74, 0.2, 0.77, 0.8, (200, 200, 205)),
                rect(0.62, 0.08, 0.9, 0.36, (255, 255, 255), 0.04),
                rect(0.64, 0.1, 0.88, 0.34, (30, 90, 200), 0.03),
                rect(0.7, 0.14, 0.735, 0.3, (255, 255, 255)),
                ring(0.745, 0.18, 0.055, 0.025, (255, 255, 255))]
    shapes += [rect(0.7, 0.14, 0.745, 0.155, (255, 255, 255)), rect(0.7, 0.205, 0.745, 0.22, (255, 255, 255))]
    shapes += car(0.06, 0.5, 0.66, (225, 50, 50))
    return background((120, 190, 240), (200, 230, 250)), shapes


def car(x0, y_top, x1, paint):
    """A hatchback seen from the side, its roof at y_top, wheels on y 0.78."""
    w = x1 - x0
    body = rect(x0, y_top + 0.1, x1, y_top + 0.24, paint, 0.04)
    roof = polygon([(x0 + w * 0.18, y_top + 0.11), (x0 + w * 0.3, y_top), (x0 + w * 0.72, y_top),
                    (x0 + w * 0.86, y_top + 0.11)], paint)
    windows = [polygon([(x0 + w * 0.26, y_top + 0.1), (x0 + w * 0.33, y_top + 0.025), (x0 + w * 0.49, y_top + 0.025),
                        (x0 + w * 0.49, y_top + 0.1)], (190, 225, 245)),
               polygon([(x0 + w * 0.53, y_top + 0.1), (x0 + w * 0.53, y_top + 0.025), (x0 + w * 0.7, y_top + 0.025),
                        (x0 + w * 0.79, y_top + 0.1)], (190, 225, 245))]
    lamps = [rect(x1 - 0.03, y_top + 0.13, x1, y_top + 0.17, (255, 240, 160)),
             rect(x0, y_top + 0.13, x0 + 0.025, y_top + 0.17, (200, 30, 30))]
    wheels = wheel(x0 + w * 0.22, y_top + 0.25, 0.07) + wheel(x0 + w * 0.78, y_top + 0.25, 0.07)
    return [roof, body] + windows + lamps + wheels


def night_taxi():
    shapes = [circle(0.78, 0.2, 0.1, (245, 240, 200)), circle(0.74, 0.17, 0.09, (28, 34, 70))]
    shapes += [circle(x, y, 0.008, (240, 240, 255)) for x, y in [(0.15, 0.12), (0.3, 0.22), (0.45, 0.1), (0.58, 0.3)]]
    shapes += [rect(0.0, 0.34, 0.16, 0.78, (40, 46, 80)), rect(0.84, 0.42, 1.0, 0.78, (40, 46, 80))]
    shapes += [rect(0.03 + (k % 2) * 0.06, 0.4 + (k // 2) * 0.1, 0.07 + (k % 2) * 0.06, 0.45 + (k // 2) * 0.1,
                    (250, 210, 90)) for k in range(6)]
    shapes += [rect(0.0, 0.78, 1.0, 1.0, (45, 45, 52)), rect(0.1, 0.88, 0.3, 0.9, (250, 210, 90)),
               rect(0.5, 0.88, 0.7, 0.9, (250, 210, 90))]
    # The taxi, with its roof sign and a beam ahead.
    shapes += [polygon([(0.86, 0.66), (1.0, 0.6), (1.0, 0.76), (0.86, 0.72)], (120, 115, 80))]
    shapes += car(0.18, 0.5, 0.86, (250, 200, 30))
    shapes += [rect(0.44, 0.43, 0.6, 0.5, (250, 250, 240), 0.015), rect(0.47, 0.455, 0.57, 0.475, (40, 40, 40))]
    return background((20, 24, 55), (50, 60, 110)), shapes


def truck_yard():
    shapes = [rect(0.0, 0.8, 1.0, 1.0, (110, 100, 90))]
    shapes += [polygon([(x, 0.8), (x + 0.08, 0.8), (x + 0.14, 1.0), (x + 0.06, 1.0)], (250, 210, 40))
               for x in (0.0, 0.25, 0.5, 0.75)]
    # Trailer, cab and window.
    shapes += [rect(0.05, 0.3, 0.64, 0.7, (240, 240, 240), 0.02), rect(0.08, 0.34, 0.61, 0.4, (235, 120, 30)),
               rect(0.64, 0.62, 0.7, 0.68, (60, 60, 60)),
               polygon([(0.7, 0.7), (0.7, 0.42), (0.86, 0.42), (0.95, 0.56), (0.95, 0.7)], (30, 110, 200)),
               polygon([(0.74, 0.47), (0.85, 0.47), (0.91, 0.56), (0.74, 0.56)], (190, 225, 245)),
               rect(0.92, 0.62, 0.96, 0.66, (255, 240, 160))]
    shapes += wheel(0.17, 0.72, 0.07) + wheel(0.34, 0.72, 0.07) + wheel(0.82, 0.72, 0.07)
    return background((250, 170, 70), (255, 220, 150)), shapes


def tow():
    shapes = [rect(0.0, 0.8, 1.0, 1.0, (55, 50, 70))]
    # The boom and hook, then the truck.
    shapes += [polygon([(0.3, 0.5), (0.36, 0.5), (0.16, 0.3), (0.11, 0.33)], (200, 200, 205)),
               rect(0.12, 0.32, 0.135, 0.5, (120, 120, 125)),
               ring(0.1, 0.53, 0.04, 0.02, (200, 200, 205)), rect(0.1, 0.49, 0.2, 0.53, (55, 50, 70))]
    shapes += [rect(0.2, 0.52, 0.6, 0.7, (240, 70, 60), 0.02),
               polygon([(0.6, 0.7), (0.6, 0.4), (0.78, 0.4), (0.9, 0.55), (0.9, 0.7)], (240, 70, 60)),
               polygon([(0.64, 0.45), (0.76, 0.45), (0.84, 0.55), (0.64, 0.55)], (190, 225, 245)),
               rect(0.66, 0.34, 0.76, 0.38, (255, 170, 0), 0.015)]
    shapes += wheel(0.33, 0.72, 0.08) + wheel(0.76, 0.72, 0.08)
    return background((70, 40, 110), (150, 90, 170)), shapes


def delivery():
    shapes = [rect(0.0, 0.8, 1.0, 1.0, (80, 80, 88))]
    shapes += [rect(0.08, 0.3, 0.68, 0.7, (250, 250, 250), 0.03),
               polygon([(0.68, 0.7), (0.68, 0.38), (0.8, 0.38), (0.94, 0.56), (0.94, 0.7)], (250, 250, 250)),
               polygon([(0.71, 0.43), (0.79, 0.43), (0.89, 0.56), (0.71, 0.56)], (190, 225, 245)),
               rect(0.08, 0.58, 0.94, 0.62, (40, 160, 90))]
    # A parcel on the side: box and tape.
    shapes += [rect(0.28, 0.36, 0.48, 0.54, (200, 150, 90)), rect(0.37, 0.36, 0.39, 0.54, (150, 105, 60)),
               rect(0.28, 0.44, 0.48, 0.46, (150, 105, 60))]
    shapes += wheel(0.24, 0.72, 0.075) + wheel(0.78, 0.72, 0.075)
    return background((60, 170, 110), (170, 230, 190)), shapes


ICONS = {
    "CurbsideStudio/com.curbside.valet.png": valet,
    "CurbsideStudio/com.curbside.nighttaxi.png": night_taxi,
    "CurbsideStudio/com.curbside.truckyard.png": truck_yard,
    "NightShiftGames/com.nightshift.tow.png": tow,
    "NightShiftGames/com.nightshift.delivery.png": delivery,
}


def render(picture):
    colour_at, shapes = picture()
    rows = []
    for py in range(SIZE):
        row = bytearray()
        for px in range(SIZE):
            total = [0, 0, 0]
            for sy in range(SUB):
                y = (py + (sy + 0.5) / SUB) / SIZE
                base = colour_at(y)
                for sx in range(SUB):
                    x = (px + (sx + 0.5) / SUB) / SIZE
                    colour = base
                    for inside, fill in shapes:
                        if inside(x, y):
                            colour = fill
                    for k in range(3):
                        total[k] += colour[k]
            row += bytes(round(t / (SUB * SUB)) for t in total)
        rows.append(bytes(row))
    return rows


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--check", action="store_true", help="compare the shipped icons instead of writing them")
    args = parser.parse_args()
    def encode(picture):
        return png_pictures.png(render(picture), SIZE, png_pictures.RGB)
    return png_pictures.write_or_check("make_icons", ICONS, encode, OUT, args.check)


if __name__ == "__main__":
    sys.exit(main())
