#!/usr/bin/env python3
"""The trophy room's drawings as SVG. Usage: art.py <folder>; writes room_back.svg (the board with
its three shelves) and icons/<name>.svg and icons/<name>_locked.svg for each trophy: the trophies'
own drawings (content/trophies/trophies.py) at icon size, and a faded grey copy for a trophy not
earned yet. config/trophy/trophy_room.ini and trophy_visuals.ini place their controls over these
sizes: change them together."""
import importlib.util
import os
import re
import sys

BOARD_W, BOARD_H = 800, 640
ICON = 96
# Shelf tops, from the board's top edge: the icons stand on them (trophy_visuals.ini).
SHELVES = (186, 311, 436)
RIM, WOOD, WOOD_LIGHT, STRIPE = "#e2b866", "#6b4226", "#7d5130", "#94643e"
SHELF, SHELF_EDGE, CREAM = "#a8743f", "#5e3b1c", "#f6ead2"


def trophies_module():
    path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "trophies", "trophies.py")
    spec = importlib.util.spec_from_file_location("trophies", path)
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def board():
    """The wooden board of the dialogs with a cream back wall and three shelves."""
    w, h = BOARD_W, BOARD_H
    body = f"""  <rect x="4" y="6" width="{w - 8}" height="{h - 10}" rx="26" fill="#000" fill-opacity="0.35"/>
  <rect x="2" y="2" width="{w - 8}" height="{h - 10}" rx="26" fill="{RIM}"/>
  <rect x="10" y="10" width="{w - 24}" height="{h - 26}" rx="20" fill="{WOOD}"/>
  <rect x="18" y="18" width="{w - 40}" height="{h - 42}" rx="15" fill="{WOOD_LIGHT}"/>
  <rect x="18" y="18" width="{w - 40}" height="6" rx="3" fill="{STRIPE}"/>
  <rect x="54" y="78" width="{w - 108}" height="380" rx="12" fill="{CREAM}" stroke="{SHELF_EDGE}" stroke-width="3"/>"""
    for top in SHELVES:
        body += (f'\n  <rect x="62" y="{top}" width="{w - 124}" height="12" rx="3" fill="{SHELF}"/>'
                 f'\n  <rect x="62" y="{top + 10}" width="{w - 124}" height="4" fill="{SHELF_EDGE}" fill-opacity="0.6"/>')
    # Two plates under the scores.
    for x in (70, 415):
        body += f'\n  <rect x="{x}" y="466" width="315" height="60" rx="12" fill="{CREAM}" stroke="{SHELF_EDGE}" stroke-width="2"/>'
    return svg(w, h, body)


def grey(match):
    """A colour as a light, washed-out grey of its brightness."""
    value = match.group(1)
    r, g, b = (int(value[i:i + 2], 16) for i in (0, 2, 4))
    level = round(120 + 0.45 * (0.299 * r + 0.587 * g + 0.114 * b))
    return "#%02x%02x%02x" % (level, level, level)


def icon(drawing):
    return re.sub(r' width="\d+" height="\d+"', f' width="{ICON}" height="{ICON}"', drawing, count=1)


def locked(drawing):
    faded = re.sub(r"#([0-9a-fA-F]{6})", grey, drawing)
    return faded.replace("<svg ", '<svg opacity="0.75" ', 1)


def main():
    folder = sys.argv[1]
    os.makedirs(os.path.join(folder, "icons"), exist_ok=True)
    with open(os.path.join(folder, "room_back.svg"), "w") as out:
        out.write(board())
    trophies = trophies_module()
    for name, spec in trophies.TROPHIES.items():
        drawing = icon(trophies.picture(*spec))
        with open(os.path.join(folder, "icons", f"{name}.svg"), "w") as out:
            out.write(drawing)
        with open(os.path.join(folder, "icons", f"{name}_locked.svg"), "w") as out:
            out.write(locked(drawing))


if __name__ == "__main__":
    main()
