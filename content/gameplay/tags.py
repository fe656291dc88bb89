#!/usr/bin/env python3
"""Writes the dish's number tags as SVG: tags.py <count> <folder> makes number_1.svg to
number_<count>.svg, a pill with the number drawn in strokes (no font, so every machine renders
the same pixels)."""
import os
import sys

# Each digit in a 6 x 10 box.
DIGITS = {
    '0': 'M0 0 H6 V10 H0 Z',
    '1': 'M1.5 2 L3.5 0 V10',
    '2': 'M0 0 H6 V5 H0 V10 H6',
    '3': 'M0 0 H6 V10 H0 M1.5 5 H6',
    '4': 'M0 0 V6 H6 M5 0 V10',
    '5': 'M6 0 H0 V5 H6 V10 H0',
    '6': 'M6 0 H0 V10 H6 V5 H0',
    '7': 'M0 0 H6 L2.5 10',
    '8': 'M0 0 H6 V10 H0 Z M0 5 H6',
    '9': 'M6 5 H0 V0 H6 V10 H0',
}
WIDTH, HEIGHT = 26, 18
# Digits are drawn 0.8 wide, so two fit the pill.
ADVANCE = 7.2


def tag(number):
    text = str(number)
    left = (WIDTH - (len(text) * ADVANCE - 2.4)) / 2
    strokes = ''.join(
        f'<path transform="translate({left + i * ADVANCE:g} 4) scale(0.8 1)" d="{DIGITS[ch]}"/>' for i, ch in enumerate(text))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{WIDTH}" height="{HEIGHT}" '
            f'viewBox="0 0 {WIDTH} {HEIGHT}">\n'
            f'  <rect x="1" y="1" width="{WIDTH - 2}" height="{HEIGHT - 2}" rx="8" fill="#fffbe8" '
            f'stroke="#b0303a" stroke-width="1.6"/>\n'
            f'  <g fill="none" stroke="#b0303a" stroke-width="1.9" stroke-linecap="round" '
            f'stroke-linejoin="round">{strokes}</g>\n'
            f'</svg>\n')


def main(argv):
    if len(argv) != 3:
        raise SystemExit(__doc__)
    count, folder = int(argv[1]), argv[2]
    os.makedirs(folder, exist_ok=True)
    for number in range(1, count + 1):
        with open(os.path.join(folder, f'number_{number}.svg'), 'w', encoding='utf-8', newline='\n') as f:
            f.write(tag(number))


if __name__ == '__main__':
    main(sys.argv)
