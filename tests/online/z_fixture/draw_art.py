#!/usr/bin/env python3
# Draws the flat pictures of the test promotion content under z/ (run from anywhere; the PNGs
# are committed beside the ini files that name them).
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, width, height, pixel):
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")
    path = os.path.join(HERE, name)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as out:
        out.write(data)


def panel(fill, border):
    def pixel(x, y, w, h):
        edge = x < 4 or y < 4 or x >= w - 4 or y >= h - 4
        return border if edge else fill
    return pixel


def sized(width, height, shape):
    return width, height, lambda x, y: shape(x, y, width, height)


def cross(colour, back):
    def pixel(x, y, w, h):
        on = abs(x - y) < 3 or abs(x + y - (w - 1)) < 3
        return colour if on else back
    return pixel


def tick(colour, back):
    def pixel(x, y, w, h):
        # Two strokes: down to the bottom third, then up to the top right.
        low = abs((y - h * 0.55) - (x - w * 0.2)) < 3 and x < w * 0.45
        high = abs((y - h * 0.8) + (x - w * 0.45) * 1.3) < 3 and x >= w * 0.4
        return colour if low or high else back
    return pixel


CLEAR = (0, 0, 0, 0)
STATES = {"normal": (250, 250, 250, 255), "hover": (255, 220, 120, 255), "pressed": (200, 160, 60, 255),
          "disabled": (140, 140, 140, 255)}

PICTURES = {
    "z/ad_ui/panel_normal.png": sized(320, 220, panel((255, 246, 228, 255), (196, 92, 52, 255))),
    "z/ad_ui/panel_fullscreen.png": sized(640, 480, panel((255, 246, 228, 255), (52, 110, 196, 255))),
    "z/ad_ui/fade.png": sized(8, 8, lambda x, y, w, h: (0, 0, 0, 160)),
    "z/ad_ui/sample_ad.png": sized(96, 64, panel((120, 190, 90, 255), (60, 120, 40, 255))),
    "z/rate/panel.png": sized(360, 200, panel((240, 240, 255, 255), (90, 90, 170, 255))),
}
for state, colour in STATES.items():
    PICTURES["z/ad_ui/close_%s.png" % state] = sized(24, 24, cross((170, 40, 40, 255), colour))
    PICTURES["z/rate/ok_%s.png" % state] = sized(64, 32, tick((40, 140, 40, 255), colour))
    PICTURES["z/rate/close_%s.png" % state] = sized(64, 32, cross((170, 40, 40, 255), colour))

for name, (width, height, pixel) in sorted(PICTURES.items()):
    write_png(name, width, height, pixel)
