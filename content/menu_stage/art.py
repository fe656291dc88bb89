#!/usr/bin/env python3
"""The menus' background as SVG. Usage: art.py <folder>.
street.svg (1024 x 768): a little restaurant front on an evening street; steam/NN.svg: the
kitchen chimney's puffs; sign/NN.svg: the "OPEN" sign blinking; lamp/NN.svg: the street lamp's
glow. config/menu/menu_stage.ini places the frames over the street: change both together."""
import os
import sys

W, H = 1024, 768
SKY, SKY_LOW, BRICK, BRICK_DARK, WOOD, WOOD_DARK = "#2b3a67", "#6b5b95", "#b5523b", "#7d3626", "#9c6b3c", "#5e3b1c"
CREAM, TOMATO, GOLD, GLASS = "#f6ead2", "#d9534f", "#f7c948", "#ffd98a"
FONT = 'font-family="DejaVu Sans" font-weight="bold"'


def svg(width, height, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">\n{body}\n</svg>\n'


def bricks(x, y, w, h):
    rows = []
    for r in range(0, h // 24):
        shift = 0 if r % 2 == 0 else 24
        rows.append(f'  <line x1="{x}" y1="{y + r * 24}" x2="{x + w}" y2="{y + r * 24}" stroke="{BRICK_DARK}" stroke-width="2"/>')
        for c in range(-1, w // 48 + 1):
            bx = x + c * 48 + shift
            if x < bx < x + w:
                rows.append(f'  <line x1="{bx}" y1="{y + r * 24}" x2="{bx}" y2="{y + r * 24 + 24}" stroke="{BRICK_DARK}" stroke-width="2"/>')
    return "\n".join(rows)


def awning(x, y, w, colour=TOMATO, n=10, depth=70, lean=6, dip=22):
    """n stripes of the colour and cream, leaning by lean, their scalloped edge dipping by dip."""
    stripes = []
    sw = w / n
    for i in range(n):
        fill = colour if i % 2 == 0 else CREAM
        stripes.append(f'  <polygon points="{x + i * sw:.1f},{y} {x + (i + 1) * sw:.1f},{y} {x + (i + 1) * sw + lean:.1f},'
                       f'{y + depth} {x + i * sw + lean:.1f},{y + depth}" fill="{fill}"/>')
        stripes.append(f'  <path d="M {x + i * sw + lean:.1f} {y + depth} q {sw / 2:.1f} {dip} {sw:.1f} 0" fill="{fill}"/>')
    return "\n".join(stripes)


def window(x, y, w, h):
    return f"""  <rect x="{x - 8}" y="{y - 8}" width="{w + 16}" height="{h + 16}" rx="6" fill="{WOOD_DARK}"/>
  <rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{GLASS}"/>
  <rect x="{x + w / 2 - 4}" y="{y}" width="8" height="{h}" fill="{WOOD_DARK}"/>
  <ellipse cx="{x + w / 4}" cy="{y + h - 30}" rx="{w / 6}" ry="14" fill="{TOMATO}"/>
  <ellipse cx="{x + 3 * w / 4}" cy="{y + h - 30}" rx="{w / 6}" ry="14" fill="{TOMATO}"/>
  <rect x="{x}" y="{y + h - 22}" width="{w}" height="22" fill="#ffffff" fill-opacity="0.6"/>"""


def street():
    stars = "\n".join(f'  <circle cx="{x}" cy="{y}" r="2" fill="#ffffff" fill-opacity="0.7"/>'
                      for x, y in [(60, 40), (150, 110), (300, 60), (720, 50), (860, 120), (960, 40), (540, 30)])
    # The road's middle line. The neighbours stay dark: the main screen's buttons stand over the
    # left one and the lamp's glow over the right one, where lit windows would show as flat squares.
    lines = "\n".join(f'  <rect x="{x}" y="708" width="120" height="10" fill="{CREAM}" fill-opacity="0.6"/>'
                      for x in (60, 300, 540, 780))
    return svg(W, H, f"""  <defs><linearGradient id="sky" x1="0" y1="0" x2="0" y2="1">
    <stop offset="0" stop-color="{SKY}"/><stop offset="1" stop-color="{SKY_LOW}"/></linearGradient></defs>
  <rect width="{W}" height="{H}" fill="url(#sky)"/>
{stars}
  <circle cx="880" cy="90" r="40" fill="{CREAM}"/>
  <rect x="0" y="250" width="170" height="380" fill="#3e4a72"/>
  <rect x="860" y="220" width="164" height="410" fill="#3e4a72"/>
  <rect x="650" y="120" width="60" height="110" fill="{BRICK_DARK}"/>
  <rect x="640" y="110" width="80" height="18" fill="#4a2016"/>
  <polygon points="170,230 512,140 860,230" fill="{WOOD_DARK}"/>
  <rect x="170" y="230" width="690" height="400" fill="{BRICK}"/>
{bricks(170, 230, 690, 400)}
  <rect x="330" y="250" width="370" height="70" rx="10" fill="{WOOD}" stroke="{WOOD_DARK}" stroke-width="5"/>
  <text x="515" y="300" text-anchor="middle" {FONT} font-size="40" fill="{CREAM}">Plattervale</text>
{awning(190, 340, 650)}
{window(220, 450, 180, 150)}
{window(630, 450, 180, 150)}
  <rect x="440" y="430" width="150" height="200" rx="8" fill="{WOOD_DARK}"/>
  <rect x="452" y="442" width="126" height="188" fill="{WOOD}"/>
  <rect x="470" y="460" width="90" height="70" fill="{GLASS}"/>
  <circle cx="560" cy="545" r="7" fill="{GOLD}"/>
  <rect x="0" y="630" width="{W}" height="30" fill="#8a8f9c"/>
  <rect x="0" y="660" width="{W}" height="108" fill="#4b4f5c"/>
{lines}
  <rect x="925" y="380" width="10" height="250" fill="#2a2d38"/>
  <rect x="910" y="360" width="40" height="26" rx="6" fill="#2a2d38"/>""")


def steam(frame):
    """Three puffs rising and swelling; the frames follow one another in a loop."""
    puffs = []
    for i in range(3):
        t = (i + frame / 3.0) / 3.0
        y = 150 - t * 130
        r = 14 + t * 22
        puffs.append(f'  <circle cx="{50 + (10 if i % 2 else -10) * t:.1f}" cy="{y:.1f}" r="{r:.1f}" fill="#ffffff" '
                     f'fill-opacity="{0.75 - t * 0.6:.2f}"/>')
    return svg(100, 180, "\n".join(puffs))


def sign(lit):
    glow = GOLD if lit else "#6b5a2a"
    halo = f'  <rect x="2" y="2" width="136" height="56" rx="16" fill="{GOLD}" fill-opacity="0.25"/>' if lit else ""
    return svg(140, 60, f"""{halo}
  <rect x="8" y="8" width="124" height="44" rx="10" fill="#1f2a44" stroke="{glow}" stroke-width="4"/>
  <text x="70" y="40" text-anchor="middle" {FONT} font-size="24" fill="{glow}">OPEN</text>""")


def lamp(strength):
    return svg(120, 120, f"""  <circle cx="60" cy="60" r="56" fill="{GLASS}" fill-opacity="{0.12 + 0.08 * strength:.2f}"/>
  <circle cx="60" cy="60" r="34" fill="{GLASS}" fill-opacity="{0.25 + 0.1 * strength:.2f}"/>
  <circle cx="60" cy="60" r="12" fill="#fff6da"/>""")


def main():
    folder = sys.argv[1]
    drawings = {"street": street()}
    for frame in range(3):
        drawings[f"steam/{frame + 1:02d}"] = steam(frame)
        drawings[f"lamp/{frame + 1:02d}"] = lamp(frame if frame < 2 else 1)
    drawings["sign/01"] = sign(True)
    drawings["sign/02"] = sign(False)
    for name, drawing in drawings.items():
        path = os.path.join(folder, name + ".svg")
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w") as out:
            out.write(drawing)


if __name__ == "__main__":
    main()
