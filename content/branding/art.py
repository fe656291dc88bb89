#!/usr/bin/env python3
"""The start-up splashes as SVG, full screen (1024 x 768). Usage: art.py <folder>.
splash1: the title over a covered platter; splash2: the title card over a row of plates."""
import math
import os
import sys

W, H = 1024, 768
NAVY, CREAM, TOMATO, GOLD, SILVER, RIM = "#1f2a44", "#f6ead2", "#d9534f", "#f7c948", "#d6dbe2", "#848d9a"
FONT = 'font-family="DejaVu Sans" font-weight="bold"'


def svg(body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{W}" height="{H}">\n{body}\n</svg>\n'


def title(y, size):
    """The game's name in cream with a dark outline and a tomato underline."""
    return f"""  <text x="{W / 2}" y="{y}" text-anchor="middle" {FONT} font-size="{size}" fill="{CREAM}"
        stroke="#0d1322" stroke-width="6" paint-order="stroke">Plattervale</text>
  <rect x="{W / 2 - 220}" y="{y + 24}" width="440" height="10" rx="5" fill="{TOMATO}"/>"""


def cloche(cx, cy):
    """A silver dome on its platter, with a shine and a knob."""
    return f"""  <ellipse cx="{cx}" cy="{cy + 70}" rx="230" ry="36" fill="#000000" fill-opacity="0.3"/>
  <ellipse cx="{cx}" cy="{cy + 58}" rx="220" ry="30" fill="{RIM}"/>
  <ellipse cx="{cx}" cy="{cy + 52}" rx="220" ry="28" fill="{SILVER}"/>
  <path d="M {cx - 180} {cy + 50} A 180 170 0 0 1 {cx + 180} {cy + 50} Z" fill="{SILVER}" stroke="{RIM}" stroke-width="4"/>
  <path d="M {cx - 120} {cy - 40} A 140 130 0 0 1 {cx - 30} {cy - 105}" fill="none" stroke="#ffffff" stroke-width="14"
        stroke-linecap="round" stroke-opacity="0.8"/>
  <circle cx="{cx}" cy="{cy - 128}" r="20" fill="{GOLD}" stroke="#b07d12" stroke-width="4"/>"""


def sparkles(points):
    out = []
    for x, y, r in points:
        d = " ".join(f"{x + (r if i % 2 == 0 else r / 3) * math.cos(math.pi * i / 4):.1f},"
                     f"{y + (r if i % 2 == 0 else r / 3) * math.sin(math.pi * i / 4):.1f}" for i in range(8))
        out.append(f'  <polygon points="{d}" fill="{GOLD}"/>')
    return "\n".join(out)


def splash1():
    rays = []
    for i in range(16):
        a0, a1 = math.pi * 2 * i / 16, math.pi * 2 * (i + 0.5) / 16
        rays.append(f'  <polygon points="{W / 2},{H / 2 - 60} {W / 2 + 900 * math.cos(a0):.1f},{H / 2 - 60 + 900 * math.sin(a0):.1f} '
                    f'{W / 2 + 900 * math.cos(a1):.1f},{H / 2 - 60 + 900 * math.sin(a1):.1f}" fill="#ffffff" fill-opacity="0.04"/>')
    return svg(f"""  <rect width="{W}" height="{H}" fill="{NAVY}"/>
{chr(10).join(rays)}
{cloche(W / 2, 330)}
{sparkles([(300, 200, 22), (740, 170, 16), (770, 330, 12), (260, 360, 14)])}
{title(560, 104)}""")


def plate(cx, cy, food):
    return f"""  <ellipse cx="{cx}" cy="{cy + 6}" rx="84" ry="30" fill="#000000" fill-opacity="0.25"/>
  <ellipse cx="{cx}" cy="{cy}" rx="84" ry="30" fill="#ffffff" stroke="#c9c2b4" stroke-width="3"/>
  <ellipse cx="{cx}" cy="{cy}" rx="56" ry="19" fill="#f1ece2"/>
  <ellipse cx="{cx}" cy="{cy - 8}" rx="38" ry="16" fill="{food}"/>"""


def splash2():
    checks = []
    for row in range(4):
        for col in range(16):
            if (row + col) % 2 == 0:
                checks.append(f'  <rect x="{col * 64}" y="{576 + row * 48}" width="64" height="48" fill="{TOMATO}"/>')
    plates = "\n".join(plate(180 + i * 220, 600, food) for i, food in enumerate(["#e8a33d", "#7fb241", "#c0392b", "#8e5a2b"]))
    return svg(f"""  <rect width="{W}" height="{H}" fill="{CREAM}"/>
  <rect y="576" width="{W}" height="192" fill="#ffffff"/>
{chr(10).join(checks)}
  <rect x="112" y="150" width="800" height="300" rx="40" fill="{NAVY}"/>
  <rect x="132" y="170" width="760" height="260" rx="28" fill="none" stroke="{GOLD}" stroke-width="6"/>
{title(330, 96)}
  <text x="{W / 2}" y="410" text-anchor="middle" {FONT} font-size="30" fill="{GOLD}">a busy little dining street</text>
{plates}""")


def main():
    folder = sys.argv[1]
    for name, drawing in (("splash1", splash1), ("splash2", splash2)):
        with open(os.path.join(folder, name + ".svg"), "w") as out:
            out.write(drawing())


main()
