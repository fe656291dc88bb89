#!/usr/bin/env python3
"""The main screen's drawings as SVG. Usage: art.py <folder>; one <name>.svg per picture.
config/menu/screen_main.ini places its controls over these sizes: change both together."""
import os
import sys

RIM, WOOD, WOOD_LIGHT, STRIPE = "#e2b866", "#6b4226", "#7d5130", "#94643e"
CREAM, INK, GOLD = "#f6ead2", "#5e3b1c", "#f7c948"
FONT = 'font-family="DejaVu Serif" font-weight="bold"'

# Button faces by state: (rim, face, shine, drop) in the greens of the dialogs' buttons.
BUTTON_FACES = {
    "normal": ("#1f4a28", "#3f8f4f", "#8fd49a", 0),
    "hover": ("#1f4a28", "#4faa61", "#b2e8ba", 0),
    "pressed": ("#173a1f", "#2f7040", "#5fa86c", 2),
    "disabled": ("#454545", "#7d7d7d", "#b0b0b0", 0),
}


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def title():
    """The game's name on a wooden board, 560 x 120."""
    return svg(560, 120, f"""  <rect x="6" y="10" width="548" height="104" rx="30" fill="#000" fill-opacity="0.35"/>
  <rect x="2" y="4" width="548" height="104" rx="30" fill="{RIM}"/>
  <rect x="10" y="12" width="532" height="88" rx="24" fill="{WOOD}"/>
  <rect x="18" y="20" width="516" height="72" rx="18" fill="{WOOD_LIGHT}"/>
  <rect x="18" y="20" width="516" height="6" rx="3" fill="{STRIPE}"/>
  <text x="279" y="81" text-anchor="middle" {FONT} font-size="58" fill="#2a1a0c">Plattervale</text>
  <text x="276" y="78" text-anchor="middle" {FONT} font-size="58" fill="{CREAM}">Plattervale</text>
  <circle cx="40" cy="56" r="7" fill="{GOLD}"/>
  <circle cx="512" cy="56" r="7" fill="{GOLD}"/>""")


def button(state):
    """A menu button, 180 x 56, with a gold rim; the caption is the button's text."""
    rim, face, shine, drop = BUTTON_FACES[state]
    return svg(180, 56, f"""  <rect x="3" y="6" width="176" height="49" rx="17" fill="#000" fill-opacity="0.3"/>
  <rect x="1" y="{1 + drop}" width="176" height="50" rx="17" fill="{RIM}"/>
  <rect x="4" y="{4 + drop}" width="170" height="44" rx="14" fill="{rim}"/>
  <rect x="7" y="{7 + drop}" width="164" height="38" rx="11" fill="{face}"/>
  <rect x="16" y="{10 + drop}" width="146" height="10" rx="5" fill="{shine}" fill-opacity="0.55"/>""")


def lock():
    """The padlock on the endless button while the mode is locked, 40 x 44."""
    return svg(40, 44, f"""  <path d="M 11 20 V 13 a 9 9 0 0 1 18 0 V 20" fill="none" stroke="{INK}" stroke-width="5"/>
  <rect x="5" y="19" width="30" height="22" rx="5" fill="{GOLD}" stroke="{INK}" stroke-width="2.5"/>
  <circle cx="20" cy="28" r="3.5" fill="{INK}"/>
  <rect x="18.5" y="29" width="3" height="7" fill="{INK}"/>""")


def name_plate():
    """The current player's plate, 420 x 80: a title line and the name below it."""
    return svg(420, 80, f"""  <rect x="5" y="7" width="412" height="70" rx="22" fill="#000" fill-opacity="0.35"/>
  <rect x="2" y="2" width="412" height="70" rx="22" fill="{RIM}"/>
  <rect x="9" y="9" width="398" height="56" rx="16" fill="{WOOD}"/>
  <rect x="60" y="34" width="296" height="26" rx="8" fill="{CREAM}" stroke="{INK}" stroke-width="2"/>""")


DRAWINGS = {
    "title": title,
    "button_normal": lambda: button("normal"),
    "button_hover": lambda: button("hover"),
    "button_pressed": lambda: button("pressed"),
    "button_disabled": lambda: button("disabled"),
    "lock": lock,
    "name_plate": name_plate,
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, draw in DRAWINGS.items():
        with open(os.path.join(folder, name + ".svg"), "w") as out:
            out.write(draw())


if __name__ == "__main__":
    main()
