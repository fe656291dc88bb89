#!/usr/bin/env python3
"""The customers' looks: figures.py <folder> writes, for each look, <folder>/<look>.ini (the
figure's file under config/game/characters/) and <folder>/<look>/*.svg: a strip of frames per
customer state and its colour mask, and the seated legs, their glow and their mask.

A frame is 60 x 110 with the feet at its bottom middle; the figures face right (left is the
mirror). A mask holds, in white, the clothing that shows in front (top and shoes): the game
tints it with the customer's colour."""
import os
import sys

W, H = 60, 110
# The seated shins, below the knee.
LEGS_W, LEGS_H = 16, 18
# Where the shins hang from the figure's point (the picture's centre), and how far a seated
# figure's frame sits.
LEGS_OFFSET = (16, -7)
FRAME_DELAY = 0.15
OUTLINE = '#3b2a22'
CLOTH = '#d9d9d9'

LOOKS = {
    'girl_1': dict(skin='#f5d0b0', hair='#6b3b1f', style='long', pants=None),
    'man_1': dict(skin='#e9b48f', hair='#2b2b2b', style='short', pants='#2f3d5c'),
    'girl_2': dict(skin='#c98f65', hair='#e8c15a', style='ponytail', pants='#4a4a58'),
    'man_2': dict(skin='#f1c7a5', hair='#b5562b', style='beard', pants='#5a4632'),
}

# Arms as (elbow, hand) of the far (left) and near (right) arm, standing coordinates.
DOWN_L, DOWN_R = ((17, 56), (19, 69)), ((43, 56), (41, 69))
HIPS_L, HIPS_R = ((13, 52), (21, 64)), ((47, 52), (39, 64))
UP_L, UP_R = ((13, 30), (15, 16)), ((47, 30), (45, 16))
FISTS_L, FISTS_R = ((12, 44), (14, 32)), ((48, 44), (46, 32))
CROSSED_L, CROSSED_R = ((18, 56), (36, 54)), ((42, 56), (24, 53))
LAP_L, LAP_R = ((18, 56), (28, 62)), ((42, 56), (46, 62))


def wave(angle):
    """The near arm raised, the hand swinging by the angle."""
    return ((48, 36), (48 + angle, 20))


def to_mouth(share):
    """The near hand brought from the lap towards the mouth (0 lap, 1 mouth)."""
    hx = 46 + (40 - 46) * share
    hy = 62 + (32 - 62) * share
    return ((44, 52 - 8 * share), (hx, hy))


def pose(la=DOWN_L, ra=DOWN_R, mouth='flat', brows='calm', flush=False, dy=0, extras=()):
    return dict(la=la, ra=ra, mouth=mouth, brows=brows, flush=flush, dy=dy, extras=tuple(extras))


# Per state: seated or not, and its frames (2 to 4), played once.
STATES = [
    ('STAND_WAIT', False, [pose(mouth='smile'), pose(mouth='smile', dy=1, extras=['blink'])]),
    ('STAND_ANGRY_1', False, [pose(CROSSED_L, CROSSED_R, 'flat', 'cross'),
                              pose(CROSSED_L, CROSSED_R, 'frown', 'cross', dy=1)]),
    ('STAND_ANGRY_2', False, [pose(HIPS_L, HIPS_R, 'frown', 'cross'),
                              pose(HIPS_L, HIPS_R, 'frown', 'cross', True, 1),
                              pose(HIPS_L, HIPS_R, 'open', 'cross', True)]),
    ('STAND_HELLO', False, [pose(DOWN_L, ((46, 50), (50, 40)), 'smile'),
                            pose(DOWN_L, wave(-4), 'smile'),
                            pose(DOWN_L, wave(2), 'open'),
                            pose(DOWN_L, wave(7), 'open')]),
    ('STAND_VERY_ANGRY', False, [pose(FISTS_L, FISTS_R, 'open', 'cross', True, extras=['steam1']),
                                 pose(FISTS_L, FISTS_R, 'frown', 'cross', True, -2, ['steam2']),
                                 pose(FISTS_L, FISTS_R, 'open', 'cross', True, extras=['steam1', 'steam2'])]),
    ('STAND_HAPPY', False, [pose(HIPS_L, HIPS_R, 'smile', 'up'),
                            pose(UP_L, UP_R, 'open', 'up', dy=-4, extras=['blush']),
                            pose(UP_L, UP_R, 'smile', 'up', extras=['blush'])]),
    ('SIT_WAIT', True, [pose(LAP_L, LAP_R, 'smile'), pose(LAP_L, LAP_R, 'smile', dy=1, extras=['blink'])]),
    ('SIT_ORDER_FOOD', True, [pose(LAP_L, ((44, 50), (48, 44)), 'flat', extras=['menu']),
                              pose(LAP_L, ((44, 50), (48, 44)), 'smile', 'up', extras=['menu']),
                              pose(LAP_L, ((44, 50), (48, 46)), 'open', extras=['menu'])]),
    ('SIT_ORDER_SNACK', True, [pose(LAP_L, ((46, 44), (46, 28)), 'open', 'up'),
                               pose(LAP_L, ((47, 40), (49, 24)), 'smile', 'up')]),
    ('SIT_EAT', True, [pose(LAP_L, to_mouth(0.0), 'flat', extras=['fork']),
                       pose(LAP_L, to_mouth(0.5), 'open', extras=['fork']),
                       pose(LAP_L, to_mouth(1.0), 'open', extras=['fork']),
                       pose(LAP_L, to_mouth(0.4), 'smile', extras=['fork'])]),
    ('SIT_DRINK', True, [pose(LAP_L, to_mouth(0.3), 'flat', extras=['cup']),
                         pose(LAP_L, to_mouth(1.0), 'flat', extras=['cup']),
                         pose(LAP_L, to_mouth(0.3), 'smile', 'up', extras=['cup', 'blush'])]),
    ('SIT_HELLO', True, [pose(LAP_L, ((46, 50), (50, 40)), 'smile'),
                         pose(LAP_L, wave(-3), 'open'),
                         pose(LAP_L, wave(5), 'open')]),
    ('SIT_ANGRY', True, [pose(LAP_L, LAP_R, 'frown', 'cross', True),
                         pose(LAP_L, FISTS_R, 'open', 'cross', True),
                         pose(LAP_L, LAP_R, 'frown', 'cross', True, 1)]),
    ('SIT_HAPPY', True, [pose(LAP_L, LAP_R, 'smile', 'up'),
                         pose(UP_L, UP_R, 'open', 'up', dy=-2, extras=['blush']),
                         pose(UP_L, UP_R, 'smile', 'up', extras=['blush'])]),
    ('SIT_GLOW', True, [pose(LAP_L, LAP_R, 'smile', 'up', extras=['glow']),
                        pose(LAP_L, LAP_R, 'open', 'up', dy=-1, extras=['glow'])]),
]

# Seconds a state waits between its cycles (min, max).
DELAYS = {
    'STAND_WAIT': (1.5, 3.5), 'STAND_ANGRY_1': (1.0, 2.5), 'STAND_ANGRY_2': (0.8, 2.0), 'STAND_HELLO': (0, 0),
    'STAND_VERY_ANGRY': (0, 0), 'STAND_HAPPY': (0, 0), 'SIT_WAIT': (1.5, 3.5), 'SIT_ORDER_FOOD': (0.5, 1.5),
    'SIT_ORDER_SNACK': (0, 0), 'SIT_EAT': (0.2, 0.8), 'SIT_DRINK': (0, 0), 'SIT_HELLO': (0, 0),
    'SIT_ANGRY': (0, 0), 'SIT_HAPPY': (0, 0), 'SIT_GLOW': (0.5, 1.0),
}
# Seconds the pointer takes to raise the hello wave fully.
HELLO_LENGTH = 0.6


def mix(a, b, share):
    pa = [int(a[i:i + 2], 16) for i in (1, 3, 5)]
    pb = [int(b[i:i + 2], 16) for i in (1, 3, 5)]
    return '#' + ''.join(f'{round(x + (y - x) * share):02x}' for x, y in zip(pa, pb))


def fmt(v):
    return f'{v:g}'


class Shapes:
    """Shapes in drawing order, each with a role: 'cloth' and 'shoe' show in the mask."""

    def __init__(self):
        self.items = []

    def fill(self, element, attrs, colour, role='', outline=True):
        self.items.append(('fill', element, attrs, colour, role, outline))

    def line(self, points, width, colour, role='', outline=True):
        self.items.append(('line', 'polyline', dict(points=' '.join(f'{fmt(x)},{fmt(y)}' for x, y in points)),
                           colour, role, (width, outline)))

    def render(self, mode):
        """mode 'body': the drawing; 'glow': every shape as a wide yellow halo; 'occlusion': the
        mask's visibility (masked roles white, the rest black); 'mask': the masked roles alone."""
        out = []
        for kind, element, attrs, colour, role, extra in self.items:
            masked = role in ('cloth', 'shoe')
            if mode == 'mask' and not masked:
                continue
            a = ' '.join(f'{k}="{fmt(v) if isinstance(v, (int, float)) else v}"' for k, v in attrs.items())
            if kind == 'fill':
                if mode == 'glow':
                    out.append(f'<{element} {a} fill="#ffe066" stroke="#ffe066" stroke-width="6" '
                               'stroke-linejoin="round" opacity="0.8"/>')
                elif mode == 'occlusion':
                    c = '#ffffff' if masked else '#000000'
                    out.append(f'<{element} {a} fill="{c}" stroke="{c}" stroke-width="{1.2 if extra else 0}"/>')
                elif mode == 'mask':
                    out.append(f'<{element} {a} fill="#ffffff" stroke="#a8a8a8" stroke-width="1.2"/>')
                else:
                    stroke = f' stroke="{OUTLINE}" stroke-width="1.2" stroke-linejoin="round"' if extra else ''
                    out.append(f'<{element} {a} fill="{colour}"{stroke}/>')
            else:
                width, outlined = extra
                common = f'fill="none" stroke-linecap="round" stroke-linejoin="round"'
                if mode == 'glow':
                    out.append(f'<{element} {a} {common} stroke="#ffe066" stroke-width="{width + 6}" opacity="0.8"/>')
                elif mode == 'occlusion':
                    c = '#ffffff' if masked else '#000000'
                    out.append(f'<{element} {a} {common} stroke="{c}" stroke-width="{width + (2.4 if outlined else 0)}"/>')
                elif mode == 'mask':
                    out.append(f'<{element} {a} {common} stroke="#a8a8a8" stroke-width="{width + 2.4}"/>')
                    out.append(f'<{element} {a} {common} stroke="#ffffff" stroke-width="{width}"/>')
                else:
                    if outlined:
                        out.append(f'<{element} {a} {common} stroke="{OUTLINE}" stroke-width="{width + 2.4}"/>')
                    out.append(f'<{element} {a} {common} stroke="{colour}" stroke-width="{width}"/>')
        return '\n'.join(out)


def arm(s, shoulder, elbow, hand, skin, dx, dy):
    p = lambda q: (q[0] + dx, q[1] + dy)
    s.line([p(shoulder), p(elbow)], 6, CLOTH, 'cloth')
    s.line([p(elbow), p(hand)], 4.6, skin)
    s.fill('circle', dict(cx=hand[0] + dx, cy=hand[1] + dy, r=3.2), skin)


def figure(look, seated, p):
    """The shapes of one frame."""
    look_spec = LOOKS[look]
    skin = look_spec['skin']
    face = mix(skin, '#e0483a', 0.35) if p['flush'] else skin
    s = Shapes()
    oy = (18 if seated else 0) + p['dy']
    dx = 0

    def at(x, y):
        return x + dx, y + oy

    # Legs: standing, or the thighs of a seated figure (the shins are the legs picture).
    if seated:
        role = 'cloth' if look_spec['pants'] is None else ''
        colour = CLOTH if look_spec['pants'] is None else look_spec['pants']
        # On the seat: they stay still when the body bobs.
        s.fill('path', dict(d='M20,82 L47,82 Q52,88 47,94 L20,94 Z'), colour, role)
    else:
        if look_spec['pants'] is None:
            for x in (25, 35):
                s.line([at(x, 84), at(x, 103)], 5, skin)
        else:
            s.fill('path', dict(d=f'M20,{70 + oy} L40,{70 + oy} L39,{104 + oy} L31,{104 + oy} L30,{80 + oy} '
                                  f'L29,{104 + oy} L21,{104 + oy} Z'), look_spec['pants'])
        for x in (25, 37):
            s.fill('ellipse', dict(cx=x + 1, cy=106 + oy, rx=6, ry=3), CLOTH, 'shoe')

    # Hair behind the head.
    hx, hy = at(30, 22)
    if look_spec['style'] == 'long':
        s.fill('path', dict(d=f'M{hx - 12},{hy} Q{hx - 12},{hy - 14} {hx},{hy - 13} Q{hx + 12},{hy - 14} '
                              f'{hx + 12},{hy} L{hx + 13},{hy + 22} L{hx - 13},{hy + 22} Z'), look_spec['hair'])
    elif look_spec['style'] == 'ponytail':
        s.fill('ellipse', dict(cx=hx - 13, cy=hy + 5, rx=4, ry=9), look_spec['hair'])

    # Far arm, body, near arm.
    arm(s, (20, 41), p['la'][0], p['la'][1], skin, dx, oy)
    s.fill('rect', dict(x=hx - 3, y=hy + 8, width=6, height=7), skin, outline=False)
    if look_spec['pants'] is None and not seated:
        top = f'M19,{38 + oy} Q30,{34 + oy} 41,{38 + oy} L44,{88 + oy} L16,{88 + oy} Z'
    else:
        top = f'M19,{38 + oy} Q30,{34 + oy} 41,{38 + oy} L40,{72 + oy} L20,{72 + oy} Z'
    s.fill('path', dict(d=top), CLOTH, 'cloth')
    s.fill('path', dict(d=f'M26,{37 + oy} L30,{42 + oy} L34,{37 + oy}'), skin)
    arm(s, (40, 41), p['ra'][0], p['ra'][1], skin, dx, oy)

    # Head and face, looking right.
    s.fill('circle', dict(cx=hx, cy=hy, r=11), face)
    if look_spec['style'] == 'beard':
        s.fill('path', dict(d=f'M{hx - 9},{hy + 3} Q{hx - 7},{hy + 13} {hx + 1},{hy + 13} Q{hx + 9},{hy + 13} '
                              f'{hx + 11},{hy + 3} Q{hx + 6},{hy + 8} {hx + 1},{hy + 8} Q{hx - 5},{hy + 8} '
                              f'{hx - 9},{hy + 3} Z'), look_spec['hair'])
    fringes = {
        'long': f'M{hx - 11},{hy - 1} Q{hx - 8},{hy - 13} {hx + 2},{hy - 12} Q{hx + 10},{hy - 11} {hx + 11},{hy - 3} '
                f'Q{hx + 3},{hy - 8} {hx - 4},{hy - 5} Q{hx - 8},{hy - 3} {hx - 11},{hy} Z',
        'short': f'M{hx - 11},{hy - 2} Q{hx - 11},{hy - 13} {hx},{hy - 12} Q{hx + 11},{hy - 13} {hx + 11},{hy - 3} '
                 f'L{hx + 8},{hy - 6} Q{hx},{hy - 9} {hx - 8},{hy - 5} Z',
        'ponytail': f'M{hx - 11},{hy - 1} Q{hx - 10},{hy - 13} {hx + 1},{hy - 12} Q{hx + 11},{hy - 12} '
                    f'{hx + 11},{hy - 2} Q{hx + 4},{hy - 9} {hx - 11},{hy - 1} Z',
        'beard': f'M{hx - 10},{hy - 5} Q{hx - 6},{hy - 13} {hx + 2},{hy - 12} Q{hx + 10},{hy - 11} {hx + 10},{hy - 5} '
                 f'Q{hx + 1},{hy - 8} {hx - 10},{hy - 5} Z',
    }
    s.fill('path', dict(d=fringes[look_spec['style']]), look_spec['hair'])
    if 'blink' in p['extras']:
        for ex in (hx + 2, hx + 8):
            s.line([(ex - 1.5, hy - 1), (ex + 1.5, hy - 1)], 1.2, OUTLINE, outline=False)
    else:
        for ex in (hx + 2, hx + 8):
            s.fill('circle', dict(cx=ex, cy=hy - 1, r=1.5), OUTLINE, outline=False)
    brow = {'calm': (-4, -4), 'cross': (-6, -3), 'up': (-5, -6)}[p['brows']]
    for ex in (hx + 2, hx + 8):
        inner = brow[1] if ex > hx + 4 else brow[0]
        outer = brow[0] if ex > hx + 4 else brow[1]
        s.line([(ex - 2, hy + outer), (ex + 2, hy + inner)], 1.1, OUTLINE, outline=False)
    mx, my = hx + 5, hy + 6
    mouths = {
        'smile': ('line', [(mx - 3, my - 1), (mx, my + 1.5), (mx + 3, my - 1)]),
        'frown': ('line', [(mx - 3, my + 1.5), (mx, my - 1), (mx + 3, my + 1.5)]),
        'flat': ('line', [(mx - 2.5, my), (mx + 2.5, my)]),
        'open': ('fill', f'M{mx - 3},{my - 1} Q{mx},{my + 5} {mx + 3},{my - 1} Z'),
    }
    kind, shape = mouths[p['mouth']]
    if kind == 'line':
        s.line(shape, 1.2, OUTLINE, outline=False)
    else:
        s.fill('path', dict(d=shape), '#9c2f2f')
    if 'blush' in p['extras']:
        s.fill('ellipse', dict(cx=hx + 9, cy=hy + 3, rx=2.2, ry=1.3), '#f08a8a', outline=False)

    # What the hands hold, and the angry steam.
    rx, ry = p['ra'][1][0] + dx, p['ra'][1][1] + oy
    if 'menu' in p['extras']:
        s.fill('rect', dict(x=rx - 3, y=ry - 6, width=14, height=18, rx=1), '#8b2f2f')
        for k in range(3):
            s.line([(rx, ry - 2 + 4 * k), (rx + 8, ry - 2 + 4 * k)], 1, '#f3e3c0', outline=False)
    if 'fork' in p['extras']:
        s.line([(rx, ry), (rx - 4, ry - 9)], 1.6, '#9aa3ad')
    if 'cup' in p['extras']:
        s.fill('rect', dict(x=rx - 4, y=ry - 7, width=8, height=9, rx=1.5), '#f4f4f4')
    for key, (cx, cy) in (('steam1', (hx - 10, hy - 17)), ('steam2', (hx + 10, hy - 19))):
        if key in p['extras']:
            s.fill('circle', dict(cx=cx, cy=cy, r=3.5), '#c8c8c8', outline=False)
            s.fill('circle', dict(cx=cx + 3, cy=cy - 4, r=2.5), '#dedede', outline=False)
    return s


def legs_shapes(look):
    look_spec = LOOKS[look]
    s = Shapes()
    if look_spec['pants'] is None:
        s.line([(7, 1), (7, 13)], 4.5, look_spec['skin'])
    else:
        s.line([(7, 1), (7, 13)], 6, look_spec['pants'])
    s.fill('ellipse', dict(cx=9, cy=15, rx=5.5, ry=2.5), CLOTH, 'shoe')
    return s


def svg(width, height, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}" '
            f'viewBox="0 0 {width} {height}">\n{body}\n</svg>\n')


def masked(frames_occlusion, frames_mask, width, height):
    """The mask shapes, kept only where they show in front."""
    return svg(width, height, f'<defs><mask id="front" maskUnits="userSpaceOnUse" x="0" y="0" width="{width}" '
                              f'height="{height}">\n{frames_occlusion}\n</mask></defs>\n'
                              f'<g mask="url(#front)">\n{frames_mask}\n</g>')


def strip(frames, width, height, mode, glow=False):
    parts = []
    for i, shapes in enumerate(frames):
        inner = (shapes.render('glow') + '\n' if glow else '') + shapes.render(mode)
        parts.append(f'<g transform="translate({i * width} 0)">\n{inner}\n</g>')
    return '\n'.join(parts)


def write(path, text):
    with open(path, 'w') as f:
        f.write(text)


def section(name, keys):
    return f'[{name}]\n' + ''.join(f'{k} = {v}\n' for k, v in keys) + '\n'


def strip_keys(picture, frames):
    return [('picture', picture), ('anim_frame_size', f'{W},{H}'), ('anim_frame_count', frames),
            ('anim_frame_delay', fmt(FRAME_DELAY)), ('anim_looped', 0), ('offset', f'0,{-H // 2}')]


def build_look(look, folder):
    art = os.path.join(folder, look)
    os.makedirs(art, exist_ok=True)
    base = f'game/characters/{look}/'
    ini = section('COMMON', [('height', 0), ('control_point', '0,0'), ('waypoint_offset', '0,0'),
                             ('time_appear', 0.5), ('time_disappear', 0.8)])
    for name, seated, poses in STATES:
        frames = [figure(look, seated, p) for p in poses]
        glow = any('glow' in p['extras'] for p in poses)
        n = len(frames)
        file = name.lower()
        write(os.path.join(art, f'{file}.svg'), svg(W * n, H, strip(frames, W, H, 'body', glow)))
        write(os.path.join(art, f'{file}_mask.svg'),
              masked(strip(frames, W, H, 'occlusion'), strip(frames, W, H, 'mask'), W * n, H))
        low, high = DELAYS[name]
        keys = [('anim_delay', f'{fmt(low)},{fmt(high)}')]
        if name == 'STAND_HELLO':
            keys.append(('anim_length', fmt(HELLO_LENGTH)))
        ini += section(name, keys)
        ini += section(name + '_MASK', keys[:1])
        # Every direction shows the right-facing strip; the left ones are its mirror.
        for direction in ('_U', '_UR', '_R', '_DR', '_D'):
            ini += section(name + direction, strip_keys(base + f'{file}.png', n))
            ini += section(name + '_MASK' + direction, strip_keys(base + f'{file}_mask.png', n))
    legs = legs_shapes(look)
    write(os.path.join(art, 'legs.svg'), svg(LEGS_W, LEGS_H, legs.render('body')))
    write(os.path.join(art, 'legs_glow.svg'), svg(LEGS_W, LEGS_H, legs.render('glow') + '\n' + legs.render('body')))
    write(os.path.join(art, 'legs_mask.svg'), masked(legs.render('occlusion'), legs.render('mask'), LEGS_W, LEGS_H))
    # The body draws first, its mask over it, the seated legs over both, their mask on top.
    ini += section('BODY_BASE', [('deep', 0)])
    ini += section('BODY_MASK_BASE', [('deep', 0.001)])
    legs_at = f'{LEGS_OFFSET[0]},{LEGS_OFFSET[1]}'
    ini += section('LEGS', [('picture', base + 'legs.png'), ('offset', legs_at), ('deep', 0.002)])
    ini += section('LEGS_GLOW', [('picture', base + 'legs_glow.png'), ('offset', legs_at), ('deep', 0.002)])
    ini += section('LEGS_MASK', [('picture', base + 'legs_mask.png'), ('offset', legs_at), ('deep', 0.003)])
    ini += section('OFFSET', [('offset_of_chair', '0,-4'), ('collision_rect', f'-22,{-H + 2},22,0')])
    write(os.path.join(folder, f'{look}.ini'), ini.rstrip('\n') + '\n')


def main():
    folder = sys.argv[1]
    for look in LOOKS:
        build_look(look, folder)


if __name__ == '__main__':
    main()
