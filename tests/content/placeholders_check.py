#!/usr/bin/env python3
"""Checks tools/content/placeholders.py on a temporary asset tree: only the missing .png that an
ini names is made, as 8-bit RGBA non-interlaced at the size sizes.tsv gives, and reruns give the
same bytes."""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

ROOT = os.path.abspath(os.path.join(os.path.dirname(__file__), '..', '..'))
TOOL = os.path.join(ROOT, 'tools', 'content', 'placeholders.py')
sys.path.insert(0, os.path.join(ROOT, 'tools', 'content'))
import pngio  # noqa: E402

INI = '''// generated, do not edit
[Screen]
button = ui/missing_button.png // the one to make
there = "ui/there.png"
quoted = "ui/quoted_missing.png"
in_quotes = "a//b.png"
// old = ui/commented_out.png
photo = ui/photo.jpg
template = ui/tag_#N#.png
upper = ui/UPPER.PNG
absolute = /ui/absolute.png
escape = ../outside.png
inner = ui/../outside2.png
colour = 0,0,0,1
empty =
'''
SIZES = '# test sizes\nui/missing_*.png\t96x40\nui/*.png\t20x20\n'

failures = []


def expect(ok, what):
    if not ok:
        failures.append(what)


def tree(base):
    assets = os.path.join(base, 'assets')
    os.makedirs(os.path.join(assets, 'config'))
    os.makedirs(os.path.join(assets, 'ui'))
    with open(os.path.join(assets, 'config', 'screen.ini'), 'w') as f:
        f.write(INI)
    pngio.write_png(os.path.join(assets, 'ui', 'there.png'), 2, 2, [b'\x01\x02\x03\x04' * 2] * 2)
    sizes = os.path.join(base, 'sizes.tsv')
    with open(sizes, 'w') as f:
        f.write(SIZES)
    return assets, sizes


def files(root):
    out = {}
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            with open(path, 'rb') as f:
                out[os.path.relpath(path, root).replace(os.sep, '/')] = f.read()
    return out


def run(assets, sizes):
    result = subprocess.run([sys.executable, TOOL, assets, '--sizes', sizes],
                            capture_output=True, text=True)
    expect(result.returncode == 0, f'exit {result.returncode}: {result.stderr}')
    return result.stdout


def header(data):
    expect(data[:8] == b'\x89PNG\r\n\x1a\n', 'PNG signature')
    length, kind = struct.unpack('>I4s', data[8:16])
    expect(kind == b'IHDR' and length == 13, 'IHDR first')
    return struct.unpack('>IIBBBBB', data[16:29])


def main():
    with tempfile.TemporaryDirectory() as base:
        first, second = os.path.join(base, 'one'), os.path.join(base, 'two')
        assets, sizes = tree(first)
        before = files(assets)
        printed = run(assets, sizes)
        after = files(assets)

        made = sorted(set(after) - set(before))
        expect(made == ['ui/missing_button.png', 'ui/quoted_missing.png'], f'made {made}')
        expect(all(after[n] == before[n] for n in before), 'an existing file was changed')
        expect(printed.splitlines() == ['placeholder: ui/missing_button.png 96x40',
                                        'placeholder: ui/quoted_missing.png 20x20'], f'printed {printed!r}')

        data = after.get('ui/missing_button.png', b'')
        width, height, depth, colour, _, _, interlace = header(data)
        expect((width, height) == (96, 40), f'size {width}x{height}')
        expect((depth, colour, interlace) == (8, 6, 0), f'depth {depth} colour {colour} interlace {interlace}')

        # Border darker than the fill; the label puts a third colour in the middle band.
        _, _, rows = pngio.read_png(os.path.join(assets, 'ui', 'missing_button.png'))
        px = lambda x, y: rows[y][4 * x:4 * x + 4]  # noqa: E731
        fill, border = px(1, 1), px(0, 0)
        expect(sum(border[:3]) < sum(fill[:3]), 'border not darker than the fill')
        expect(all(px(x, y) == border for x in range(width) for y in (0, height - 1)), 'top/bottom border')
        expect(all(px(x, y) == border for y in range(height) for x in (0, width - 1)), 'left/right border')
        middle = {px(x, height // 2) for x in range(1, width - 1)} | {px(x, height // 2 - 1) for x in range(1, width - 1)}
        expect(len(middle) == 2, f'label colours in the middle rows: {len(middle)}')
        expect(all(p[3] == 255 for row in range(height) for p in [px(x, row) for x in range(width)]), 'opaque')

        # A second run makes nothing more; a fresh tree gives the same bytes.
        expect(run(assets, sizes) == '', 'second run in the same tree made something')
        expect(files(assets) == after, 'second run changed the tree')
        assets2, sizes2 = tree(second)
        run(assets2, sizes2)
        expect(files(assets2) == after, 'a rerun in a fresh tree gave different bytes')

        # A size over the limit is refused.
        bad = os.path.join(base, 'bad.tsv')
        with open(bad, 'w') as f:
            f.write('*.png\t4096x16\n')
        shutil.rmtree(os.path.join(assets2, 'ui'))
        result = subprocess.run([sys.executable, TOOL, assets2, '--sizes', bad], capture_output=True, text=True)
        expect(result.returncode != 0 and '2048' in result.stderr, f'oversize accepted: {result.stderr!r}')

    for failure in failures:
        print(f'FAIL: {failure}', file=sys.stderr)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
