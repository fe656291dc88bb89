"""Writes the level panels' flat drawings as SVG: panels/medal.svg, panels/upgrade_slot_<state>.svg
and upgrade/<upgrade>_<level>.svg (an emblem per upgrade with one to three level pips)."""
import os
import sys

INK = "#3b2a1e"


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">{body}</svg>\n')


def medal():
    return svg(64, 80,
               '<path d="M18 0h12l6 30h-12zM46 0h-12l-6 30h12z" fill="#c0392b"/>'
               f'<circle cx="32" cy="50" r="26" fill="#e8b923" stroke="{INK}" stroke-width="3"/>'
               '<circle cx="32" cy="50" r="17" fill="#f7d766"/>'
               '<path d="M32 37l4 9h9l-7 6 3 9-9-6-9 6 3-9-7-6h9z" fill="#c98f10"/>')


SLOT_FILLS = {"normal": "#5b3b28", "hover": "#7a5036", "pressed": "#4a2f20"}


def slot(fill):
    return svg(140, 150,
               f'<rect x="3" y="3" width="134" height="144" rx="14" fill="{fill}" stroke="#e8c98f" stroke-width="4"/>'
               '<rect x="30" y="20" width="80" height="80" rx="10" fill="#f3e4c4"/>')


# Each upgrade's emblem over a 64 x 64 disc.
EMBLEMS = {
    "table": f'<ellipse cx="32" cy="28" rx="20" ry="8" fill="#a86b3c"/><rect x="29" y="30" width="6" height="18" fill="{INK}"/>'
             f'<rect x="22" y="46" width="20" height="4" fill="{INK}"/>',
    "podium": f'<rect x="14" y="34" width="36" height="14" fill="#b03a48"/><rect x="20" y="26" width="24" height="8" fill="#d95763"/>'
              f'<path d="M30 8h6v14h-6z" fill="{INK}"/><circle cx="33" cy="9" r="5" fill="{INK}"/>',
    "drink_station": '<path d="M20 14h24l-4 34h-16z" fill="#7fc8e8"/><path d="M22 24h20l-3 24h-14z" fill="#e86f51"/>'
                     f'<rect x="36" y="6" width="3" height="16" fill="{INK}"/>',
    "gas": '<path d="M32 8c10 12 16 20 16 28a16 16 0 0 1-32 0c0-6 4-12 8-16 0 6 2 10 6 10-2-8 0-16 2-22z" fill="#f08a24"/>'
           '<path d="M32 30c5 5 7 9 7 12a7 7 0 0 1-14 0c0-4 3-8 7-12z" fill="#ffd34e"/>',
    "waiter": f'<circle cx="32" cy="18" r="9" fill="#f2c9a0"/><path d="M18 50c0-14 6-20 14-20s14 6 14 20z" fill="{INK}"/>'
              '<path d="M28 32l4 6 4-6z" fill="#ffffff"/><path d="M8 30l10 0M6 38l12 0" stroke="#f3e4c4" stroke-width="3"/>',
    "mood": '<circle cx="32" cy="30" r="18" fill="#ffd34e"/>'
            f'<circle cx="25" cy="26" r="3" fill="{INK}"/><circle cx="39" cy="26" r="3" fill="{INK}"/>'
            f'<path d="M22 34q10 10 20 0" fill="none" stroke="{INK}" stroke-width="3"/>',
}


def icon(name, level):
    pips = "".join(f'<circle cx="{32 + (i - (level - 1) / 2) * 12}" cy="57" r="4" fill="#e8b923" stroke="{INK}"/>'
                   for i in range(level))
    return svg(64, 64, f'<circle cx="32" cy="32" r="31" fill="#f3e4c4"/>{EMBLEMS[name]}{pips}')


def write(folder, name, text):
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "w", encoding="utf-8") as out:
        out.write(text)


def main():
    root = sys.argv[1]
    write(os.path.join(root, "panels"), "medal.svg", medal())
    for state, fill in SLOT_FILLS.items():
        write(os.path.join(root, "panels"), f"upgrade_slot_{state}.svg", slot(fill))
    for name in EMBLEMS:
        for level in (1, 2, 3):
            write(os.path.join(root, "upgrade"), f"{name}_{level}.svg", icon(name, level))


main()
