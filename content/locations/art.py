#!/usr/bin/env python3
"""The restaurant's look as SVG. Usage: art.py <folder>; writes world_1/background.svg,
world_1/bar.svg and closed.svg.

The floor is drawn in location units (cells of 41, 50 x 37 of them): the location is shown at half
scale, so the background and the bar are rendered at half size and drawn at scale 2 (one texel a
screen pixel). The floor's tiles are two cells a side and start at the first walkable cell of the
shipped levels (10, 8); the stations stand against the back wall on row 8, the waiting line by
the door at the front left, the drive-through's window at the back right."""
import os
import sys

CELL = 41
FLOOR_LEFT, FLOOR_TOP = 10 * CELL, 8 * CELL       # 410, 328
FLOOR_RIGHT, FLOOR_BOTTOM = 46 * CELL, 30 * CELL  # 1886, 1230
WIDTH, HEIGHT = 2048, 1536

WALL, WALL_STRIPE, WAINSCOT, WAINSCOT_DARK = "#c9744e", "#bb6843", "#8a5530", "#5e3b1c"
TILE_LIGHT, TILE_DARK = "#efe3c8", "#dcc9a3"
GRASS, GRASS_DARK, PAVEMENT, ROAD = "#86b35c", "#6f9a48", "#cfc8ba", "#5b5f66"
GLASS, FRAME, CREAM = "#bfe0ee", "#f3ede0", "#f6ead2"


def svg(width, height, body, view=None):
    box = f' viewBox="0 0 {view[0]} {view[1]}"' if view else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}"{box}>\n'
            f"{body}\n</svg>\n")


def rect(x, y, w, h, fill, extra=""):
    return f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}"{extra}/>'


def background():
    parts = [rect(0, 0, WIDTH, HEIGHT, GRASS)]
    # Bushes on the lawn around the building.
    for cx, cy in ((120, 380), (210, 1000), (90, 1420), (1990, 520), (1995, 1100), (1500, 1480), (800, 1470)):
        parts.append(f'  <circle cx="{cx}" cy="{cy}" r="46" fill="{GRASS_DARK}"/>')
        parts.append(f'  <circle cx="{cx + 34}" cy="{cy + 12}" r="34" fill="{GRASS_DARK}"/>')
    # The pavement in front and the path up to the door.
    parts.append(rect(0, 1330, WIDTH, 90, PAVEMENT))
    parts.append(rect(420, 1270, 110, 70, PAVEMENT))

    # Walls: the building's outline, then the back wall above the floor.
    parts.append(rect(FLOOR_LEFT - 70, 40, FLOOR_RIGHT - FLOOR_LEFT + 140, FLOOR_BOTTOM + 60 - 40, WAINSCOT_DARK))
    parts.append(rect(FLOOR_LEFT - 50, 60, FLOOR_RIGHT - FLOOR_LEFT + 100, FLOOR_TOP - 60, WALL))
    for x in range(FLOOR_LEFT - 50, FLOOR_RIGHT + 50, 48):
        parts.append(rect(x, 60, 18, FLOOR_TOP - 150, WALL_STRIPE))
    parts.append(rect(FLOOR_LEFT - 50, FLOOR_TOP - 90, FLOOR_RIGHT - FLOOR_LEFT + 100, 80, WAINSCOT))
    parts.append(rect(FLOOR_LEFT - 50, FLOOR_TOP - 94, FLOOR_RIGHT - FLOOR_LEFT + 100, 8, WAINSCOT_DARK))
    # The big window behind the drive-through: sky, and the road the cars come along.
    parts.append(rect(1266, 96, 588, 188, GLASS))
    parts.append(rect(1266, 180, 588, 104, ROAD))
    for x in range(1280, 1840, 120):
        parts.append(rect(x, 226, 56, 6, "#e8e2c8"))
    parts.append(f'  <rect x="1266" y="96" width="588" height="188" fill="none" stroke="{FRAME}" stroke-width="14"/>')
    for x in (1462, 1658):
        parts.append(rect(x - 6, 96, 12, 188, FRAME))
    # Two framed pictures on the back wall, above the back bar.
    for x, tint in ((560, "#f2c14e"), (830, "#7cb7d8")):
        parts.append(rect(x, 64, 130, 80, WAINSCOT_DARK))
        parts.append(rect(x + 10, 74, 110, 60, tint))
        parts.append(f'  <circle cx="{x + 65}" cy="104" r="18" fill="{CREAM}" fill-opacity="0.8"/>')

    # The floor: tiles of two cells.
    tile = 2 * CELL
    parts.append(rect(FLOOR_LEFT, FLOOR_TOP, FLOOR_RIGHT - FLOOR_LEFT, FLOOR_BOTTOM - FLOOR_TOP, TILE_LIGHT))
    for row, y in enumerate(range(FLOOR_TOP, FLOOR_BOTTOM, tile)):
        for column, x in enumerate(range(FLOOR_LEFT, FLOOR_RIGHT, tile)):
            if (row + column) % 2:
                parts.append(rect(x, y, min(tile, FLOOR_RIGHT - x), min(tile, FLOOR_BOTTOM - y), TILE_DARK))
    # The skirting along the back wall and a shadow under it.
    parts.append(rect(FLOOR_LEFT, FLOOR_TOP - 10, FLOOR_RIGHT - FLOOR_LEFT, 10, WAINSCOT_DARK))
    parts.append(rect(FLOOR_LEFT, FLOOR_TOP, FLOOR_RIGHT - FLOOR_LEFT, 12, "#000000", ' fill-opacity="0.12"'))
    # The front wall with the door at the head of the waiting line, and its mat.
    parts.append(rect(FLOOR_LEFT - 70, FLOOR_BOTTOM, FLOOR_RIGHT - FLOOR_LEFT + 140, 40, WAINSCOT))
    parts.append(rect(420, FLOOR_BOTTOM, 110, 40, TILE_LIGHT))
    parts.append(rect(430, FLOOR_BOTTOM - 30, 90, 60, "#a4443a"))
    parts.append(rect(440, FLOOR_BOTTOM - 22, 70, 44, "#c0574a"))
    return svg(WIDTH // 2, HEIGHT // 2, "\n".join(parts), (WIDTH, HEIGHT))


# The back bar: shelves of bottles and cups on the back wall, behind the drink and snack stations,
# the podium and the order desk. Location units; 520 x 170.
BAR_WIDTH, BAR_HEIGHT = 520, 170


def bar():
    parts = [rect(0, 20, BAR_WIDTH, BAR_HEIGHT - 20, WAINSCOT_DARK)]
    parts.append(rect(8, 28, BAR_WIDTH - 16, BAR_HEIGHT - 36, "#7a4a26"))
    colours = ("#3f8f5a", "#b8443a", "#e0b040", "#4a6fb0", "#8a5aa8")
    for shelf, y in enumerate((70, 130)):
        parts.append(rect(0, y, BAR_WIDTH, 10, WAINSCOT))
        for i, x in enumerate(range(24 + shelf * 18, BAR_WIDTH - 30, 44)):
            colour = colours[(i + shelf * 2) % len(colours)]
            if (i + shelf) % 3 == 2:
                parts.append(rect(x, y - 22, 22, 22, CREAM, ' rx="4"'))
            else:
                parts.append(rect(x + 4, y - 34, 14, 34, colour, ' rx="3"'))
                parts.append(rect(x + 8, y - 46, 6, 14, colour))
    # The cornice on top.
    parts.append(rect(0, 0, BAR_WIDTH, 24, WAINSCOT, ' rx="4"'))
    parts.append(rect(0, BAR_HEIGHT - 14, BAR_WIDTH, 14, WAINSCOT))
    return svg(BAR_WIDTH // 2, BAR_HEIGHT // 2, "\n".join(parts), (BAR_WIDTH, BAR_HEIGHT))


# The closed sign: a board hung from a nail, in screen pixels; its text is drawn over it.
SIGN_WIDTH, SIGN_HEIGHT = 420, 240


def closed():
    parts = [
        f'  <path d="M 90 110 L {SIGN_WIDTH // 2} 14 L {SIGN_WIDTH - 90} 110" fill="none" '
        f'stroke="{WAINSCOT_DARK}" stroke-width="6"/>',
        f'  <circle cx="{SIGN_WIDTH // 2}" cy="14" r="10" fill="#9aa0a8" stroke="#5c6168" stroke-width="3"/>',
        rect(14, 104, SIGN_WIDTH - 20, SIGN_HEIGHT - 110, "#000000", ' rx="18" fill-opacity="0.3"'),
        rect(6, 96, SIGN_WIDTH - 20, SIGN_HEIGHT - 110, "#9c6b3c", f' rx="18" stroke="{WAINSCOT_DARK}" stroke-width="4"'),
        rect(22, 112, SIGN_WIDTH - 52, SIGN_HEIGHT - 142, CREAM, ' rx="10"'),
    ]
    for x in (60, SIGN_WIDTH - 74):
        parts.append(f'  <circle cx="{x}" cy="110" r="7" fill="{WAINSCOT_DARK}"/>')
    return svg(SIGN_WIDTH, SIGN_HEIGHT, "\n".join(parts))


def main():
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "world_1"), exist_ok=True)
    for name, text in (("world_1/background.svg", background()), ("world_1/bar.svg", bar()),
                       ("closed.svg", closed())):
        with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
