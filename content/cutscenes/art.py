#!/usr/bin/env python3
"""The cut-scenes' pictures as SVG. Usage: art.py <folder>.

Writes caption.svg (the band the texts stand on, shared by every stage) and, per cut-scene,
cutscene0N/<name>.svg: a backdrop of 1024 x 768 per stage and the figures and props drawn over
it, each at its size on the screen. Strips of frames lie side by side; the stage scripts
(cutscene0N/stage_M.ini) give their frame sizes and place every picture by its centre in screen
pixels: change both together.

The waiter, the cook, the cat and the customers are the game's own drawings (content/waiter,
content/cook, content/cat, content/characters) scaled up, so they look the same here as in a
level; the awnings are the menu street's (content/menu_stage). World 1 keeps the diner's brick and tomato, world 2 a riverside sage and cream, world 3 a
grand hall's burgundy and gold."""
import importlib.util
import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))


def shared(area, name):
    spec = importlib.util.spec_from_file_location(name, os.path.join(HERE, '..', area, name + '.py'))
    module = importlib.util.module_from_spec(spec)
    spec.loader.exec_module(module)
    return module


WAITER = shared('waiter', 'waiter')
COOK = shared('cook', 'cook')
CAT = shared('cat', 'cat')
PEOPLE = shared('characters', 'figures')
STREET = shared('menu_stage', 'art')

W, H = 1024, 768
FONT = 'font-family="DejaVu Sans" font-weight="bold"'
CREAM, INK, OUTLINE = '#f6ead2', '#2f2a33', '#3b2a22'
# World 1: the diner (as the menu's street).
BRICK, BRICK_DARK, WOOD, WOOD_DARK = '#b5523b', '#7d3626', '#9c6b3c', '#5e3b1c'
TOMATO, GOLD, GLASS = '#d9534f', '#f7c948', '#ffd98a'
GRASS, GRASS_DARK, PAVEMENT, ROAD = '#86b35c', '#6f9a48', '#cfc8ba', '#5b5f66'
# World 2: the riverside bistro.
SAGE, SAGE_DARK, STONE, STONE_DARK, RIVER = '#5f9e8f', '#2f5d57', '#e3d6ba', '#b9a884', '#6fa8c9'
# World 3: the grand hall.
WINE, WINE_DARK, MARBLE, NIGHT = '#7a2340', '#4a1530', '#efe8dc', '#1d2340'
# The customers' colours (config/game/people.ini), as they tint the grey cloth.
COLOURS = {'red': (0.93, 0.3, 0.3), 'green': (0.4, 0.85, 0.35), 'blue': (0.35, 0.55, 0.95),
           'yellow': (0.98, 0.85, 0.3), 'purple': (0.7, 0.45, 0.9)}


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def rect(x, y, w, h, fill, extra=''):
    return f'<rect x="{x}" y="{y}" width="{w}" height="{h}" fill="{fill}"{extra}/>'


def at(x, y, scale, body):
    return f'<g transform="translate({x} {y}) scale({scale})">{body}</g>'


def gradient(name, top, bottom):
    return (f'<defs><linearGradient id="{name}" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{top}"/>'
            f'<stop offset="1" stop-color="{bottom}"/></linearGradient></defs>')


def sky(top, bottom):
    return gradient('sky', top, bottom) + rect(0, 0, W, H, 'url(#sky)')


# ---- figures: each drawn with its feet at (0, 0) of its group ----

def waiter(pose='down', beat=0, facing='D', step=0):
    return f'<g transform="translate(-30 -110)">{WAITER.waiter(0, facing, step, pose, beat)}</g>'


def cook(arms='down', facing='D', step=0):
    return f'<g transform="translate(-24 -72)">{COOK.cook(0, facing, step, arms)}</g>'


def cat_sitting(angle=0):
    return f'<g transform="translate(-32 -72)">{CAT.sit_frame(angle, True)}</g>'


def customer(look, colour, wave=None, mouth='smile'):
    r, g, b = COLOURS[colour]
    tint = '#' + ''.join(f'{round(c * 0xd9):02x}' for c in (r, g, b))
    arms = dict(ra=PEOPLE.wave(wave)) if wave is not None else {}
    body = PEOPLE.figure(look, False, PEOPLE.pose(mouth=mouth, **arms)).render('body')
    return f'<g transform="translate(-30 -110)">{body.replace(PEOPLE.CLOTH, tint)}</g>'


def suitcase():
    return (rect(-22, -40, 44, 34, '#8a4b2a', ' rx="5" stroke="#3b2a22" stroke-width="1.5"') +
            rect(-8, -47, 16, 9, 'none', ' rx="3" stroke="#3b2a22" stroke-width="3"') +
            rect(-22, -26, 44, 4, '#c98a4a'))


def shadow(w):
    return f'<ellipse cx="0" cy="0" rx="{w}" ry="{w * 0.22:.1f}" fill="#000000" fill-opacity="0.18"/>'


def strip(frame_w, frame_h, frames):
    """Frames side by side: each a body drawn in its own frame's coordinates."""
    return svg(frame_w * len(frames), frame_h,
               '\n'.join(f'<g transform="translate({i * frame_w} 0)">{f}</g>' for i, f in enumerate(frames)))


# ---- buildings and streets ----

def bricks(x, y, w, h, line):
    rows = []
    for r in range(h // 24):
        ry = y + r * 24
        rows.append(f'<line x1="{x}" y1="{ry}" x2="{x + w}" y2="{ry}" stroke="{line}" stroke-width="2"/>')
        shift = 0 if r % 2 == 0 else 24
        for bx in range(x + shift, x + w, 48):
            if bx > x:
                rows.append(f'<line x1="{bx}" y1="{ry}" x2="{bx}" y2="{ry + 24}" stroke="{line}" stroke-width="2"/>')
    return '\n'.join(rows)


def awning(x, y, w, colour, n=8, depth=60):
    return STREET.awning(x, y, w, colour, n, depth, 5, 18)


def shop_window(x, y, w, h, frame, glass, lit=True, boarded=False):
    out = [rect(x - 8, y - 8, w + 16, h + 16, frame, ' rx="6"'), rect(x, y, w, h, glass)]
    if boarded:
        for i, (dy, a) in enumerate(((0.25, -6), (0.6, 5))):
            out.append(f'<rect x="{x - 14}" y="{y + h * dy:.0f}" width="{w + 28}" height="26" fill="{WOOD}" '
                       f'stroke="{WOOD_DARK}" stroke-width="3" transform="rotate({a} {x + w / 2} {y + h * dy + 13:.0f})"/>')
    else:
        out.append(rect(x + w / 2 - 4, y, 8, h, frame))
        if lit:
            out.append(f'<ellipse cx="{x + w / 4}" cy="{y + h - 30}" rx="{w / 6:.0f}" ry="12" fill="{TOMATO}"/>')
            out.append(f'<ellipse cx="{x + 3 * w / 4}" cy="{y + h - 30}" rx="{w / 6:.0f}" ry="12" fill="{TOMATO}"/>')
            out.append(rect(x, y + h - 20, w, 20, '#ffffff', ' fill-opacity="0.6"'))
    return '\n'.join(out)


def door(x, y, w, h, wood, dark, open_=False):
    out = [rect(x - 10, y - 10, w + 20, h + 10, dark, ' rx="8"')]
    if open_:
        out.append(rect(x, y, w, h, '#ffe7a8'))
        out.append(f'<polygon points="{x},{y} {x + 30},{y + 14} {x + 30},{y + h - 6} {x},{y + h}" fill="{wood}"/>')
    else:
        out.append(rect(x, y, w, h, wood))
        out.append(rect(x + 18, y + 18, w - 36, h * 0.35, GLASS))
        out.append(f'<circle cx="{x + w - 16}" cy="{y + h * 0.55:.0f}" r="6" fill="{GOLD}"/>')
    return '\n'.join(out)


def street(y_pavement=600, pavement=PAVEMENT, road=ROAD):
    lines = '\n'.join(rect(x, y_pavement + 110, 110, 10, CREAM, ' fill-opacity="0.6"') for x in (40, 300, 560, 820))
    return '\n'.join([rect(0, y_pavement, W, 40, pavement), rect(0, y_pavement + 40, W, H - y_pavement - 40, road),
                      lines])


def tree(x, y, s=1.0, leaf=GRASS_DARK):
    return (rect(x - 8 * s, y - 70 * s, 16 * s, 70 * s, WOOD_DARK) +
            f'<circle cx="{x}" cy="{y - 100 * s}" r="{46 * s}" fill="{leaf}"/>'
            f'<circle cx="{x - 30 * s}" cy="{y - 78 * s}" r="{30 * s}" fill="{leaf}"/>'
            f'<circle cx="{x + 32 * s}" cy="{y - 76 * s}" r="{32 * s}" fill="{leaf}"/>')


def board_sign(x, y, w, h, text, size, fill=WOOD, edge=WOOD_DARK, ink=CREAM):
    return (rect(x - w / 2, y - h / 2, w, h, fill, f' rx="10" stroke="{edge}" stroke-width="5"') +
            f'<text x="{x}" y="{y + size * 0.36:.0f}" text-anchor="middle" {FONT} font-size="{size}" '
            f'fill="{ink}">{text}</text>')


def diner_front(opened):
    """World 1's little shop on Market Lane, boarded up or open."""
    out = [f'<polygon points="210,250 512,170 814,250" fill="{WOOD_DARK}"/>', rect(210, 250, 604, 350, BRICK),
           bricks(210, 250, 604, 350, BRICK_DARK)]
    if opened:
        out += [board_sign(512, 292, 330, 60, 'Market Lane Diner', 30), awning(226, 340, 572, TOMATO),
                shop_window(250, 440, 160, 130, WOOD_DARK, GLASS), shop_window(614, 440, 160, 130, WOOD_DARK, GLASS),
                door(452, 430, 120, 170, WOOD, WOOD_DARK, open_=True)]
    else:
        out += [rect(360, 266, 304, 56, '#8f8778', ' rx="8"'),
                shop_window(250, 440, 160, 130, '#6a6258', '#9aa3a8', boarded=True),
                shop_window(614, 440, 160, 130, '#6a6258', '#9aa3a8', boarded=True),
                door(452, 430, 120, 170, '#8a7a66', '#5a5048')]
    return '\n'.join(out)


# ---- the shared band under the texts ----

def caption():
    # Opaque: the backdrops' pavements and road lines under it would show through as grey strips.
    return svg(W, 130, rect(0, 0, W, 130, '#1b1420') +
               rect(0, 0, W, 4, GOLD, ' fill-opacity="0.8"'))


# ---- cut-scene 1: arriving in Plattervale and opening the diner ----

def dawn():
    hills = (f'<path d="M0 470 Q200 390 420 450 T820 430 T1024 440 L1024 {H} L0 {H} Z" fill="{GRASS}"/>'
             f'<path d="M0 520 Q260 470 520 510 T1024 500 L1024 {H} L0 {H} Z" fill="{GRASS_DARK}"/>')
    roofs = []
    for i, (x, w, h) in enumerate([(90, 110, 90), (220, 80, 130), (330, 140, 70), (560, 90, 110), (690, 130, 85),
                                   (860, 100, 120)]):
        y = 470 - h
        roofs.append(rect(x, y, w, h, '#c78a6a' if i % 2 else '#d9a27f'))
        roofs.append(f'<polygon points="{x - 8},{y} {x + w / 2},{y - 40} {x + w + 8},{y}" fill="{BRICK_DARK}"/>')
        for wx in range(x + 16, x + w - 20, 34):
            roofs.append(rect(wx, y + 20, 16, 20, GLASS, ' fill-opacity="0.8"'))
    # The town hall's clock tower in the middle.
    roofs.append(rect(470, 300, 70, 170, '#e0b58f'))
    roofs.append(f'<polygon points="460,300 505,230 550,300" fill="{BRICK_DARK}"/>')
    roofs.append(f'<circle cx="505" cy="340" r="20" fill="{CREAM}" stroke="{WOOD_DARK}" stroke-width="4"/>')
    roofs.append(f'<path d="M505 340 L505 326 M505 340 L515 344" stroke="{WOOD_DARK}" stroke-width="3"/>')
    stop = (rect(880, 470, 8, 150, '#4b4f5c') + f'<circle cx="884" cy="462" r="22" fill="{TOMATO}" '
            f'stroke="{CREAM}" stroke-width="4"/><text x="884" y="470" text-anchor="middle" {FONT} font-size="20" '
            f'fill="{CREAM}">B</text>')
    return svg(W, H, '\n'.join([sky('#f4b98a', '#bfe0ee'), f'<circle cx="760" cy="220" r="70" fill="#fff1c2"/>',
                                f'<circle cx="760" cy="220" r="110" fill="#fff1c2" fill-opacity="0.3"/>',
                                *roofs, hills, street(600), stop]))


def bus():
    wheels = ''.join(f'<circle cx="{x}" cy="150" r="20" fill="{INK}"/><circle cx="{x}" cy="150" r="8" fill="#9aa0a8"/>'
                     for x in (70, 250))
    windows = ''.join(rect(x, 40, 46, 40, '#bfe0ee', ' rx="4"') for x in range(60, 290, 58))
    return svg(340, 174, rect(10, 20, 320, 130, '#e7b33b', ' rx="22"') + rect(10, 100, 320, 14, TOMATO) +
               windows + rect(292, 40, 30, 56, '#bfe0ee', ' rx="6"') + wheels)


def arriving_cook():
    return svg(170, 200, at(70, 196, 2.5, shadow(18) + cook('down')) + at(128, 196, 1, suitcase()))


def lane(opened):
    back = [sky('#9fd3ea', '#e8f4f8') if opened else sky('#b8c4d0', '#e9edf0'),
            rect(0, 230, 200, 370, '#d8b89a'), rect(824, 210, 200, 390, '#c9a27f'),
            rect(30, 300, 60, 80, GLASS, ' fill-opacity="0.5"'), rect(110, 300, 60, 80, GLASS, ' fill-opacity="0.5"'),
            rect(860, 280, 60, 80, GLASS, ' fill-opacity="0.5"'), rect(940, 280, 60, 80, GLASS, ' fill-opacity="0.5"'),
            diner_front(opened), street(600), tree(120, 600, 0.9), tree(920, 600, 0.8)]
    if opened:
        # Bunting across the front for the opening.
        flags = ''.join(f'<polygon points="{x},258 {x + 22},258 {x + 11},282" fill="{(TOMATO, GOLD, SAGE)[i % 3]}"/>'
                        for i, x in enumerate(range(214, 800, 36)) if x < 320 or x > 684)
        back.append(flags)
    return svg(W, H, '\n'.join(back))


def to_let_sign():
    return svg(180, 110, board_sign(90, 55, 170, 96, 'TO LET', 34, CREAM, WOOD_DARK, TOMATO))


def thinking_cook():
    return svg(140, 200, at(70, 196, 2.5, shadow(18) + cook('work')))


def cat_tail_strip():
    """The cat sitting by the door, its tail swinging: four frames of 160 x 180."""
    frames = []
    for swing in (0, 14, 24, 14):
        tail = CAT.tail_path((20, 58), swing - 20, 30)
        frames.append(at(80, 178, 2.5, '<g transform="translate(-32 -72)">' + tail + CAT.sit_frame(-6) + '</g>'))
    return strip(160, 180, frames)


def open_sign_strip():
    frames = []
    for lit in (False, True):
        glow = GOLD if lit else '#6b5a2a'
        halo = rect(2, 2, 176, 76, GOLD, ' rx="20" fill-opacity="0.3"') if lit else ''
        frames.append(halo + rect(10, 10, 160, 60, '#1f2a44', f' rx="12" stroke="{glow}" stroke-width="5"') +
                      f'<text x="90" y="52" text-anchor="middle" {FONT} font-size="32" fill="{glow}">OPEN</text>')
    return strip(180, 80, frames)


def cheering_waiter_strip():
    return strip(160, 300, [at(80, 296, 2.6, shadow(18) + waiter('sing', b)) for b in range(4)])


def first_customers():
    return svg(260, 300, at(70, 296, 2.5, shadow(20) + customer('girl_1', 'red', wave=-6)) +
               at(190, 296, 2.5, shadow(20) + customer('man_1', 'blue')))


# ---- cut-scene 2: the diner's success, and a bigger place by the river ----

def evening_diner():
    stars = ''.join(f'<circle cx="{x}" cy="{y}" r="2" fill="#ffffff" fill-opacity="0.7"/>'
                    for x, y in [(60, 50), (180, 120), (330, 40), (700, 70), (880, 130), (980, 40)])
    return svg(W, H, '\n'.join([sky('#2b3a67', '#8a6b9a'), stars, rect(0, 230, 200, 370, '#4a3f5a'),
                                rect(824, 210, 200, 390, '#3e3a58'), diner_front(True), street(600),
                                rect(925, 380, 10, 220, '#2a2d38'), f'<circle cx="930" cy="372" r="26" fill="{GLASS}" '
                                f'fill-opacity="0.5"/>']))


def waiting_line():
    people = [('girl_2', 'green', 0), ('man_2', 'yellow', 1), ('girl_1', 'purple', 0), ('man_1', 'red', 1)]
    body = ''.join(at(60 + i * 105, 266, 2.2, shadow(20) + customer(look, colour, mouth='smile' if s else 'flat'))
                   for i, (look, colour, s) in enumerate(people))
    return svg(440, 270, body)


def busy_waiter_strip():
    return strip(160, 300, [at(80, 296, 2.6, shadow(18) + waiter('carry2', b, 'D', s))
                            for b, s in ((0, -1), (1, 0), (2, 1), (3, 0))])


def riverside():
    water = ''.join(f'<path d="M{x} {640 + (x // 90) % 3 * 22} q 30 -10 60 0" stroke="#cfe6f2" stroke-width="4" '
                    f'fill="none"/>' for x in range(20, 1000, 130))
    bistro = [rect(250, 150, 540, 390, STONE), rect(250, 150, 540, 24, STONE_DARK),
              f'<polygon points="230,150 520,70 810,150" fill="{SAGE_DARK}"/>',
              board_sign(520, 200, 380, 64, 'Riverside Bistro', 34, SAGE_DARK, '#1f403b', CREAM),
              awning(266, 250, 508, SAGE, 10, 56)]
    for x in (290, 640):
        bistro.append(shop_window(x, 340, 110, 120, SAGE_DARK, '#fff3cf'))
    bistro.append(door(460, 330, 120, 210, SAGE, SAGE_DARK))
    return svg(W, H, '\n'.join([sky('#8cc6e8', '#e6f4fa'), tree(110, 560, 1.1, '#5f8f4a'), tree(930, 560, 1.0, '#5f8f4a'),
                                *bistro, rect(0, 540, W, 60, STONE_DARK), rect(0, 590, W, 178, RIVER), water]))


def moving_van():
    boxes = ''.join(rect(x, y, 56, 46, '#c9975a', ' stroke="#8a5e2e" stroke-width="3"') for x, y in
                    ((40, 36), (100, 36), (70, -8)))
    wheels = ''.join(f'<circle cx="{x}" cy="168" r="22" fill="{INK}"/><circle cx="{x}" cy="168" r="9" fill="#9aa0a8"/>'
                     for x in (80, 300))
    return svg(400, 196, '<g transform="translate(0 14)">' + boxes + rect(20, 80, 260, 80, '#f3ede0', ' rx="8"') +
               f'<text x="150" y="132" text-anchor="middle" {FONT} font-size="26" fill="{TOMATO}">MOVING</text>' +
               rect(280, 90, 100, 70, TOMATO, ' rx="12"') + rect(300, 100, 60, 30, '#bfe0ee', ' rx="4"') +
               wheels.replace('cy="168"', 'cy="160"') + '</g>')


def carrying_pair():
    box = rect(-34, -96, 68, 50, '#c9975a', ' stroke="#8a5e2e" stroke-width="3"')
    return svg(300, 300, at(90, 296, 2.5, shadow(18) + waiter('carry2')) + at(90, 296, 1, box) +
               at(220, 296, 2.6, shadow(16) + cook('work', 'DR')))


# ---- cut-scene 3: the letter and the grand hall ----

def letter_desk():
    grain = ''.join(f'<path d="M0 {y} Q512 {y + 18} 1024 {y - 6}" stroke="{WOOD_DARK}" stroke-width="3" '
                    f'fill="none" stroke-opacity="0.4"/>' for y in range(90, 768, 70))
    return svg(W, H, '\n'.join([rect(0, 0, W, H, WOOD), grain,
                                '<ellipse cx="170" cy="600" rx="120" ry="40" fill="#000000" fill-opacity="0.15"/>',
                                f'<circle cx="170" cy="580" r="90" fill="{CREAM}"/>',
                                f'<circle cx="170" cy="580" r="64" fill="#f0dfc0"/>',
                                '<ellipse cx="824" cy="330" rx="70" ry="22" fill="#000000" fill-opacity="0.15"/>',
                                rect(790, 200, 68, 130, '#f6f1e6', ' rx="8"'),
                                rect(804, 180, 40, 24, '#f6f1e6', ' rx="4"')]))


def letter():
    return svg(420, 300, rect(10, 10, 400, 280, '#fbf6ea', ' rx="6" stroke="#c9b98f" stroke-width="3"') +
               f'<text x="210" y="72" text-anchor="middle" {FONT} font-size="26" fill="{WINE}">The Grand Hall</text>' +
               ''.join(rect(50, y, 320 - (y % 3) * 30, 8, '#c9bfa8', ' rx="4"') for y in range(104, 230, 24)) +
               f'<circle cx="340" cy="246" r="30" fill="{GOLD}" stroke="#b8862a" stroke-width="4"/>'
               f'<text x="340" y="256" text-anchor="middle" {FONT} font-size="28" fill="#8a5a12">P</text>')


def candle_flame_strip():
    frames = []
    for lean, tall in ((-3, 1.0), (2, 1.12), (4, 0.94)):
        frames.append(f'<ellipse cx="30" cy="40" rx="26" ry="30" fill="{GOLD}" fill-opacity="0.25"/>'
                      f'<path d="M30 {70 - 46 * tall:.0f} Q{42 + lean} 52 30 70 Q{18 + lean} 52 30 '
                      f'{70 - 46 * tall:.0f} Z" fill="#ffb43a"/>'
                      f'<path d="M30 {70 - 26 * tall:.0f} Q{36 + lean} 58 30 70 Q{24 + lean} 58 30 '
                      f'{70 - 26 * tall:.0f} Z" fill="#fff1c2"/>')
    return strip(60, 80, frames)


def grand_hall():
    out = [rect(0, 0, W, H, WINE), rect(0, 0, W, 60, WINE_DARK)]
    for x in range(0, W + 1, 128):
        out.append(rect(x - 22, 60, 44, 460, MARBLE))
        out.append(rect(x - 30, 60, 60, 20, GOLD))
        out.append(rect(x - 30, 500, 60, 20, GOLD))
    for x in range(64, W, 128):
        out.append(f'<path d="M{x - 40} 300 L{x - 40} 190 Q{x} 120 {x + 40} 190 L{x + 40} 300 Z" fill="#2b2250"/>')
        out.append(f'<path d="M{x - 40} 300 L{x - 40} 190 Q{x} 120 {x + 40} 190 L{x + 40} 300 Z" fill="none" '
                   f'stroke="{GOLD}" stroke-width="4"/>')
    out.append(rect(0, 520, W, 248, '#d9c9a8'))
    for i, x in enumerate(range(0, W, 64)):
        for j, y in enumerate(range(520, H, 64)):
            if (i + j) % 2:
                out.append(rect(x, y, 64, 64, '#c4b08a'))
    for x, y in ((180, 620), (512, 660), (844, 620)):
        out.append(f'<ellipse cx="{x}" cy="{y}" rx="110" ry="34" fill="#ffffff"/>')
        out.append(rect(x - 110, y, 220, 56, '#ffffff'))
        out.append(rect(x - 110, y + 40, 220, 16, '#e8e0d0'))
        out.append(rect(x - 4, y - 60, 8, 40, GOLD) + f'<circle cx="{x}" cy="{y - 66}" r="8" fill="#ffb43a"/>')
    return svg(W, H, '\n'.join(out))


def chandelier_strip():
    """The chandelier, its candles twinkling: three frames of 300 x 220."""
    frames = []
    for beat in range(3):
        parts = [rect(146, 0, 8, 60, GOLD), f'<ellipse cx="150" cy="110" rx="130" ry="28" fill="none" '
                 f'stroke="{GOLD}" stroke-width="8"/>', f'<path d="M40 110 Q150 200 260 110" fill="none" '
                 f'stroke="{GOLD}" stroke-width="6"/>', f'<circle cx="150" cy="150" r="14" fill="{GOLD}"/>']
        for k, x in enumerate(range(30, 280, 40)):
            lit = (k + beat) % 3
            parts.append(rect(x - 5, 70, 10, 34, '#fff8e8'))
            parts.append(f'<circle cx="{x}" cy="62" r="{10 + 4 * lit}" fill="#ffe7a0" fill-opacity="{0.25 + 0.2 * lit}"/>')
            parts.append(f'<ellipse cx="{x}" cy="62" rx="5" ry="9" fill="#ffb43a"/>')
        for k, x in enumerate(range(50, 260, 52)):
            parts.append(f'<path d="M{x} 132 l6 22 l-6 10 l-6 -10 Z" fill="#d8f0ff" fill-opacity="'
                         f'{0.6 if (k + beat) % 2 else 0.9}"/>')
        frames.append('\n'.join(parts))
    return strip(300, 220, frames)


def hall_staff():
    return svg(300, 300, at(90, 296, 2.6, shadow(18) + waiter('down')) +
               at(220, 296, 2.7, shadow(16) + cook('down')))


# ---- cut-scene 4: the celebration ----

def square_night():
    stars = ''.join(f'<circle cx="{x}" cy="{y}" r="{1.5 + (x % 3) * 0.5}" fill="#ffffff" fill-opacity="0.7"/>'
                    for x, y in [(40, 60), (150, 30), (260, 110), (410, 50), (600, 90), (760, 40), (880, 120), (990, 70)])
    houses = []
    for x, w, h, c in ((0, 170, 250, '#3e3a58'), (170, 220, 300, '#4a3f5a'), (634, 220, 300, '#4a3f5a'),
                       (854, 170, 250, '#3e3a58')):
        houses.append(rect(x, 560 - h, w, h, c))
        for wx in range(x + 20, x + w - 30, 50):
            houses.append(rect(wx, 560 - h + 40, 28, 36, GLASS, ' fill-opacity="0.7"'))
    # The hall on the square, lit for the night.
    houses += [rect(390, 220, 244, 340, '#5a2a44'), f'<polygon points="370,220 512,140 654,220" fill="{WINE_DARK}"/>',
               rect(470, 440, 84, 120, '#ffe7a8'), rect(410, 280, 50, 90, GLASS), rect(564, 280, 50, 90, GLASS)]
    bunting = ''.join(f'<polygon points="{x},{300 + 0.0004 * (x - 512) ** 2:.0f} {x + 24},{300 + 0.0004 * (x - 512) ** 2:.0f} '
                      f'{x + 12},{326 + 0.0004 * (x - 512) ** 2:.0f}" fill="{(TOMATO, GOLD, SAGE, "#7cb7d8")[i % 4]}"/>'
                      for i, x in enumerate(range(10, 1010, 40)))
    return svg(W, H, '\n'.join([sky('#141a36', '#3a2f5a'), stars, *houses, bunting, rect(0, 560, W, 208, '#5a5566'),
                                rect(0, 560, W, 12, '#6e6878')]))


def firework_strip(colour):
    """A burst opening and fading: four frames of 240 x 240."""
    frames = []
    for step in range(4):
        r = 30 + step * 30
        o = (1.0, 0.95, 0.7, 0.3)[step]
        rays = []
        for k in range(12):
            a = math.radians(k * 30 + step * 4)
            x1, y1 = 120 + math.cos(a) * r * 0.4, 120 + math.sin(a) * r * 0.4
            x2, y2 = 120 + math.cos(a) * r, 120 + math.sin(a) * r
            rays.append(f'<path d="M{x1:.1f} {y1:.1f} L{x2:.1f} {y2:.1f}" stroke="{colour}" stroke-width="5" '
                        f'stroke-linecap="round" stroke-opacity="{o}"/>')
            rays.append(f'<circle cx="{x2:.1f}" cy="{y2 + step * 3:.1f}" r="4" fill="#ffffff" fill-opacity="{o}"/>')
        frames.append(''.join(rays))
    return strip(240, 240, frames)


def crowd():
    people = [('man_2', 'blue', None), ('girl_1', 'yellow', 8), ('man_1', 'green', None), ('girl_2', 'red', -8),
              ('man_2', 'purple', 6), ('girl_1', 'green', None), ('man_1', 'yellow', -6), ('girl_2', 'blue', 8)]
    body = ''.join(at(64 + i * 128, 230 + (i % 2) * 10, 2.0, customer(look, colour, wave=w, mouth='open'))
                   for i, (look, colour, w) in enumerate(people))
    return svg(W, 250, body)


def thanks_backdrop():
    rays = ''.join(f'<polygon points="512,330 {512 + math.cos(math.radians(a)) * 900:.0f},'
                   f'{330 + math.sin(math.radians(a)) * 900:.0f} {512 + math.cos(math.radians(a + 10)) * 900:.0f},'
                   f'{330 + math.sin(math.radians(a + 10)) * 900:.0f}" fill="#ffffff" fill-opacity="0.12"/>'
                   for a in range(0, 360, 20))
    bunting = ''.join(f'<polygon points="{x},{40 + 0.0003 * (x - 512) ** 2:.0f} {x + 30},{40 + 0.0003 * (x - 512) ** 2:.0f} '
                      f'{x + 15},{74 + 0.0003 * (x - 512) ** 2:.0f}" fill="{(TOMATO, GOLD, SAGE, "#7cb7d8")[i % 4]}"/>'
                      for i, x in enumerate(range(0, 1024, 46)))
    return svg(W, H, '\n'.join([sky('#f7c948', '#e8913a'), rays, bunting, rect(0, 560, W, 208, WOOD),
                                rect(0, 560, W, 14, WOOD_DARK)]))


def group_photo():
    """Everyone together: customers, the waiter, the cook and the cat, 900 x 320."""
    parts = [at(90, 290, 2.3, shadow(20) + customer('girl_2', 'green', wave=8, mouth='open')),
             at(200, 300, 2.3, shadow(20) + customer('man_2', 'purple', mouth='smile')),
             at(330, 316, 2.6, shadow(18) + waiter('sing', 0)),
             at(470, 316, 2.8, shadow(16) + cook('swing', 'D', 1)),
             at(600, 300, 2.3, shadow(20) + customer('girl_1', 'red', wave=-8, mouth='open')),
             at(710, 290, 2.3, shadow(20) + customer('man_1', 'blue', mouth='smile')),
             at(830, 316, 2.0, cat_sitting(-10))]
    return svg(900, 320, ''.join(parts))


def confetti():
    pieces = []
    colours = (TOMATO, GOLD, SAGE, '#7cb7d8', '#b48ad9', CREAM)
    for k in range(70):
        x = (k * 137) % 1000 + 12
        y = (k * 89) % 560 + 10
        a = (k * 47) % 180
        pieces.append(f'<rect x="{x}" y="{y}" width="18" height="9" fill="{colours[k % 6]}" '
                      f'transform="rotate({a} {x + 9} {y + 4})"/>')
    return svg(W, 580, ''.join(pieces))


def trophy_cup():
    return svg(160, 190, f'<path d="M30 20 L130 20 Q130 100 80 112 Q30 100 30 20 Z" fill="{GOLD}" stroke="#b8862a" '
                         f'stroke-width="4"/><path d="M30 34 Q4 34 10 60 Q16 80 40 84" fill="none" stroke="{GOLD}" '
                         f'stroke-width="8"/><path d="M130 34 Q156 34 150 60 Q144 80 120 84" fill="none" '
                         f'stroke="{GOLD}" stroke-width="8"/>' + rect(70, 110, 20, 36, GOLD) +
               rect(40, 146, 80, 30, WOOD_DARK, ' rx="6"') + '<path d="M60 40 L70 40 L66 90" stroke="#fff6da" '
               'stroke-width="6" stroke-opacity="0.6" fill="none"/>')


DRAWINGS = {
    'caption': caption,
    'cutscene01/dawn': dawn,
    'cutscene01/bus': bus,
    'cutscene01/cook_arriving': arriving_cook,
    'cutscene01/lane_empty': lambda: lane(False),
    'cutscene01/to_let': to_let_sign,
    'cutscene01/cook_thinking': thinking_cook,
    'cutscene01/cat': cat_tail_strip,
    'cutscene01/lane_opened': lambda: lane(True),
    'cutscene01/open_sign': open_sign_strip,
    'cutscene01/waiter_cheering': cheering_waiter_strip,
    'cutscene01/first_customers': first_customers,
    'cutscene02/evening': evening_diner,
    'cutscene02/line': waiting_line,
    'cutscene02/waiter_busy': busy_waiter_strip,
    'cutscene02/riverside': riverside,
    'cutscene02/van': moving_van,
    'cutscene02/carrying': carrying_pair,
    'cutscene03/desk': letter_desk,
    'cutscene03/letter': letter,
    'cutscene03/flame': candle_flame_strip,
    'cutscene03/hall': grand_hall,
    'cutscene03/chandelier': chandelier_strip,
    'cutscene03/staff': hall_staff,
    'cutscene04/square': square_night,
    'cutscene04/firework_gold': lambda: firework_strip(GOLD),
    'cutscene04/firework_red': lambda: firework_strip('#ff7a6a'),
    'cutscene04/crowd': crowd,
    'cutscene04/thanks': thanks_backdrop,
    'cutscene04/everyone': group_photo,
    'cutscene04/confetti': confetti,
    'cutscene04/cup': trophy_cup,
}


def main():
    folder = sys.argv[1]
    for name, draw in DRAWINGS.items():
        path = os.path.join(folder, name + '.svg')
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'w') as out:
            out.write(draw())


if __name__ == '__main__':
    main()
