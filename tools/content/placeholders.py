#!/usr/bin/env python3
"""Labelled flat-colour pictures for textures that the ini files name but no step made.

  placeholders.py <assets-root> [--sizes FILE] [--present FILE]

Scans every *.ini under <assets-root> for values ending in ".png" or ".jpg" that are relative
asset names, and writes each missing ".png" one (".jpg" names are left alone). The size comes
from the first matching glob in the sizes file (default content/placeholders/sizes.tsv, lines
"<glob> <width>x<height>"), else 64x64. --present names a file of relative names (one a line,
'#' comments) counted as existing though not under <assets-root>. One line is printed per
picture made. The output depends only on the names, so reruns give identical bytes.
"""
import colorsys
import fnmatch
import hashlib
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import pngio  # noqa: E402

DEFAULT_SIZE = (64, 64)
MAX_SIDE = 2048
HERE = os.path.dirname(os.path.abspath(__file__))
DEFAULT_SIZES = os.path.join(HERE, '..', '..', 'content', 'placeholders', 'sizes.tsv')

# 5x7 glyphs, one string of five '#'/'.' cells per row.
FONT = {
    'A': ['.###.', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
    'B': ['####.', '#...#', '#...#', '####.', '#...#', '#...#', '####.'],
    'C': ['.###.', '#...#', '#....', '#....', '#....', '#...#', '.###.'],
    'D': ['####.', '#...#', '#...#', '#...#', '#...#', '#...#', '####.'],
    'E': ['#####', '#....', '#....', '####.', '#....', '#....', '#####'],
    'F': ['#####', '#....', '#....', '####.', '#....', '#....', '#....'],
    'G': ['.###.', '#...#', '#....', '#.###', '#...#', '#...#', '.####'],
    'H': ['#...#', '#...#', '#...#', '#####', '#...#', '#...#', '#...#'],
    'I': ['.###.', '..#..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    'J': ['..###', '...#.', '...#.', '...#.', '...#.', '#..#.', '.##..'],
    'K': ['#...#', '#..#.', '#.#..', '##...', '#.#..', '#..#.', '#...#'],
    'L': ['#....', '#....', '#....', '#....', '#....', '#....', '#####'],
    'M': ['#...#', '##.##', '#.#.#', '#.#.#', '#...#', '#...#', '#...#'],
    'N': ['#...#', '#...#', '##..#', '#.#.#', '#..##', '#...#', '#...#'],
    'O': ['.###.', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'],
    'P': ['####.', '#...#', '#...#', '####.', '#....', '#....', '#....'],
    'Q': ['.###.', '#...#', '#...#', '#...#', '#.#.#', '#..#.', '.##.#'],
    'R': ['####.', '#...#', '#...#', '####.', '#.#..', '#..#.', '#...#'],
    'S': ['.####', '#....', '#....', '.###.', '....#', '....#', '####.'],
    'T': ['#####', '..#..', '..#..', '..#..', '..#..', '..#..', '..#..'],
    'U': ['#...#', '#...#', '#...#', '#...#', '#...#', '#...#', '.###.'],
    'V': ['#...#', '#...#', '#...#', '#...#', '#...#', '.#.#.', '..#..'],
    'W': ['#...#', '#...#', '#...#', '#.#.#', '#.#.#', '#.#.#', '.#.#.'],
    'X': ['#...#', '#...#', '.#.#.', '..#..', '.#.#.', '#...#', '#...#'],
    'Y': ['#...#', '#...#', '.#.#.', '..#..', '..#..', '..#..', '..#..'],
    'Z': ['#####', '....#', '...#.', '..#..', '.#...', '#....', '#####'],
    '0': ['.###.', '#...#', '#..##', '#.#.#', '##..#', '#...#', '.###.'],
    '1': ['..#..', '.##..', '..#..', '..#..', '..#..', '..#..', '.###.'],
    '2': ['.###.', '#...#', '....#', '...#.', '..#..', '.#...', '#####'],
    '3': ['####.', '....#', '....#', '.###.', '....#', '....#', '####.'],
    '4': ['...#.', '..##.', '.#.#.', '#..#.', '#####', '...#.', '...#.'],
    '5': ['#####', '#....', '####.', '....#', '....#', '#...#', '.###.'],
    '6': ['..##.', '.#...', '#....', '####.', '#...#', '#...#', '.###.'],
    '7': ['#####', '....#', '...#.', '..#..', '.#...', '.#...', '.#...'],
    '8': ['.###.', '#...#', '#...#', '.###.', '#...#', '#...#', '.###.'],
    '9': ['.###.', '#...#', '#...#', '.####', '....#', '...#.', '.##..'],
    '_': ['.....', '.....', '.....', '.....', '.....', '.....', '#####'],
    '-': ['.....', '.....', '.....', '#####', '.....', '.....', '.....'],
    '.': ['.....', '.....', '.....', '.....', '.....', '.##..', '.##..'],
}
BOX = ['#####', '#...#', '#...#', '#...#', '#...#', '#...#', '#####']
GLYPH_W, GLYPH_H = 5, 7


def strip_comment(text):
    """The text before a '//' that is not inside double quotes."""
    quoted = False
    for i, ch in enumerate(text):
        if ch == '"':
            quoted = not quoted
        elif not quoted and text.startswith('//', i):
            return text[:i]
    return text


def ini_values(path):
    with open(path, encoding='utf-8', errors='replace') as f:
        for line in f:
            line = strip_comment(line.rstrip('\r\n'))
            if '=' not in line:
                continue
            value = line.split('=', 1)[1].strip()
            if len(value) >= 2 and value[0] == '"' and value[-1] == '"':
                value = value[1:-1]
            yield value


def is_asset_name(value):
    if not (value.endswith('.png') or value.endswith('.jpg')):
        return False
    if value.startswith('/') or value.startswith('\\'):
        return False
    # A name template ("#N#" and the like) stands for files made elsewhere, not for one file.
    if '#' in value:
        return False
    parts = value.replace('\\', '/').split('/')
    return '..' not in parts and all(parts)


def referenced_names(root):
    names = set()
    for folder, dirs, files in os.walk(root):
        dirs.sort()
        for name in sorted(files):
            if name.endswith('.ini'):
                names.update(v for v in ini_values(os.path.join(folder, name)) if is_asset_name(v))
    return names


def read_sizes(path):
    """[(glob, (w, h))] in file order; a missing file means no rules."""
    rules = []
    if not os.path.isfile(path):
        return rules
    with open(path, encoding='utf-8') as f:
        for number, line in enumerate(f, 1):
            line = line.split('#', 1)[0].strip()
            if not line:
                continue
            fields = line.split()
            try:
                if len(fields) != 2:
                    raise ValueError
                w, h = (int(n) for n in fields[1].lower().split('x'))
            except ValueError:
                raise SystemExit(f'{path}:{number}: want "<glob> <width>x<height>"')
            if not (1 <= w <= MAX_SIDE and 1 <= h <= MAX_SIDE):
                raise SystemExit(f'{path}:{number}: {w}x{h}: each side must be 1..{MAX_SIDE}')
            rules.append((fields[0], (w, h)))
    return rules


def size_for(name, rules):
    for pattern, size in rules:
        if fnmatch.fnmatchcase(name, pattern):
            return size
    return DEFAULT_SIZE


def read_present(path):
    names = set()
    if path:
        with open(path, encoding='utf-8') as f:
            for line in f:
                line = line.split('#', 1)[0].strip()
                if line:
                    names.add(line)
    return names


def colours(name):
    """(fill, border, ink) RGBA bytes; the hue comes from the name so each texture keeps its colour."""
    digest = hashlib.sha1(name.encode('utf-8')).digest()
    hue = int.from_bytes(digest[:2], 'big') / 65536.0
    r, g, b = (round(c * 255) for c in colorsys.hsv_to_rgb(hue, 0.45, 0.85))
    fill = bytes((r, g, b, 255))
    border = bytes((r * 3 // 5, g * 3 // 5, b * 3 // 5, 255))
    light = (299 * r + 587 * g + 114 * b) // 1000 >= 128
    ink = b'\x20\x20\x20\xff' if light else b'\xf0\xf0\xf0\xff'
    return fill, border, ink


def layout(text, width, height):
    """(lines, scale): the split into lines that allows the largest whole scale inside a 2-px margin."""
    room_w, room_h = width - 4, height - 4
    best = None
    for count in range(1, len(text) + 1):
        per_line = -(-len(text) // count)
        lines = [text[i:i + per_line] for i in range(0, len(text), per_line)]
        text_w = per_line * (GLYPH_W + 1) - 1
        text_h = len(lines) * (GLYPH_H + 1) - 1
        scale = min(room_w // text_w, room_h // text_h)
        if scale >= 1 and (best is None or scale > best[1]):
            best = (lines, scale)
    if best:
        return best
    # Too small for the whole name: as much as fits at scale 1.
    columns = max(0, (room_w + 1) // (GLYPH_W + 1))
    rows = max(0, (room_h + 1) // (GLYPH_H + 1))
    lines = [text[i:i + columns] for i in range(0, len(text), columns)][:rows] if columns else []
    return lines, 1


def picture(name, width, height):
    fill, border, ink = colours(name)
    pixels = [bytearray(fill * width) for _ in range(height)]
    for x in range(width):
        pixels[0][4 * x:4 * x + 4] = border
        pixels[height - 1][4 * x:4 * x + 4] = border
    for row in pixels:
        row[0:4] = border
        row[4 * (width - 1):4 * width] = border
    text = os.path.basename(name).upper()
    lines, scale = layout(text, width, height)
    step_x, step_y = (GLYPH_W + 1) * scale, (GLYPH_H + 1) * scale
    top = (height - (len(lines) * step_y - scale)) // 2
    for index, line in enumerate(lines):
        left = (width - (len(line) * step_x - scale)) // 2
        y0 = top + index * step_y
        for column, ch in enumerate(line):
            glyph = FONT.get(ch, BOX)
            x0 = left + column * step_x
            for gy, cells in enumerate(glyph):
                for gx, cell in enumerate(cells):
                    if cell != '#':
                        continue
                    for y in range(y0 + gy * scale, y0 + (gy + 1) * scale):
                        row = pixels[y]
                        for x in range(x0 + gx * scale, x0 + (gx + 1) * scale):
                            row[4 * x:4 * x + 4] = ink
    return [bytes(row) for row in pixels]


def main(argv):
    args, sizes_path, present_path = [], DEFAULT_SIZES, None
    i = 1
    while i < len(argv):
        if argv[i] in ('--sizes', '--present') and i + 1 < len(argv):
            if argv[i] == '--sizes':
                sizes_path = argv[i + 1]
            else:
                present_path = argv[i + 1]
            i += 2
        elif argv[i].startswith('-'):
            raise SystemExit(__doc__)
        else:
            args.append(argv[i])
            i += 1
    if len(args) != 1:
        raise SystemExit(__doc__)
    root = args[0]
    rules = read_sizes(sizes_path)
    present = read_present(present_path)
    for name in sorted(referenced_names(root)):
        if not name.endswith('.png') or name in present:
            continue
        target = os.path.join(root, name)
        if os.path.exists(target):
            continue
        width, height = size_for(name, rules)
        os.makedirs(os.path.dirname(target) or '.', exist_ok=True)
        pngio.write_png(target, width, height, picture(name, width, height))
        print(f'placeholder: {name} {width}x{height}')


if __name__ == '__main__':
    main(sys.argv)
