#!/usr/bin/env python3
"""The tutorial's drawings as SVG. Usage: art.py <folder>; one <name>.svg per picture.
config/game/tutorial.ini places its controls over these sizes: change both together.

The hint is a note pinned at the bottom of the screen, with the head waiter's face at its left,
the text to its right and a small button to close it. The arrow points down with its tip at the
bottom of its picture; the game turns it for the other directions."""
import os
import sys

PAPER, PAPER_EDGE, PIN = "#fff6e0", "#c98f4a", "#b5533c"
INK = "#5e3b1c"
ARROW, ARROW_EDGE = "#ffcf3f", "#b5533c"
BUTTONS = {
    # fill, edge
    "normal": ("#6aa84f", "#3d6b2a"),
    "hover": ("#82c264", "#3d6b2a"),
    "pressed": ("#4f8a37", "#2c4f1e"),
    # Dark enough that the caption's light grey stays readable on it, as on the common buttons.
    "disabled": ("#7f8879", "#4f554b"),
}

HINT_WIDTH, HINT_HEIGHT = 460, 140
BUTTON_WIDTH, BUTTON_HEIGHT = 112, 34
ARROW_WIDTH, ARROW_HEIGHT = 48, 72


def svg(width, height, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">\n{body}\n</svg>\n'


def hint_back():
    w, h = HINT_WIDTH, HINT_HEIGHT
    return svg(w, h, f"""  <rect x="5" y="7" width="{w - 8}" height="{h - 9}" rx="18" fill="#000000" fill-opacity="0.3"/>
  <rect x="2" y="2" width="{w - 8}" height="{h - 9}" rx="18" fill="{PAPER}" stroke="{PAPER_EDGE}" stroke-width="4"/>
  <circle cx="{w // 2}" cy="12" r="7" fill="{PIN}"/>
  <circle cx="{w // 2 - 2}" cy="10" r="2" fill="#ffffff" fill-opacity="0.7"/>""")


def hint_face():
    # The head waiter: a round face, dark hair, a moustache and a bow tie.
    return svg(96, 96, """  <circle cx="48" cy="48" r="46" fill="#f3d9a6"/>
  <rect x="30" y="78" width="36" height="16" fill="#ffffff"/>
  <polygon points="36,80 48,86 36,92" fill="#b5533c"/>
  <polygon points="60,80 48,86 60,92" fill="#b5533c"/>
  <circle cx="48" cy="44" r="26" fill="#f8c9a0"/>
  <path d="M22,40 Q24,14 48,14 Q72,14 74,40 Q66,24 48,26 Q30,24 22,40 Z" fill="#5e3b1c"/>
  <circle cx="39" cy="42" r="3.5" fill="#3b2412"/>
  <circle cx="57" cy="42" r="3.5" fill="#3b2412"/>
  <path d="M36,56 Q48,50 60,56 Q54,60 48,56 Q42,60 36,56 Z" fill="#5e3b1c"/>
  <path d="M40,63 Q48,68 56,63" fill="none" stroke="#9b4a2c" stroke-width="2.5" stroke-linecap="round"/>""")


def button(state):
    fill, edge = BUTTONS[state]
    w, h = BUTTON_WIDTH, BUTTON_HEIGHT
    return svg(w, h, f"""  <rect x="1" y="2" width="{w - 2}" height="{h - 3}" rx="{(h - 3) // 2}" fill="{edge}"/>
  <rect x="3" y="3" width="{w - 6}" height="{h - 8}" rx="{(h - 8) // 2}" fill="{fill}"/>
  <rect x="12" y="6" width="{w - 24}" height="5" rx="2.5" fill="#ffffff" fill-opacity="0.3"/>""")


def arrow():
    w, h = ARROW_WIDTH, ARROW_HEIGHT
    shaft = 10
    head = 30  # the head's length, at the bottom
    points = [(w / 2 - shaft, 3), (w / 2 + shaft, 3), (w / 2 + shaft, h - head), (w - 3, h - head),
              (w / 2, h - 2), (3, h - head), (w / 2 - shaft, h - head)]
    outline = " ".join(f"{x:g},{y:g}" for x, y in points)
    return svg(w, h, f"""  <polygon points="{outline}" fill="{ARROW}" stroke="{ARROW_EDGE}" stroke-width="4" stroke-linejoin="round"/>
  <rect x="{w / 2 - shaft + 4:g}" y="8" width="5" height="{h - head - 12}" fill="#ffffff" fill-opacity="0.45"/>""")


def main():
    out = sys.argv[1]
    drawings = {"hint_back": hint_back(), "hint_face": hint_face(), "arrow": arrow()}
    for state in BUTTONS:
        drawings["hint_button_" + state] = button(state)
    for name, text in drawings.items():
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8") as f:
            f.write(text)


if __name__ == "__main__":
    main()
