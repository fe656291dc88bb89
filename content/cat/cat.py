#!/usr/bin/env python3
"""The visiting cat: cat.py <folder> writes <folder>/cat.ini (config/game/characters/cat.ini) and
<folder>/cat/*.svg, one strip of frames per animation: walking, sitting down, sitting with the
head from looking down to looking up, the click reaction, and the tail that swings while it sits.

The cat faces right (walking left is the mirror). Every frame stands on its bottom middle: the
cat's position is where its feet touch the floor. Shapes only, so every machine renders the same
pixels."""
import math
import os
import sys

FUR = '#e8913a'
SHADE = '#c46f22'
STRIPE = '#a85a1a'
BELLY = '#f6d3a0'
EAR = '#f2a7a0'
EYE = '#2b2b2b'
NOSE = '#d9646f'

WALK_W, WALK_H = 80, 56
SIT_W, SIT_H = 64, 72
TAIL_W, TAIL_H = 40, 40
# Where the tail's root sits in its frame, and where the seated cat's rear is (from its point).
TAIL_ROOT = (34, 34)
REAR = (-22, -8)
# The head turns by these degrees, from looking down to looking up (5 frames over 1 s: the
# head's animation time 0 is down, 1 up).
HEAD_ANGLES = [28, 14, 0, -14, -28]


def head(cx, cy, angle=0.0, eyes='open', mouth=False, ears='up'):
    """A head facing right, turned about its centre (positive looks down)."""
    ear_l = 'M-11 -6 L-9 -19 L-1 -10 Z' if ears == 'up' else 'M-12 -4 L-17 -12 L-5 -9 Z'
    ear_r = 'M1 -10 L9 -19 L11 -6 Z' if ears == 'up' else 'M3 -9 L15 -14 L11 -4 Z'
    parts = [
        f'<path d="{ear_l}" fill="{FUR}"/>',
        f'<path d="{ear_r}" fill="{FUR}"/>',
        '<path d="M3 -10 L8 -16 L9 -8 Z" fill="%s"/>' % EAR,
        f'<circle cx="0" cy="0" r="12" fill="{FUR}"/>',
        f'<path d="M-6 -11 L-4 -5 M0 -12 L0 -6 M6 -11 L4 -5" stroke="{STRIPE}" stroke-width="2"/>',
        f'<ellipse cx="7" cy="4" rx="6" ry="5" fill="{BELLY}"/>',
        f'<path d="M10 1 L13 1 L11.5 3 Z" fill="{NOSE}"/>',
    ]
    if eyes == 'open':
        parts.append(f'<ellipse cx="5" cy="-3" rx="1.8" ry="2.6" fill="{EYE}"/>')
    else:
        parts.append(f'<path d="M2.5 -3 Q5 -1 7.5 -3" fill="none" stroke="{EYE}" stroke-width="1.5"/>')
    if mouth:
        parts.append(f'<ellipse cx="9" cy="7" rx="2.5" ry="3" fill="{NOSE}"/>')
    return f'<g transform="translate({cx} {cy}) rotate({angle})">' + ''.join(parts) + '</g>'


def tail_path(root, swing, length=26):
    """A tail rising from the root and curling forward at the tip, swung by the angle."""
    x, y = root
    a = math.radians(-100 + swing)
    mx, my = x + math.cos(a) * length * 0.55, y + math.sin(a) * length * 0.55
    b = math.radians(-100 + swing * 1.8)
    tx, ty = mx + math.cos(b) * length * 0.5, my + math.sin(b) * length * 0.5
    return (f'<path d="M{x} {y} Q{mx - 6:.1f} {my:.1f} {tx:.1f} {ty:.1f}" fill="none" stroke="{FUR}" '
            f'stroke-width="6" stroke-linecap="round"/>'
            f'<circle cx="{tx:.1f}" cy="{ty:.1f}" r="3" fill="{STRIPE}"/>')


def walk_frame(phase):
    """Legs in four phases of a walk; the body bobs a little."""
    bob = [0, -1, 0, -1][phase]
    swing = [6, 2, -6, -2][phase]
    legs = []
    for x, sign in ((24, 1), (30, -1), (48, -1), (54, 1)):
        dx = sign * swing * 0.5
        legs.append(f'<path d="M{x} {34 + bob} L{x + dx:.1f} {WALK_H - 2}" stroke="{SHADE if sign < 0 else FUR}" '
                    f'stroke-width="6" stroke-linecap="round"/>')
    body = (f'<ellipse cx="38" cy="{30 + bob}" rx="22" ry="11" fill="{FUR}"/>'
            f'<ellipse cx="40" cy="{35 + bob}" rx="14" ry="5" fill="{BELLY}"/>'
            f'<path d="M30 {20 + bob} L28 {27 + bob} M38 {19 + bob} L37 {27 + bob} M46 {20 + bob} L46 {27 + bob}" '
            f'stroke="{STRIPE}" stroke-width="2.5"/>')
    tail = tail_path((17, 26 + bob), [-30, -20, -30, -40][phase], 24)
    return ''.join(legs[i] for i in (1, 2)) + tail + body + ''.join(legs[i] for i in (0, 3)) + \
        head(62, 20 + bob, 4)


def sit_body(with_tail):
    parts = []
    if with_tail:
        # Curled round the feet on the floor.
        parts.append(f'<path d="M14 64 Q6 70 24 70 L50 70" fill="none" stroke="{FUR}" stroke-width="6" '
                     'stroke-linecap="round"/>')
    parts += [
        f'<ellipse cx="28" cy="50" rx="17" ry="20" fill="{FUR}"/>',
        f'<path d="M16 40 L22 44 M14 50 L21 52 M16 60 L22 60" stroke="{STRIPE}" stroke-width="2.5"/>',
        f'<ellipse cx="36" cy="48" rx="8" ry="14" fill="{BELLY}"/>',
        f'<rect x="33" y="50" width="6" height="20" rx="3" fill="{SHADE}"/>',
        f'<rect x="40" y="50" width="6" height="20" rx="3" fill="{FUR}"/>',
        f'<ellipse cx="22" cy="66" rx="9" ry="5" fill="{SHADE}"/>',
    ]
    return ''.join(parts)


def sit_frame(angle, with_tail=False, **face):
    return sit_body(with_tail) + head(38, 24, angle, **face)


def sit_down_frame(step):
    """From standing (0) over a crouch to sitting (2)."""
    if step == 2:
        return sit_frame(0, True)
    lower = [0, 10][step]
    return (f'<ellipse cx="30" cy="{46 + lower * 0.4:.1f}" rx="19" ry="{12 + lower * 0.5:.1f}" fill="{FUR}"/>'
            f'<ellipse cx="36" cy="{52 + lower * 0.3:.1f}" rx="10" ry="5" fill="{BELLY}"/>'
            f'<rect x="34" y="{50 + lower * 0.3:.1f}" width="6" height="{20 - lower * 0.3:.1f}" rx="3" fill="{SHADE}"/>'
            f'<rect x="41" y="{50 + lower * 0.3:.1f}" width="6" height="{20 - lower * 0.3:.1f}" rx="3" fill="{FUR}"/>'
            f'<ellipse cx="18" cy="{62 + lower * 0.2:.1f}" rx="8" ry="{8 - lower * 0.3:.1f}" fill="{SHADE}"/>'
            + tail_path((12, 56), -60 + lower * 2, 22) + head(46, 32 - lower, 6))


def svg(width, frames, height, draw):
    """A strip of frames side by side."""
    body = ''.join(f'<g transform="translate({i * width} 0)">{draw(f)}</g>' for i, f in enumerate(frames))
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width * len(frames)}" height="{height}" '
            f'viewBox="0 0 {width * len(frames)} {height}">{body}</svg>\n')


def tail_frame(swing):
    return tail_path(TAIL_ROOT, swing, 28)


STRIPS = {
    'move': (WALK_W, WALK_H, [0, 1, 2, 3], walk_frame),
    'sit_down': (SIT_W, SIT_H, [0, 1, 2], sit_down_frame),
    'sit': (SIT_W, SIT_H, HEAD_ANGLES, sit_frame),
    'clicked': (SIT_W, SIT_H, [0, 1, 2], lambda k: [
        sit_frame(6, True, eyes='closed', ears='flat'),
        sit_frame(-20, True, eyes='closed', mouth=True, ears='flat'),
        sit_frame(-8, True, eyes='closed', mouth=True)][k]),
    'tail': (TAIL_W, TAIL_H, [-30, -10, 10, -10], tail_frame),
}


def section(name, strip, count, width, height, delay=None, length=None, looped=True, extra=()):
    lines = [f'[{name}]', f'picture = game/characters/cat/{strip}.png', f'anim_frame_size = {width},{height}',
             f'anim_frame_count = {count}']
    if delay is not None:
        lines.append(f'anim_frame_delay = {delay}')
    if length is not None:
        lines.append(f'anim_length = {length}')
    lines.append(f'anim_looped = {1 if looped else 0}')
    lines += list(extra)
    return '\n'.join(lines) + '\n'


def ini():
    sit_offset = f'offset = 0,{-SIT_H // 2}'
    tail_position = (REAR[0] - (TAIL_ROOT[0] - TAIL_W // 2), REAR[1] - (TAIL_ROOT[1] - TAIL_H // 2))
    parts = [
        '[COMMON]\n'
        '// Off screen at the left, walks in along the floor and sits at the left edge.\n'
        'start_position = -60,740\n'
        'end_position = 90,740\n'
        'speed = 70\n'
        'speed_rotate = 9\n'
        'height = 0\n'
        'click_area = -24,-70,20,-70,20,0,-24,0\n',
        section('TAIL', 'tail', 4, TAIL_W, TAIL_H, delay=0.2,
                extra=[f'position = {tail_position[0]},{tail_position[1]}', '// Behind the body.', 'deep = -0.01']),
        section('MOVE_R', 'move', 4, WALK_W, WALK_H, delay=0.12, extra=[f'offset = 0,{-WALK_H // 2}']),
        section('SIT_DOWN', 'sit_down', 3, SIT_W, SIT_H, delay=0.15, looped=False, extra=[sit_offset]),
        # The head picks the frame: looking down at 0, up at 1.
        section('SIT', 'sit', len(HEAD_ANGLES), SIT_W, SIT_H, length=1, looped=False, extra=[sit_offset]),
        section('CLICKED', 'clicked', 3, SIT_W, SIT_H, delay=0.2, looped=False, extra=[sit_offset]),
    ]
    return '\n'.join(parts)


def main():
    out = sys.argv[1]
    os.makedirs(os.path.join(out, 'cat'), exist_ok=True)
    with open(os.path.join(out, 'cat.ini'), 'w') as f:
        f.write(ini())
    for name, (width, height, frames, draw) in STRIPS.items():
        with open(os.path.join(out, 'cat', name + '.svg'), 'w') as f:
            f.write(svg(width, frames, height, draw))


if __name__ == '__main__':
    main()
