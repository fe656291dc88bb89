#!/usr/bin/env python3
"""The status panel's drawings as SVG. Usage: art.py <folder>; one <name>.svg per picture.
The panel file places its controls over these sizes: change both together."""
import math
import os
import sys

WOOD, WOOD_DARK, CREAM = "#9c6b3c", "#5e3b1c", "#f6ead2"
METALS = {
    # face, rim, shine
    "silver": ("#d6dbe2", "#848d9a", "#ffffff"),
    "gold": ("#f7c948", "#b07d12", "#fff3c4"),
}


def svg(width, height, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">\n{body}\n</svg>\n'


def plate(width, height, extra=""):
    """A wooden board with a cream inlay; extra is drawn over it."""
    return svg(
        width,
        height,
        f"""  <rect x="3" y="5" width="{width - 6}" height="{height - 7}" rx="16" fill="#000000" fill-opacity="0.3"/>
  <rect x="1" y="1" width="{width - 6}" height="{height - 7}" rx="16" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="2"/>
  <rect x="9" y="9" width="{width - 22}" height="{height - 23}" rx="10" fill="{CREAM}"/>
{extra}""",
    )


def coin_icon(cx, cy, metal):
    face, rim, shine = METALS[metal]
    parts = []
    for i in range(3):
        y = cy + 8 - i * 6
        parts.append(f'  <ellipse cx="{cx}" cy="{y}" rx="13" ry="5" fill="{face}" stroke="{rim}" stroke-width="1.5"/>')
    parts.append(f'  <ellipse cx="{cx - 5}" cy="{cy - 5}" rx="3" ry="1.2" fill="{shine}"/>')
    return "\n".join(parts)


def calendar_icon(x, y):
    return f"""  <rect x="{x}" y="{y + 4}" width="26" height="24" rx="3" fill="#ffffff" stroke="{WOOD_DARK}" stroke-width="1.5"/>
  <rect x="{x}" y="{y + 4}" width="26" height="8" rx="3" fill="#d9534f"/>
  <rect x="{x + 6}" y="{y}" width="3" height="8" rx="1" fill="{WOOD_DARK}"/>
  <rect x="{x + 17}" y="{y}" width="3" height="8" rx="1" fill="{WOOD_DARK}"/>
  <rect x="{x + 5}" y="{y + 16}" width="16" height="2" fill="#b8b8b8"/>
  <rect x="{x + 5}" y="{y + 21}" width="10" height="2" fill="#b8b8b8"/>"""


def star_path(cx, cy, outer, inner):
    points = []
    for i in range(10):
        radius = outer if i % 2 == 0 else inner
        angle = math.pi * i / 5 - math.pi / 2
        points.append(f"{cx + radius * math.cos(angle):.2f},{cy + radius * math.sin(angle):.2f}")
    return " ".join(points)


def coin(metal):
    """One coin of a pile, seen from the side; the pile stacks copies 5 pixels apart."""
    face, rim, shine = METALS[metal]
    return svg(
        40,
        16,
        f"""  <ellipse cx="20" cy="9" rx="18" ry="6" fill="{rim}"/>
  <ellipse cx="20" cy="7" rx="18" ry="6" fill="{face}" stroke="{rim}" stroke-width="1.5"/>
  <ellipse cx="14" cy="5" rx="5" ry="1.5" fill="{shine}"/>""",
    )


def full_pile():
    face, rim, shine = METALS["silver"]
    coins = []
    for i in range(10):
        y = 62 - i * 5
        coins.append(f'  <ellipse cx="20" cy="{y + 2}" rx="18" ry="6" fill="{rim}"/>')
        coins.append(f'  <ellipse cx="20" cy="{y}" rx="18" ry="6" fill="{face}" stroke="{rim}" stroke-width="1.5"/>')
    coins.append(f'  <ellipse cx="14" cy="15" rx="5" ry="1.5" fill="{shine}"/>')
    return svg(40, 70, "\n".join(coins))


def clock_face():
    ticks = []
    for hour in range(12):
        angle = math.pi * hour / 6
        x0, y0 = 48 + 34 * math.sin(angle), 48 - 34 * math.cos(angle)
        x1, y1 = 48 + 40 * math.sin(angle), 48 - 40 * math.cos(angle)
        ticks.append(
            f'  <line x1="{x0:.2f}" y1="{y0:.2f}" x2="{x1:.2f}" y2="{y1:.2f}" stroke="{WOOD_DARK}" stroke-width="3"/>'
        )
    return svg(
        96,
        96,
        f"""  <circle cx="48" cy="48" r="46" fill="#ffffff" stroke="{WOOD_DARK}" stroke-width="3"/>
{chr(10).join(ticks)}
  <circle cx="48" cy="48" r="4" fill="{WOOD_DARK}"/>""",
    )


def clock_wedge():
    """One of the clock's 36 ten-degree steps: the slice from the centre up, turned about the
    centre by the fan; a little wider than 10 degrees so neighbours leave no gaps."""
    half = math.radians(5.6)
    x0, y0 = 48 - 42 * math.sin(half), 48 - 42 * math.cos(half)
    x1, y1 = 48 + 42 * math.sin(half), 48 - 42 * math.cos(half)
    return svg(
        96,
        96,
        f'  <path d="M48,48 L{x0:.2f},{y0:.2f} A42,42 0 0,1 {x1:.2f},{y1:.2f} Z" fill="#e4572e" fill-opacity="0.55"/>',
    )


def star():
    return svg(
        36,
        36,
        f'  <polygon points="{star_path(18, 19, 16, 7)}" fill="#f7c948" stroke="#b07d12" stroke-width="2"/>',
    )


def star_slots():
    """The bottom-left plate of the endless mode: three empty star slots under the stars."""
    slots = "\n".join(
        f'  <polygon points="{star_path(40 + 44 * i, 38, 16, 7)}" fill="#e2d6bd" stroke="#c4b393" stroke-width="2"/>'
        for i in range(3)
    )
    return plate(200, 140, slots)


DRAWINGS = {
    "corner_top_left": lambda: plate(240, 96, calendar_icon(22, 16) + "\n" + coin_icon(35, 64, "gold")),
    "corner_top_right": lambda: plate(300, 120),
    "corner_bottom_left": lambda: plate(140, 140),
    "corner_bottom_left_endless": star_slots,
    "corner_bottom_right": lambda: plate(200, 140),
    "coin_silver": lambda: coin("silver"),
    "coin_gold": lambda: coin("gold"),
    "silver_full": full_pile,
    "clock_face": clock_face,
    "clock_wedge": clock_wedge,
    "star": star,
}


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, draw in DRAWINGS.items():
        with open(os.path.join(folder, name + ".svg"), "w") as out:
            out.write(draw())


if __name__ == "__main__":
    main()
