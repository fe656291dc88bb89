#!/usr/bin/env python3
"""The restaurant's look as SVG. Usage: art.py <folder>; writes world_<n>/background.svg and
world_<n>/bar.svg for each world, and closed.svg.

The floor is drawn in location units (cells of 41, 50 x 37 of them): the location is shown at half
scale, so the background and the bar are rendered at half size and drawn at scale 2 (one texel a
screen pixel). The floor's tiles are two cells a side and start at the first walkable cell of the
shipped levels (10, 8); the stations stand against the back wall on row 8, the waiting line by
the door at the front left, the drive-through's window at the back right. Every world keeps
this floor plan, so that any level's walk grid fits it; only colours and wall ornaments differ:
world 1 a diner, world 2 a bistro, world 3 a grand hall."""
import os
import sys

CELL = 41
FLOOR_LEFT, FLOOR_TOP = 10 * CELL, 8 * CELL       # 410, 328
FLOOR_RIGHT, FLOOR_BOTTOM = 46 * CELL, 30 * CELL  # 1886, 1230
WIDTH, HEIGHT = 2048, 1536
# The pavement along the front wall from STREET_TOP, the road from ROAD_TOP to the bottom edge.
STREET_TOP, ROAD_TOP = 1330, 1352

# The colours of each world's room. "floor" is the tiles' pattern: "check" (two-cell squares) or
# "marble" (the same squares, veined); "ornament" is what hangs on the back wall; "bottles" stand
# on the back bar's shelves.
WORLDS = {
    1: {"wall": "#c9744e", "stripe": "#bb6843", "wainscot": "#8a5530", "wainscot_dark": "#5e3b1c",
        "tile_light": "#efe3c8", "tile_dark": "#dcc9a3", "grass": "#86b35c", "grass_dark": "#6f9a48",
        "shelf_back": "#7a4a26", "floor": "check", "ornament": "pictures", "mat": ("#a4443a", "#c0574a"),
        "bottles": ("#3f8f5a", "#b8443a", "#e0b040", "#4a6fb0", "#8a5aa8")},
    2: {"wall": "#2f5d4a", "stripe": "#295240", "wainscot": "#4a2a1c", "wainscot_dark": "#2c1810",
        "tile_light": "#ece6d8", "tile_dark": "#5c5550", "grass": "#6f9a58", "grass_dark": "#587f45",
        "shelf_back": "#3a2116", "floor": "check", "ornament": "boards", "mat": ("#6b1f2e", "#8a2f40"),
        "bottles": ("#2f5b34", "#6b1f2e", "#c9a24a", "#3b4a2a", "#8a2f40")},
    3: {"wall": "#7a1f2e", "stripe": "#6a1926", "wainscot": "#b8922a", "wainscot_dark": "#7d6210",
        "tile_light": "#f4f0e8", "tile_dark": "#e2dccf", "grass": "#7fae62", "grass_dark": "#65924c",
        "shelf_back": "#4d1420", "floor": "marble", "ornament": "chandeliers", "mat": ("#5a1320", "#8c2434"),
        "bottles": ("#e8d27a", "#c9a227", "#9fc7d8", "#7a1f2e", "#f0e6c8")},
}
PAVEMENT, ROAD = "#cfc8ba", "#5b5f66"
GLASS, FRAME, CREAM = "#bfe0ee", "#f3ede0", "#f6ead2"
# The closed sign is the same in every world.
SIGN_WOOD, SIGN_DARK = "#9c6b3c", "#5e3b1c"


def svg(width, height, body, view=None):
    box = f' viewBox="0 0 {view[0]} {view[1]}"' if view else ""
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}"{box}>\n'
            f"{body}\n</svg>\n")


def rect(x, y, w, h, fill, extra=""):
    return f'  <rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}"{extra}/>'


def ornaments(look):
    """What hangs on the back wall left of the drive's window, above the back bar."""
    kind, frame = look["ornament"], look["wainscot_dark"]
    parts = []
    if kind == "pictures":
        # Two framed pictures.
        for x, tint in ((560, "#f2c14e"), (830, "#7cb7d8")):
            parts.append(rect(x, 64, 130, 80, frame))
            parts.append(rect(x + 10, 74, 110, 60, tint))
            parts.append(f'  <circle cx="{x + 65}" cy="104" r="18" fill="{CREAM}" fill-opacity="0.8"/>')
    elif kind == "boards":
        # Two chalk menu boards in wooden frames, and a round clock between them.
        for x in (540, 860):
            parts.append(rect(x, 62, 150, 90, frame, ' rx="4"'))
            parts.append(rect(x + 8, 70, 134, 74, "#24302b"))
            for row, width in enumerate((96, 70, 84, 58)):
                parts.append(rect(x + 20, 82 + row * 15, width, 4, "#e8e4d8", ' fill-opacity="0.75" rx="2"'))
        parts.append(f'  <circle cx="775" cy="100" r="30" fill="{CREAM}" stroke="#b08a3c" stroke-width="6"/>')
        parts.append('  <path d="M 775 100 L 775 80 M 775 100 L 789 106" stroke="#2c1810" stroke-width="4" '
                     'stroke-linecap="round"/>')
    elif kind == "chandeliers":
        # Two chandeliers hung from the ceiling, their candles lit.
        for cx in (625, 895):
            parts.append(rect(cx - 2, 60, 4, 40, frame))
            parts.append(f'  <ellipse cx="{cx}" cy="114" rx="70" ry="16" fill="none" stroke="{look["wainscot"]}" '
                         'stroke-width="6"/>')
            parts.append(f'  <circle cx="{cx}" cy="104" r="10" fill="{look["wainscot"]}"/>')
            for dx in (-60, -30, 0, 30, 60):
                parts.append(rect(cx + dx - 4, 94, 8, 18, CREAM))
                parts.append(f'  <ellipse cx="{cx + dx}" cy="88" rx="4" ry="7" fill="#ffd36b"/>')
                parts.append(f'  <circle cx="{cx + dx}" cy="88" r="14" fill="#fff2b0" fill-opacity="0.35"/>')
    return parts


def pilasters(look):
    """The back wall's upright pattern: thin stripes, or broad gilt pilasters in the grand hall."""
    if look["ornament"] == "chandeliers":
        return [rect(x, 60, 28, FLOOR_TOP - 150, look["wainscot"], ' fill-opacity="0.55"')
                for x in range(FLOOR_LEFT - 30, FLOOR_RIGHT + 50, 144)]
    return [rect(x, 60, 18, FLOOR_TOP - 150, look["stripe"]) for x in range(FLOOR_LEFT - 50, FLOOR_RIGHT + 50, 48)]


def floor(look):
    tile = 2 * CELL
    parts = [rect(FLOOR_LEFT, FLOOR_TOP, FLOOR_RIGHT - FLOOR_LEFT, FLOOR_BOTTOM - FLOOR_TOP, look["tile_light"])]
    for row, y in enumerate(range(FLOOR_TOP, FLOOR_BOTTOM, tile)):
        for column, x in enumerate(range(FLOOR_LEFT, FLOOR_RIGHT, tile)):
            w, h = min(tile, FLOOR_RIGHT - x), min(tile, FLOOR_BOTTOM - y)
            if (row + column) % 2:
                parts.append(rect(x, y, w, h, look["tile_dark"]))
            if look["floor"] == "marble":
                # A grey vein across every slab and its thin joint.
                turn = (row * 7 + column * 3) % 5
                vein = f"M {x} {y + 10 + turn * 12} Q {x + w / 2} {y + h / 2} {x + w} {y + h - 12 - turn * 6}"
                parts.append(f'  <path d="{vein}" fill="none" stroke="#b9b2a4" stroke-opacity="0.45" stroke-width="2"/>')
                parts.append(rect(x, y, w, h, "none", ' stroke="#cfc6b2" stroke-width="1.5"'))
    return parts


def background(look):
    parts = [rect(0, 0, WIDTH, HEIGHT, look["grass"])]
    # Bushes on the lawn around the building.
    for cx, cy in ((120, 380), (210, 1000), (1990, 520), (1995, 1100)):
        parts.append(f'  <circle cx="{cx}" cy="{cy}" r="46" fill="{look["grass_dark"]}"/>')
        parts.append(f'  <circle cx="{cx + 34}" cy="{cy + 12}" r="34" fill="{look["grass_dark"]}"/>')
    # The pavement in front, the path up to the door and the street below them, wide enough for
    # the drive-through's stand lane and the two passing lanes (drive.ini): every car's wheels
    # stay on it.
    parts.append(rect(0, STREET_TOP, WIDTH, HEIGHT - STREET_TOP, PAVEMENT))
    parts.append(rect(0, ROAD_TOP, WIDTH, HEIGHT - ROAD_TOP, ROAD))
    parts.append(rect(420, 1270, 110, 70, PAVEMENT))

    # Walls: the building's outline, then the back wall above the floor.
    wainscot, dark = look["wainscot"], look["wainscot_dark"]
    parts.append(rect(FLOOR_LEFT - 70, 40, FLOOR_RIGHT - FLOOR_LEFT + 140, FLOOR_BOTTOM + 60 - 40, dark))
    parts.append(rect(FLOOR_LEFT - 50, 60, FLOOR_RIGHT - FLOOR_LEFT + 100, FLOOR_TOP - 60, look["wall"]))
    parts += pilasters(look)
    parts.append(rect(FLOOR_LEFT - 50, FLOOR_TOP - 90, FLOOR_RIGHT - FLOOR_LEFT + 100, 80, wainscot))
    parts.append(rect(FLOOR_LEFT - 50, FLOOR_TOP - 94, FLOOR_RIGHT - FLOOR_LEFT + 100, 8, dark))
    # The big window behind the drive-through: sky, and the road the cars come along.
    parts.append(rect(1266, 96, 588, 188, GLASS))
    parts.append(rect(1266, 180, 588, 104, ROAD))
    for x in range(1280, 1840, 120):
        parts.append(rect(x, 226, 56, 6, "#e8e2c8"))
    parts.append(f'  <rect x="1266" y="96" width="588" height="188" fill="none" stroke="{FRAME}" stroke-width="14"/>')
    for x in (1462, 1658):
        parts.append(rect(x - 6, 96, 12, 188, FRAME))
    parts += ornaments(look)

    parts += floor(look)
    # The skirting along the back wall and a shadow under it.
    parts.append(rect(FLOOR_LEFT, FLOOR_TOP - 10, FLOOR_RIGHT - FLOOR_LEFT, 10, dark))
    parts.append(rect(FLOOR_LEFT, FLOOR_TOP, FLOOR_RIGHT - FLOOR_LEFT, 12, "#000000", ' fill-opacity="0.12"'))
    # The front wall with the door at the head of the waiting line, and its mat.
    parts.append(rect(FLOOR_LEFT - 70, FLOOR_BOTTOM, FLOOR_RIGHT - FLOOR_LEFT + 140, 40, wainscot))
    parts.append(rect(420, FLOOR_BOTTOM, 110, 40, look["tile_light"]))
    parts.append(rect(430, FLOOR_BOTTOM - 30, 90, 60, look["mat"][0]))
    parts.append(rect(440, FLOOR_BOTTOM - 22, 70, 44, look["mat"][1]))
    return svg(WIDTH // 2, HEIGHT // 2, "\n".join(parts), (WIDTH, HEIGHT))


# The back bar: shelves of bottles and cups on the back wall, behind the drink and snack stations,
# the podium and the order desk. Location units; 520 x 170.
BAR_WIDTH, BAR_HEIGHT = 520, 170


def bar(look):
    wainscot = look["wainscot"]
    parts = [rect(0, 20, BAR_WIDTH, BAR_HEIGHT - 20, look["wainscot_dark"])]
    parts.append(rect(8, 28, BAR_WIDTH - 16, BAR_HEIGHT - 36, look["shelf_back"]))
    colours = look["bottles"]
    for shelf, y in enumerate((70, 130)):
        parts.append(rect(0, y, BAR_WIDTH, 10, wainscot))
        for i, x in enumerate(range(24 + shelf * 18, BAR_WIDTH - 30, 44)):
            colour = colours[(i + shelf * 2) % len(colours)]
            if (i + shelf) % 3 == 2:
                parts.append(rect(x, y - 22, 22, 22, CREAM, ' rx="4"'))
            else:
                parts.append(rect(x + 4, y - 34, 14, 34, colour, ' rx="3"'))
                parts.append(rect(x + 8, y - 46, 6, 14, colour))
    # The cornice on top.
    parts.append(rect(0, 0, BAR_WIDTH, 24, wainscot, ' rx="4"'))
    parts.append(rect(0, BAR_HEIGHT - 14, BAR_WIDTH, 14, wainscot))
    return svg(BAR_WIDTH // 2, BAR_HEIGHT // 2, "\n".join(parts), (BAR_WIDTH, BAR_HEIGHT))


# The closed sign: a board hung from a nail, in screen pixels; its text is drawn over it.
SIGN_WIDTH, SIGN_HEIGHT = 420, 240


def closed():
    parts = [
        f'  <path d="M 90 110 L {SIGN_WIDTH // 2} 14 L {SIGN_WIDTH - 90} 110" fill="none" '
        f'stroke="{SIGN_DARK}" stroke-width="6"/>',
        f'  <circle cx="{SIGN_WIDTH // 2}" cy="14" r="10" fill="#9aa0a8" stroke="#5c6168" stroke-width="3"/>',
        rect(14, 104, SIGN_WIDTH - 20, SIGN_HEIGHT - 110, "#000000", ' rx="18" fill-opacity="0.3"'),
        rect(6, 96, SIGN_WIDTH - 20, SIGN_HEIGHT - 110, SIGN_WOOD, f' rx="18" stroke="{SIGN_DARK}" stroke-width="4"'),
        rect(22, 112, SIGN_WIDTH - 52, SIGN_HEIGHT - 142, CREAM, ' rx="10"'),
    ]
    for x in (60, SIGN_WIDTH - 74):
        parts.append(f'  <circle cx="{x}" cy="110" r="7" fill="{SIGN_DARK}"/>')
    return svg(SIGN_WIDTH, SIGN_HEIGHT, "\n".join(parts))


def main():
    folder = sys.argv[1]
    drawings = {"closed.svg": closed()}
    for number, look in WORLDS.items():
        os.makedirs(os.path.join(folder, f"world_{number}"), exist_ok=True)
        drawings[f"world_{number}/background.svg"] = background(look)
        drawings[f"world_{number}/bar.svg"] = bar(look)
    for name, text in drawings.items():
        with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
            out.write(text)


if __name__ == "__main__":
    main()
