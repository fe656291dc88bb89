#!/usr/bin/env python3
"""Writes the trophies' popup pictures as SVG: trophies.py <folder> makes popup_<name>.svg for
each of the nineteen trophies (lower-case names). A cup, a medal or a star in bronze, silver or
gold, with an emblem of its own; the expert ones stand on a blue badge. Shapes only, no font, so
every machine renders the same pixels."""
import os
import sys

SIZE = 256
INK = '#4a2f10'
METALS = {
    # body, shade, rim
    'bronze': ('#d08a45', '#a8652a', '#f0b47a'),
    'silver': ('#c4ced6', '#8e9ba6', '#eef3f6'),
    'gold': ('#f4c430', '#c8961a', '#fff1a8'),
}


def badge():
    return ('<circle cx="128" cy="128" r="124" fill="#2c4f8c"/>'
            '<circle cx="128" cy="128" r="114" fill="none" stroke="#9fc0ee" stroke-width="6"/>')


def cup(metal):
    body, shade, rim = METALS[metal]
    return (f'<path d="M70 40 H186 V92 C186 140 158 164 128 164 C98 164 70 140 70 92 Z" fill="{body}"/>'
            f'<path d="M70 56 C40 56 36 100 74 118" fill="none" stroke="{shade}" stroke-width="12"/>'
            f'<path d="M186 56 C216 56 220 100 182 118" fill="none" stroke="{shade}" stroke-width="12"/>'
            f'<rect x="116" y="160" width="24" height="34" fill="{shade}"/>'
            f'<rect x="84" y="192" width="88" height="22" rx="6" fill="{body}"/>'
            f'<rect x="74" y="212" width="108" height="14" rx="4" fill="{shade}"/>'
            f'<rect x="70" y="36" width="116" height="10" rx="5" fill="{rim}"/>'), (128, 100)


def medal(metal):
    body, shade, rim = METALS[metal]
    return ('<path d="M84 16 H124 L144 104 H104 Z" fill="#c0392b"/>'
            '<path d="M172 16 H132 L112 104 H152 Z" fill="#2e6fb7"/>'
            f'<circle cx="128" cy="160" r="74" fill="{shade}"/>'
            f'<circle cx="128" cy="160" r="64" fill="{body}"/>'
            f'<circle cx="128" cy="160" r="64" fill="none" stroke="{rim}" stroke-width="4"/>'), (128, 160)


def star(metal):
    body, shade, rim = METALS[metal]
    points = '128,14 159,92 242,96 177,148 199,230 128,184 57,230 79,148 14,96 97,92'
    inner = '128,40 150,100 212,103 164,142 180,204 128,170 76,204 92,142 44,103 106,100'
    return (f'<polygon points="{points}" fill="{shade}"/>'
            f'<polygon points="{inner}" fill="{body}"/>'
            f'<polygon points="{inner}" fill="none" stroke="{rim}" stroke-width="3"/>'), (128, 138)


# Emblems are drawn around (0, 0), about 70 pixels across.
def pips(count, y=26):
    step = 18
    left = -(count - 1) * step / 2
    return ''.join(f'<circle cx="{left + i * step:g}" cy="{y}" r="6" fill="{INK}"/>' for i in range(count))


EMBLEMS = {
    'door': f'<path d="M-20 30 V-10 C-20 -36 20 -36 20 -10 V30 Z" fill="{INK}"/><circle cx="10" cy="6" r="4" fill="#ffffff"/>',
    'person': f'<circle cx="0" cy="-16" r="13" fill="{INK}"/><path d="M-24 26 C-24 -4 24 -4 24 26 Z" fill="{INK}"/>',
    'heart': f'<path d="M0 26 C-40 -2 -24 -34 0 -14 C24 -34 40 -2 0 26 Z" fill="#c0392b"/>',
    'bowtie': f'<path d="M-32 -16 L0 0 L-32 16 Z M32 -16 L0 0 L32 16 Z" fill="{INK}"/><circle r="7" fill="{INK}"/>',
    'cloche': f'<path d="M-26 8 C-26 -20 26 -20 26 8 Z" fill="{INK}"/><circle cx="0" cy="-20" r="5" fill="{INK}"/>'
              f'<ellipse cx="0" cy="14" rx="36" ry="6" fill="{INK}"/>',
    'chef_hat': f'<circle cx="-14" cy="-10" r="14" fill="#ffffff"/><circle cx="14" cy="-10" r="14" fill="#ffffff"/>'
                f'<circle cx="0" cy="-18" r="15" fill="#ffffff"/><rect x="-18" y="-6" width="36" height="26" fill="#ffffff"/>'
                f'<rect x="-18" y="14" width="36" height="6" fill="{INK}"/>',
    'plate': f'<circle r="22" fill="none" stroke="{INK}" stroke-width="6"/><rect x="-38" y="-22" width="5" height="44" fill="{INK}"/>'
             f'<rect x="33" y="-22" width="5" height="44" fill="{INK}"/>',
    'infinity': f'<path d="M0 0 C-12 -20 -36 -20 -36 0 C-36 20 -12 20 0 0 C12 -20 36 -20 36 0 C36 20 12 20 0 0 Z" '
                f'fill="none" stroke="{INK}" stroke-width="8"/>',
    'smile': f'<circle r="30" fill="none" stroke="{INK}" stroke-width="6"/><circle cx="-10" cy="-8" r="4" fill="{INK}"/>'
             f'<circle cx="10" cy="-8" r="4" fill="{INK}"/><path d="M-15 6 C-8 18 8 18 15 6" fill="none" stroke="{INK}" stroke-width="5"/>',
    'check': f'<path d="M-26 0 L-8 18 L26 -18" fill="none" stroke="{INK}" stroke-width="10" stroke-linecap="round" stroke-linejoin="round"/>',
    'crown': f'<path d="M-32 18 L-32 -16 L-16 0 L0 -24 L16 0 L32 -16 L32 18 Z" fill="{INK}"/>',
    'small_star': f'<polygon points="0,-28 8,-9 28,-9 12,4 18,24 0,12 -18,24 -12,4 -28,-9 -8,-9" fill="{INK}"/>',
}

# name: (shape, metal, emblem, pips, expert badge)
TROPHIES = {
    'great_opening': ('cup', 'bronze', 'door', 0, False),
    'first_customer': ('medal', 'bronze', 'person', 0, False),
    'sweet_success': ('cup', 'silver', 'heart', 0, False),
    'garcon': ('medal', 'bronze', 'bowtie', 0, False),
    'waiter': ('medal', 'silver', 'cloche', 0, False),
    'restaurateur': ('medal', 'gold', 'chef_hat', 0, False),
    '1st_restaurant': ('star', 'bronze', 'plate', 1, False),
    '2nd_restaurant': ('star', 'silver', 'plate', 2, False),
    '3rd_restaurant': ('star', 'gold', 'plate', 3, False),
    '1st_restaurant_expert': ('star', 'bronze', 'plate', 1, True),
    '2nd_restaurant_expert': ('star', 'silver', 'plate', 2, True),
    '3rd_restaurant_expert': ('star', 'gold', 'plate', 3, True),
    'endless_1': ('medal', 'bronze', 'infinity', 1, False),
    'endless_2': ('medal', 'silver', 'infinity', 2, False),
    'endless_3': ('medal', 'gold', 'infinity', 3, False),
    'happy_coin': ('medal', 'gold', 'smile', 0, False),
    'game_complete': ('cup', 'gold', 'check', 0, False),
    'game_complete_expert': ('cup', 'gold', 'small_star', 0, True),
    'true_restaurateur': ('cup', 'gold', 'crown', 0, False),
}
SHAPES = {'cup': cup, 'medal': medal, 'star': star}


def picture(shape, metal, emblem, count, expert):
    body, (x, y) = SHAPES[shape](metal)
    mark = EMBLEMS[emblem] + (pips(count, 34) if count else '')
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{SIZE}" height="{SIZE}" viewBox="0 0 {SIZE} {SIZE}">'
            f'{badge() if expert else ""}{body}<g transform="translate({x} {y}) scale(0.8)">{mark}</g></svg>\n')


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    for name, spec in TROPHIES.items():
        with open(os.path.join(folder, f'popup_{name}.svg'), 'w') as out:
            out.write(picture(*spec))


if __name__ == '__main__':
    main()
