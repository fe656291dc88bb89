#!/usr/bin/env python3
"""The player screens' drawings as SVG. Usage: art.py <folder>; one <name>.svg per picture.
config/menu/screen_player_setup.ini and screen_player_setup_start.ini place their controls over
these sizes: change both together."""
import os
import sys

RIM, WOOD, WOOD_LIGHT, STRIPE = "#e2b866", "#6b4226", "#7d5130", "#94643e"
CREAM, INK = "#f6ead2", "#5e3b1c"


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def board(width, height, inlay=None):
    """The dialogs' wooden board; inlay (x, y, w, h) adds a cream field for the list."""
    body = f"""  <rect x="4" y="6" width="{width - 8}" height="{height - 10}" rx="26" fill="#000" fill-opacity="0.35"/>
  <rect x="2" y="2" width="{width - 8}" height="{height - 10}" rx="26" fill="{RIM}"/>
  <rect x="10" y="10" width="{width - 24}" height="{height - 26}" rx="20" fill="{WOOD}"/>
  <rect x="18" y="18" width="{width - 40}" height="{height - 42}" rx="15" fill="{WOOD_LIGHT}"/>
  <rect x="18" y="18" width="{width - 40}" height="6" rx="3" fill="{STRIPE}"/>"""
    if inlay:
        x, y, w, h = inlay
        body += f'\n  <rect x="{x}" y="{y}" width="{w}" height="{h}" rx="10" fill="{CREAM}" stroke="{INK}" stroke-width="2"/>'
    return svg(width, height, body)


def highlight():
    return svg(400, 44, f"""  <rect x="2" y="2" width="396" height="40" rx="12" fill="#f7c948" fill-opacity="0.55" stroke="#b07d12" stroke-width="2"/>""")


def name_box(active):
    stroke = "#f7c948" if active else INK
    width = 4 if active else 2
    return svg(360, 48, f"""  <rect x="2" y="2" width="356" height="44" rx="10" fill="#ffffff" stroke="{stroke}" stroke-width="{width}"/>""")


DRAWINGS = {
    # The list's field: 400 x 264 (six rows of 44) from (-200, -170) of the board's centre.
    "screen_back": lambda: board(600, 560, (96, 106, 408, 272)),
    "start_back": lambda: board(520, 320),
    "player_select": highlight,
    "name_box": lambda: name_box(False),
    "name_box_active": lambda: name_box(True),
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, draw in DRAWINGS.items():
        with open(os.path.join(folder, name + ".svg"), "w") as out:
            out.write(draw())


if __name__ == "__main__":
    main()
