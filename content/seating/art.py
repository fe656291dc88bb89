#!/usr/bin/env python3
"""The seating's drawings as SVG: chairs in the seven customer colours with their glow and combo
badges, the three tables, the number tablets (normal and lit), the VIP marks and fence, the food
on a plate from full to empty, the combo panel, and the mood bar.
Usage: art.py <folder>; <folder>/world_<n>/<name>.svg for each world's pictures, <folder>/<name>.svg
for the shared ones. Each world has its own chair and table: world 1's plain diner chair and cloth,
world 2's bentwood bistro chair and round marble-topped table, world 3's gilt-framed hall chair and
linen with a scalloped hem. A chair's seat keeps its customer colour everywhere, and every world's
pictures keep world 1's sizes and places (the seats and the waiter's cells depend on them)."""
import os
import sys

# Seat, backrest and trim of each chair colour, by the colour's lower-case name.
CHAIRS = {
    "no_color": ("#b08a62", "#8a6642", "#5e4329"),
    "red": ("#e2574c", "#b83a31", "#7a241e"),
    "green": ("#5cbf60", "#3f9443", "#27602a"),
    "blue": ("#4f86e0", "#3565b5", "#1f3f75"),
    "yellow": ("#f2cf48", "#cda52a", "#8a6c14"),
    "purple": ("#a46ad8", "#7f47b0", "#522b75"),
    "vip": ("#3a3a46", "#26262f", "#d9b23c"),
}
CHAIR_W, CHAIR_H = 40, 48
# Each world's table (cloth, rim, inner seam) and chair trim (None: each colour's own; else one
# for every chair but the VIP's gold): world 1's diner, world 2's bistro of dark wood and marble
# tops, world 3's grand hall of white linen and gold.
WORLDS = {
    1: {"cloth": "#f4efe4", "rim": "#b9a88a", "seam": "#d9cdb4", "trim": None, "style": "diner"},
    2: {"cloth": "#e9e6df", "rim": "#4a2a1c", "seam": "#b7b0a2", "trim": "#3b2416", "style": "bistro"},
    3: {"cloth": "#fbf8f0", "rim": "#c9a227", "seam": "#e6cf7a", "trim": "#b8901e", "style": "hall"},
}
# The highest table number a level may have.
TABLE_NUMBERS = 12
# Food frames, full to empty.
FOOD_FRAMES = 5
FOOD_W, FOOD_H = 30, 22
# Mood bar frames: frame k shows (9 - k) of 9 parts, from the happiest down.
MOOD_FRAMES = 10
MOOD_W, MOOD_H = 48, 10


def svg(width, height, body):
    return f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">\n  {body}\n</svg>\n'


def chair(seat, back, trim, style):
    # Faces right: the backrest stands on the left, the seat at the same height in every world.
    if style == "bistro":
        # Bentwood: a looped back, a round seat and bent legs.
        return svg(CHAIR_W, CHAIR_H, f"""<path d="M10 34 V12 Q10 3 16 4 Q20 5 17 14 L15 30" fill="none" stroke="{trim}" stroke-width="3.5" stroke-linecap="round"/>
  <ellipse cx="12.5" cy="16" rx="3" ry="7" fill="{back}"/>
  <path d="M12 37 Q9 42 7 46 M30 37 Q33 42 35 46" fill="none" stroke="{trim}" stroke-width="3" stroke-linecap="round"/>
  <path d="M11 42 Q21 39 31 42" fill="none" stroke="{trim}" stroke-width="1.5"/>
  <ellipse cx="21" cy="32.5" rx="16" ry="5.5" fill="{seat}" stroke="{trim}" stroke-width="2"/>""")
    if style == "hall":
        # Gilt frame: a tall cushioned back under a crest, a padded seat with buttons, curved legs.
        return svg(CHAIR_W, CHAIR_H, f"""<path d="M4 34 V8 Q4 2 9 2 Q14 2 14 8 V34 Z" fill="{back}" stroke="{trim}" stroke-width="2"/>
  <circle cx="9" cy="3" r="2.2" fill="{trim}"/>
  <circle cx="9" cy="14" r="1.3" fill="{trim}"/><circle cx="9" cy="22" r="1.3" fill="{trim}"/>
  <path d="M8 37 Q6 42 9 46 M32 37 Q34 42 31 46" fill="none" stroke="{trim}" stroke-width="3" stroke-linecap="round"/>
  <path d="M5 29 H37 Q38 37 33 38 H9 Q4 37 5 29 Z" fill="{seat}" stroke="{trim}" stroke-width="2"/>
  <circle cx="15" cy="33" r="1.1" fill="{trim}"/><circle cx="21" cy="33" r="1.1" fill="{trim}"/><circle cx="27" cy="33" r="1.1" fill="{trim}"/>""")
    return svg(CHAIR_W, CHAIR_H, f"""<rect x="4" y="4" width="9" height="30" rx="3" fill="{back}" stroke="{trim}" stroke-width="2"/>
  <rect x="6" y="28" width="30" height="9" rx="3" fill="{seat}" stroke="{trim}" stroke-width="2"/>
  <rect x="8" y="37" width="4" height="9" fill="{trim}"/>
  <rect x="30" y="37" width="4" height="9" fill="{trim}"/>""")


def glow():
    return svg(52, 60, """<defs><radialGradient id="g" cx="0.5" cy="0.55" r="0.5">
    <stop offset="0" stop-color="#fff3a0" stop-opacity="0.9"/>
    <stop offset="1" stop-color="#ffd43b" stop-opacity="0"/></radialGradient></defs>
  <ellipse cx="26" cy="32" rx="26" ry="28" fill="url(#g)"/>""")


def badge(label):
    if not label:
        return svg(4, 4, '<rect x="0" y="0" width="4" height="4" fill="#000000" fill-opacity="0"/>')
    return svg(30, 30, f"""<circle cx="15" cy="15" r="13" fill="#ffcf3f" stroke="#a56d00" stroke-width="2.5"/>
  <text x="15" y="20" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="13"
        fill="#6b3f00">{label}</text>""")


def table(width, height, look):
    if look["style"] == "bistro":
        # A round-cornered marble top on a dark wood rim, a vein or two across it.
        r = min(width - 8, height - 12) / 2
        return svg(width, height, f"""<rect x="5" y="9" width="{width - 8}" height="{height - 12}" rx="{r}" fill="#000000" fill-opacity="0.2"/>
  <rect x="2" y="2" width="{width - 8}" height="{height - 12}" rx="{r}" fill="{look['cloth']}" stroke="{look['rim']}" stroke-width="4"/>
  <rect x="7" y="7" width="{width - 18}" height="{height - 22}" rx="{r - 5}" fill="none" stroke="#ffffff" stroke-opacity="0.6" stroke-width="1.5"/>
  <path d="M{width * 0.2:.0f} {height * 0.3:.0f} Q{width * 0.4:.0f} {height * 0.2:.0f} {width * 0.55:.0f} {height * 0.35:.0f} T{width * 0.8:.0f} {height * 0.45:.0f}" fill="none" stroke="{look['seam']}" stroke-width="1.2"/>
  <path d="M{width * 0.25:.0f} {height * 0.65:.0f} Q{width * 0.4:.0f} {height * 0.58:.0f} {width * 0.5:.0f} {height * 0.68:.0f}" fill="none" stroke="{look['seam']}" stroke-width="1"/>""")
    if look["style"] == "hall":
        # White linen with a scalloped gilt hem and a medallion at each corner.
        inner_w, inner_h = width - 8, height - 12
        hem = "".join(f'<path d="M{x:.1f} {inner_h + 2} q{inner_w / 8 / 2:.1f} 6 {inner_w / 8:.1f} 0" fill="{look["cloth"]}" stroke="{look["rim"]}" stroke-width="1.5"/>'
                      for x in [2 + inner_w / 8 * k for k in range(8)])
        corners = "".join(f'<path d="M{x} {y - 4} L{x + 4} {y} L{x} {y + 4} L{x - 4} {y} Z" fill="{look["rim"]}"/>'
                          for x in (12, width - 18) for y in (12, height - 22))
        return svg(width, height, f"""<rect x="5" y="9" width="{inner_w}" height="{inner_h}" rx="4" fill="#000000" fill-opacity="0.2"/>
  <rect x="2" y="2" width="{inner_w}" height="{inner_h}" rx="4" fill="{look['cloth']}" stroke="{look['rim']}" stroke-width="2.5"/>
  {hem}
  <rect x="8" y="8" width="{width - 20}" height="{height - 24}" rx="2" fill="none" stroke="{look['seam']}" stroke-width="1.5"/>
  {corners}""")
    return svg(width, height, f"""<rect x="5" y="9" width="{width - 8}" height="{height - 12}" rx="12" fill="#000000" fill-opacity="0.2"/>
  <rect x="2" y="2" width="{width - 8}" height="{height - 12}" rx="12" fill="{look['cloth']}" stroke="{look['rim']}" stroke-width="3"/>
  <rect x="10" y="9" width="{width - 24}" height="{height - 28}" rx="8" fill="none" stroke="{look['seam']}" stroke-width="2" stroke-dasharray="6 4"/>""")


def tablet(number, lit):
    face, rim = ("#ffe066", "#c77d00") if lit else ("#ffffff", "#6d6d6d")
    return svg(28, 28, f"""<circle cx="14" cy="14" r="12" fill="{face}" stroke="{rim}" stroke-width="2.5"/>
  <text x="14" y="19" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="13"
        fill="#333333">{number}</text>""")


def vip_mark(lit):
    face = "#ffd23f" if lit else "#d9b23c"
    glow_ring = '<rect x="0" y="0" width="56" height="30" rx="9" fill="#fff2a8" fill-opacity="0.7"/>' if lit else ""
    return svg(56, 30, f"""{glow_ring}
  <rect x="3" y="3" width="50" height="24" rx="7" fill="#2b2b35" stroke="{face}" stroke-width="3"/>
  <text x="28" y="21" text-anchor="middle" font-family="DejaVu Sans" font-weight="bold" font-size="14"
        fill="{face}">VIP</text>""")


def fence():
    posts = "".join(f'<rect x="{x}" y="6" width="6" height="30" rx="2" fill="#c9a227" stroke="#7d6210" stroke-width="1.5"/>'
                    for x in (4, 77, 150))
    return svg(160, 40, f"""<path d="M 7 12 Q 43 30 80 12 Q 116 30 153 12" fill="none" stroke="#b3202a" stroke-width="4"/>
  {posts}""")


def food_sheet():
    parts = []
    for frame in range(FOOD_FRAMES):
        x0 = frame * FOOD_W
        parts.append(f'<ellipse cx="{x0 + 15}" cy="12" rx="13" ry="9" fill="#ffffff" stroke="#9a9a9a" stroke-width="1.5"/>')
        left = FOOD_FRAMES - 1 - frame  # food left, in quarters
        if left > 0:
            rx = 3 + 2.2 * left
            ry = 2 + 1.4 * left
            parts.append(f'<ellipse cx="{x0 + 15}" cy="11" rx="{rx:.1f}" ry="{ry:.1f}" fill="#d9822b"/>')
            parts.append(f'<ellipse cx="{x0 + 13}" cy="10" rx="{rx * 0.45:.1f}" ry="{ry * 0.4:.1f}" fill="#7cb342"/>')
    return svg(FOOD_W * FOOD_FRAMES, FOOD_H, "\n  ".join(parts))


def combo_panel():
    return svg(96, 40, """<rect x="3" y="5" width="90" height="32" rx="14" fill="#000000" fill-opacity="0.25"/>
  <rect x="1" y="2" width="90" height="32" rx="14" fill="#ffcf3f" stroke="#a56d00" stroke-width="3"/>""")


def mood_sheet():
    parts = []
    colours = ["#4caf50", "#4caf50", "#8bc34a", "#8bc34a", "#cddc39", "#ffc107", "#ff9800", "#ff5722", "#f44336",
               "#f44336"]
    for frame in range(MOOD_FRAMES):
        x0 = frame * MOOD_W
        filled = (MOOD_FRAMES - 1 - frame) / (MOOD_FRAMES - 1)
        parts.append(f'<rect x="{x0 + 1}" y="1" width="{MOOD_W - 2}" height="{MOOD_H - 2}" rx="3" fill="#333333" stroke="#111111" stroke-width="1"/>')
        if filled > 0:
            parts.append(f'<rect x="{x0 + 2}" y="2" width="{(MOOD_W - 4) * filled:.1f}" height="{MOOD_H - 4}" rx="2" fill="{colours[frame]}"/>')
    return svg(MOOD_W * MOOD_FRAMES, MOOD_H, "\n  ".join(parts))


def main():
    out = sys.argv[1]
    pictures = {}
    for number, look in WORLDS.items():
        world = f"world_{number}"
        os.makedirs(os.path.join(out, world), exist_ok=True)
        for name, (seat, back, trim) in CHAIRS.items():
            pictures[f"{world}/chair_{name}"] = chair(seat, back, trim if name == "vip" else look["trim"] or trim,
                                                         look["style"])
        pictures[f"{world}/chair_glow"] = glow()
        for level, label in (("none", ""), ("2", "x2"), ("3", "x3"), ("4", "x4")):
            pictures[f"{world}/combo_{level}"] = badge(label)
        for seats, (width, height) in {2: (72, 72), 4: (88, 104), 6: (88, 148)}.items():
            pictures[f"{world}/table_{seats}"] = table(width, height, look)
        for table_number in range(1, TABLE_NUMBERS + 1):
            pictures[f"{world}/tablet_{table_number}"] = tablet(table_number, False)
            pictures[f"{world}/tablet_active_{table_number}"] = tablet(table_number, True)
        pictures[f"{world}/vip"] = vip_mark(False)
        pictures[f"{world}/vip_active"] = vip_mark(True)
        pictures[f"{world}/fence"] = fence()
        pictures[f"{world}/food"] = food_sheet()
        pictures[f"{world}/combo_panel"] = combo_panel()
    pictures["mood"] = mood_sheet()
    for name, text in pictures.items():
        with open(os.path.join(out, name + ".svg"), "w", encoding="utf-8") as handle:
            handle.write(text)


if __name__ == "__main__":
    main()
