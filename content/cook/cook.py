#!/usr/bin/env python3
"""The cook: cook.py <folder> writes <folder>/cook.ini and <folder>/svg/*.svg.

A frame is 48 x 72 with the feet at its bottom middle. Standing and cooking face the player;
the two runs have five directions (up, up-right, right, down-right, down; the left ones are
mirrors), two frames each. Work points and pictures are in the kitchen's coordinates (its
point is the middle of the counter's foot, see content/objects/world_1/kitchen.ini)."""
import os
import sys

W, H = 48, 72
OUTLINE = '#3b2a22'
SKIN = '#f1c7a5'
COAT = '#fbfbf7'
TROUSERS = '#3e4450'
HAT = '#ffffff'
DIRECTIONS = ['U', 'UR', 'R', 'DR', 'D']
# Worlds whose pot and refrigerator door the cook shows (the endless mode plays world 2).
WORLDS = [1, 2, 3]

POINTS = {
    'IDLE': (0, -44),
    # At the idle point's height: the walk between them is level.
    'GET_ORDER': (44, -44),
    'REFRIGERATOR': (-52, -60),
    'BOARD': (-6, -64),
    'GAS': (62, -60),
}


def svg(width, height, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '  <g class="art">\n%s  </g>\n</svg>\n' % (width, height, width, height, body))


def cook(x0, facing, step, arms):
    """One frame at x offset x0. facing: 'U'..'D'; step: -1, 0 or 1 (the leading leg); arms:
    'down', 'work' or 'swing'."""
    side = {'U': 0, 'UR': 0.5, 'R': 1, 'DR': 0.5, 'D': 0}[facing]
    back = facing in ('U', 'UR')
    cx = x0 + 24
    out = []
    # Legs.
    for leg, sign in ((0, -1), (1, 1)):
        dx = sign * 6 + (step * 3 * (1 if leg else -1))
        out.append('<rect x="%.1f" y="52" width="7" height="18" rx="2" fill="%s"/>' % (cx + dx - 3.5, TROUSERS))
        out.append('<rect x="%.1f" y="67" width="9" height="4" rx="1.5" fill="%s"/>' % (cx + dx - 3.5 + side * 2, OUTLINE))
    # Coat.
    out.append('<path d="M%.1f 26 Q%.1f 22 %.1f 26 L%.1f 56 L%.1f 56 Z" fill="%s" stroke="%s" stroke-width="1.2"/>'
               % (cx - 13, cx, cx + 13, cx + 14, cx - 14, COAT, OUTLINE))
    if not back:
        out.append('<circle cx="%.1f" cy="34" r="1.3" fill="%s"/><circle cx="%.1f" cy="42" r="1.3" fill="%s"/>'
                   % (cx + side * 5, OUTLINE, cx + side * 5, OUTLINE))
    # Arms.
    for sign in (-1, 1):
        sx = cx + sign * 12
        if arms == 'work':
            hand = (cx + sign * 6, 38 + (step * 2 if sign > 0 else 0))
        elif arms == 'swing':
            hand = (sx + sign * 2, 46 + sign * step * 4)
        else:
            hand = (sx + sign * 2, 48)
        out.append('<path d="M%.1f 29 L%.1f %.1f" stroke="%s" stroke-width="6" stroke-linecap="round"/>'
                   % (sx, hand[0], hand[1], COAT))
        out.append('<circle cx="%.1f" cy="%.1f" r="3" fill="%s"/>' % (hand[0], hand[1], SKIN))
    # Head and hat.
    out.append('<circle cx="%.1f" cy="17" r="9" fill="%s" stroke="%s" stroke-width="1.2"/>' % (cx, SKIN, OUTLINE))
    if back:
        out.append('<path d="M%.1f 14 Q%.1f 26 %.1f 14" fill="#6b3b1f"/>' % (cx - 9, cx, cx + 9))
    else:
        ex = cx + side * 4
        out.append('<circle cx="%.1f" cy="17" r="1.2" fill="%s"/>' % (ex + 3.5, OUTLINE))
        if side < 1:
            out.append('<circle cx="%.1f" cy="17" r="1.2" fill="%s"/>' % (ex - 3.5, OUTLINE))
        out.append('<path d="M%.1f 22 Q%.1f 24 %.1f 22" stroke="%s" stroke-width="1" fill="none"/>'
                   % (ex - 2.5, ex, ex + 2.5, OUTLINE))
    out.append('<rect x="%.1f" y="6" width="16" height="5" fill="%s" stroke="%s" stroke-width="1"/>'
               % (cx - 8, HAT, OUTLINE))
    out.append('<circle cx="%.1f" cy="3.5" r="5" fill="%s" stroke="%s" stroke-width="1"/>' % (cx - 4, HAT, OUTLINE))
    out.append('<circle cx="%.1f" cy="3.5" r="5" fill="%s" stroke="%s" stroke-width="1"/>' % (cx + 4, HAT, OUTLINE))
    return ''.join('    ' + line + '\n' for line in out)


def strip(frames):
    return svg(W * len(frames), H, ''.join(cook(W * i, *frame) for i, frame in enumerate(frames)))


def section(name, picture, frames, delay, looped, offset='0,-36', size=(W, H)):
    return ('[%s]\npicture = game/characters/cook/%s.png\nanim_frame_size = %d,%d\nanim_frame_count = %d\n'
            'anim_frame_delay = %s\nanim_looped = %d\noffset = %s\n\n'
            % (name, picture, size[0], size[1], frames, delay, looped, offset))


def main():
    folder = sys.argv[1]
    art = os.path.join(folder, 'svg')
    os.makedirs(art, exist_ok=True)

    def write(name, text):
        with open(os.path.join(art, name + '.svg'), 'w') as f:
            f.write(text)

    ini = ['[COMMON]\n// Pixels per second on his walks; seconds at the board.\nspeed = 90\ntime_cooking = 1.5\n\n',
           '// In front of the pot and the door, behind the counter.\n[BODY_BASE]\ndeep = 2\n\n']
    for name, (x, y) in POINTS.items():
        ini.append('[POINT_%s]\nposition = %d,%d\n\n' % (name, x, y))

    write('stand', strip([('D', 0, 'down'), ('D', 0, 'work')]))
    ini.append(section('STAND', 'stand', 2, 0.6, 1))
    write('cooking', strip([('D', 0, 'work'), ('D', 1, 'work')]))
    ini.append(section('COOKING', 'cooking', 2, 0.2, 1))
    for run in ('RUN_U', 'RUN_D'):
        for d in DIRECTIONS:
            name = ('%s_%s' % (run, d)).lower()
            write(name, strip([(d, -1, 'swing'), (d, 1, 'swing')]))
            ini.append(section('%s_%s' % (run, d), name, 2, 0.15, 1))

    # The pot steams on the left burner; the refrigerator door opens and closes once.
    pot = []
    for i in range(3):
        x0 = 28 * i
        puff = ''.join('<circle cx="%d" cy="%d" r="%d" fill="#ffffff" opacity="0.8"/>'
                       % (x0 + 9 + 5 * ((i + k) % 3), 8 - 2 * k, 3 + k) for k in range(2))
        pot.append('    <rect x="%d" y="14" width="22" height="14" rx="3" fill="#8f9aa1" stroke="#3b2a22" stroke-width="1"/>'
                   '<rect x="%d" y="12" width="26" height="4" rx="2" fill="#6f7b82"/>%s\n' % (x0 + 3, x0 + 1, puff))
    write('pot', svg(84, 30, ''.join(pot)))
    door = []
    for i, width in enumerate((42, 26, 10, 26)):
        x0 = 42 * i
        door.append('    <rect x="%d" y="0" width="%d" height="108" rx="4" fill="#dfe6ea" stroke="#7f8e98" stroke-width="1.5"/>'
                    '<rect x="%d" y="34" width="3" height="22" rx="1.5" fill="#7f8e98"/>\n'
                    % (x0, width, x0 + width - 6))
    write('refrigerator', svg(168, 108, ''.join(door)))
    food = []
    for i in range(2):
        x0 = 24 * i
        food.append('    <ellipse cx="%d" cy="9" rx="10" ry="4" fill="#f4f1ea" stroke="#3b2a22" stroke-width="1"/>'
                    '<circle cx="%d" cy="7" r="2.5" fill="#e35b3c"/><circle cx="%d" cy="7" r="2.5" fill="#6fae4a"/>\n'
                    % (x0 + 12, x0 + 8 + 2 * i, x0 + 15 - 2 * i))
    write('food', svg(48, 14, ''.join(food)))

    for world in WORLDS:
        ini.append('[PICTURE_POT_%d]\npicture = game/characters/cook/pot.png\nanim_frame_size = 28,30\n'
                   'anim_frame_count = 3\nanim_frame_delay = 0.2\nanim_looped = 1\nposition = 67,-88\ndeep = 1\n\n'
                   % world)
        ini.append('[PICTURE_REFRIGERATOR_%d]\npicture = game/characters/cook/refrigerator.png\n'
                   'anim_frame_size = 42,108\nanim_frame_count = 4\nanim_frame_delay = 0.15\nanim_looped = 0\n'
                   'position = -83,-84\ndeep = 1\n\n' % world)
    ini.append('// In his hands at the board.\n[PICTURE_FOOD]\npicture = game/characters/cook/food.png\n'
               'anim_frame_size = 24,14\nanim_frame_count = 2\nanim_frame_delay = 0.2\nanim_looped = 1\n'
               'position = 0,-34\ndeep = 3\n')
    with open(os.path.join(folder, 'cook.ini'), 'w') as f:
        f.write(''.join(ini))


if __name__ == '__main__':
    main()
