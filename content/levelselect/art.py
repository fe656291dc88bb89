#!/usr/bin/env python3
"""The level select's drawings as SVG. Usage: art.py <folder>; one <name>.svg per picture.
config/menu/screen_level_select.ini places its controls over these sizes: change both together.

A page is 360 x 480 with its header band over the top 64 pixels and the stage picture (200 x 110)
below it; the level plates (56) sit on ornaments of 64 (locked, open, expert) or 88 (chosen), which
turn about their centre, so each is drawn round."""
import math
import os
import sys

RIM, WOOD, INK = "#e2b866", "#6b4226", "#5e3b1c"
PAPER, PAPER_LINE = "#f6ead2", "#e6d3ae"
GOLD, GOLD_DARK = "#f7c948", "#b07d12"
GREY, GREY_DARK, GREY_LIGHT = "#a3a3a3", "#6e6e6e", "#c8c8c8"
# Each restaurant's colour: its page's band and its awning.
ACCENTS = {1: "#d9534f", 2: "#3a9d8f", 3: "#7b4fa0"}
WALLS = {1: "#c9744e", 2: "#e0c08a", 3: "#8a9bb0"}


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def page(stage):
    accent = ACCENTS[stage]
    lines = "\n".join(f'  <rect x="40" y="{y}" width="280" height="2" fill="{PAPER_LINE}"/>'
                      for y in range(244, 420, 64))
    return svg(360, 480, f"""  <rect x="6" y="8" width="350" height="468" rx="22" fill="#000" fill-opacity="0.35"/>
  <rect x="2" y="2" width="350" height="468" rx="22" fill="{RIM}"/>
  <rect x="10" y="10" width="334" height="452" rx="16" fill="{PAPER}"/>
  <path d="M10 26 a16 16 0 0 1 16 -16 h302 a16 16 0 0 1 16 16 v40 h-334 z" fill="{accent}"/>
  <rect x="10" y="66" width="334" height="4" fill="{WOOD}" fill-opacity="0.4"/>
{lines}""")


def storefront(wall, awning, glass, door, trim):
    """A little restaurant front, 200 x 110: a striped awning, two windows and a door (no sign: the
    page's band above it names the restaurant)."""
    stripes = "\n".join(f'  <rect x="{20 + i * 20}" y="30" width="10" height="20" fill="{trim}"/>' for i in range(8))
    scallops = "\n".join(f'  <circle cx="{25 + i * 10}" cy="50" r="5" fill="{awning if i % 2 == 0 else trim}"/>'
                         for i in range(16))
    return f"""  <rect x="14" y="22" width="172" height="84" rx="4" fill="{wall}" stroke="{INK}" stroke-width="2"/>
  <rect x="20" y="30" width="160" height="20" fill="{awning}"/>
{stripes}
{scallops}
  <rect x="26" y="62" width="44" height="30" rx="3" fill="{glass}" stroke="{INK}" stroke-width="2"/>
  <rect x="130" y="62" width="44" height="30" rx="3" fill="{glass}" stroke="{INK}" stroke-width="2"/>
  <rect x="84" y="60" width="32" height="46" rx="3" fill="{door}" stroke="{INK}" stroke-width="2"/>
  <circle cx="110" cy="84" r="2.5" fill="{GOLD}"/>
  <rect x="8" y="104" width="184" height="4" rx="2" fill="{INK}" fill-opacity="0.5"/>"""


def stage_picture(stage):
    return svg(200, 110, storefront(WALLS[stage], ACCENTS[stage], "#bfe0ee", "#8a5530", "#ffffff"))


def stage_locked(stage):
    shade = {1: "#9c9c9c", 2: "#b4b4b4", 3: "#8c8c8c"}[stage]
    padlock = f"""  <rect x="82" y="46" width="36" height="30" rx="5" fill="{GREY_DARK}" stroke="#3c3c3c" stroke-width="2"/>
  <path d="M88 46 v-8 a12 12 0 0 1 24 0 v8" fill="none" stroke="#3c3c3c" stroke-width="5"/>
  <circle cx="100" cy="58" r="4" fill="#2a2a2a"/>
  <rect x="98" y="60" width="4" height="9" fill="#2a2a2a"/>"""
    return svg(200, 110, storefront(shade, GREY_DARK, GREY_LIGHT, GREY, "#d8d8d8") +
               '\n  <rect x="14" y="22" width="172" height="86" fill="#ffffff" fill-opacity="0.25"/>\n' + padlock)


def plate(face, rim, ring=None):
    """A level's plate, 56 x 56; a chosen one wears a coloured ring."""
    body = f"""  <circle cx="28" cy="29" r="26" fill="#000" fill-opacity="0.3"/>
  <circle cx="28" cy="28" r="26" fill="{rim}"/>
  <circle cx="28" cy="28" r="21" fill="{face}"/>"""
    if ring:
        body += f'\n  <circle cx="28" cy="28" r="23.5" fill="none" stroke="{ring}" stroke-width="3"/>'
    return svg(56, 56, body)


def star(cx, cy, outer, inner, fill):
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = math.pi / 5 * i - math.pi / 2
        points.append(f"{cx + radius * math.cos(angle):.2f},{cy + radius * math.sin(angle):.2f}")
    return f'  <polygon points="{" ".join(points)}" fill="{fill}" stroke="{GOLD_DARK}" stroke-width="0.8"/>'


def doily(fill, stroke, stars=False):
    """The ornament under an unchosen plate, 64 x 64: a ring of scallops."""
    c, ring, bump, count = 32, 25, 6, 12
    scallops = "\n".join(
        f'  <circle cx="{c + ring * math.cos(2 * math.pi * i / count):.2f}" '
        f'cy="{c + ring * math.sin(2 * math.pi * i / count):.2f}" r="{bump}" fill="{fill}" stroke="{stroke}" stroke-width="1.5"/>'
        for i in range(count))
    body = f"{scallops}\n  <circle cx=\"{c}\" cy=\"{c}\" r=\"{ring}\" fill=\"{fill}\"/>"
    if stars:
        body += "\n" + "\n".join(
            star(c + ring * math.cos(2 * math.pi * i / 4 + math.pi / 4), c + ring * math.sin(2 * math.pi * i / 4 + math.pi / 4),
                 6, 2.6, "#ffffff") for i in range(4))
    return svg(64, 64, body)


def sunburst(ray, back, stars=False):
    """The ornament under the chosen plate, 88 x 88: rays that turn while it is chosen."""
    c, outer, inner, count = 44, 42, 24, 16
    rays = []
    for i in range(count):
        a0 = 2 * math.pi * i / count
        a1 = a0 + math.pi / count
        am = (a0 + a1) / 2
        rays.append(f'  <polygon points="{c + inner * math.cos(a0):.2f},{c + inner * math.sin(a0):.2f} '
                    f'{c + outer * math.cos(am):.2f},{c + outer * math.sin(am):.2f} '
                    f'{c + inner * math.cos(a1):.2f},{c + inner * math.sin(a1):.2f}" fill="{ray}"/>')
    body = "\n".join(rays) + f'\n  <circle cx="{c}" cy="{c}" r="{inner + 2}" fill="{back}"/>'
    if stars:
        body += "\n" + "\n".join(
            star(c + 36 * math.cos(2 * math.pi * i / 4), c + 36 * math.sin(2 * math.pi * i / 4), 7, 3, "#ffffff")
            for i in range(4))
    return svg(88, 88, body)


DRAWINGS = {
    "button_normal": lambda: plate(PAPER, "#c9a26a"),
    "button_hover": lambda: plate("#fff6e4", "#d8b27a"),
    "button_pressed": lambda: plate("#e7d6b3", "#b08a52"),
    "button_disabled": lambda: plate(GREY_LIGHT, GREY_DARK),
    "button_selected": lambda: plate("#fff6e4", "#c9a26a", ring=GOLD_DARK),
    "level_locked": lambda: doily(GREY, GREY_DARK),
    "level_unlocked": lambda: doily("#f3c77a", "#b97a2a"),
    "level_selected": lambda: sunburst("#f39c3d", "#f7d08a"),
    "level_expert_unlocked": lambda: doily(GOLD, GOLD_DARK, stars=True),
    "level_expert_selected": lambda: sunburst(GOLD, "#fbe39a", stars=True),
}
for _stage in ACCENTS:
    DRAWINGS[f"page_{_stage}"] = lambda s=_stage: page(s)
    DRAWINGS[f"stage_{_stage}"] = lambda s=_stage: stage_picture(s)
    DRAWINGS[f"stage_{_stage}_locked"] = lambda s=_stage: stage_locked(s)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, draw in DRAWINGS.items():
        with open(os.path.join(folder, name + ".svg"), "w") as out:
            out.write(draw())


if __name__ == "__main__":
    main()
