#!/usr/bin/env python3
"""The waiter: waiter.py <folder> writes <folder>/waiter.ini and <folder>/svg/*.svg.

A frame is 60 x 110, drawn around its middle, which stands 55 px above the waiter's feet (the
entries' offset). Standing, tired, singing and on the phone face the player; the runs have five
directions (up, up-right, right, down-right, down; the left ones are mirrors). The hands he
carries items in are the entries' item offsets, from the frame's middle."""
import os
import sys

W, H = 60, 110
OUTLINE = '#2f2a33'
SKIN = '#f0c4a0'
SHIRT = '#fdfdfb'
VEST = '#2d3f63'
TROUSERS = '#23262e'
TIE = '#c8323a'
HAIR = '#4a2e1d'
DIRECTIONS = ['U', 'UR', 'R', 'DR', 'D']
# Where the hands hold the items while he carries, frame coordinates.
HANDS = [(46, 50), (14, 50)]


def svg(width, height, body):
    return ('<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">\n'
            '  <g class="art">\n%s  </g>\n</svg>\n' % (width, height, width, height, body))


def arm(out, shoulder, hand):
    out.append('<path d="M%.1f %.1f L%.1f %.1f" stroke="%s" stroke-width="7" stroke-linecap="round"/>'
               % (shoulder[0], shoulder[1], hand[0], hand[1], SHIRT))
    out.append('<path d="M%.1f %.1f L%.1f %.1f" stroke="%s" stroke-width="1" stroke-linecap="round" fill="none"/>'
               % (shoulder[0], shoulder[1] + 3.5, hand[0], hand[1] + 3.5, OUTLINE))
    out.append('<circle cx="%.1f" cy="%.1f" r="3.5" fill="%s" stroke="%s" stroke-width="0.8"/>'
               % (hand[0], hand[1], SKIN, OUTLINE))


def waiter(x0, facing='D', step=0, pose='down', beat=0):
    """One frame at x offset x0. facing: 'U'..'D'; step: -1, 0 or 1 (the leading leg); pose: 'down',
    'carry1', 'carry2', 'tired', 'sing' or 'phone'; beat: the frame's place in a looped pose."""
    side = {'U': 0, 'UR': 0.5, 'R': 1, 'DR': 0.5, 'D': 0}[facing]
    back = facing in ('U', 'UR')
    slump = 4 if pose == 'tired' else 0
    cx = x0 + 30
    out = []
    # Legs and shoes.
    for leg, sign in ((0, -1), (1, 1)):
        dx = sign * 7 + step * 4 * (1 if leg else -1)
        out.append('<rect x="%.1f" y="68" width="9" height="36" rx="3" fill="%s"/>' % (cx + dx - 4.5, TROUSERS))
        out.append('<rect x="%.1f" y="101" width="12" height="6" rx="2.5" fill="%s"/>'
                   % (cx + dx - 5 + side * 3, OUTLINE))
    # Shirt, vest and tie.
    top = 34 + slump
    out.append('<path d="M%.1f %d Q%.1f %d %.1f %d L%.1f 72 L%.1f 72 Z" fill="%s" stroke="%s" stroke-width="1.2"/>'
               % (cx - 15, top, cx, top - 5, cx + 15, top, cx + 16, cx - 16, SHIRT, OUTLINE))
    if back:
        out.append('<path d="M%.1f %d L%.1f %d L%.1f 72 L%.1f 72 Z" fill="%s"/>'
                   % (cx - 14, top + 2, cx + 14, top + 2, cx + 15, cx - 15, VEST))
    else:
        out.append('<path d="M%.1f %d L%.1f %d L%.1f 72 L%.1f 72 Z" fill="%s"/>'
                   % (cx - 14, top + 2, cx - 3 + side * 4, top + 14, cx + 2 + side * 4, cx - 15, VEST))
        if side < 1:
            out.append('<path d="M%.1f %d L%.1f %d L%.1f 72 L%.1f 72 Z" fill="%s"/>'
                       % (cx + 14, top + 2, cx + 3 + side * 4, top + 14, cx + 15, cx + 2 + side * 4, VEST))
        tx = cx + side * 4
        out.append('<path d="M%.1f %d L%.1f %d L%.1f %d L%.1f %d Z" fill="%s"/>'
                   % (tx - 5, top + 1, tx + 5, top + 1, tx + 2, top + 5, tx - 2, top + 5, TIE))
    out.append('<rect x="%.1f" y="70" width="32" height="4" fill="%s"/>' % (cx - 16, OUTLINE))
    # Arms.
    shoulders = [(cx + 13, top + 3), (cx - 13, top + 3)]
    if pose == 'carry1':
        hands = [HANDS[0], (shoulders[1][0] - 2 + step * 2, 64)]
    elif pose == 'carry2':
        hands = list(HANDS)
    elif pose == 'tired':
        hands = [(cx + 4, top - 10), (cx - 17, 68)]
    elif pose == 'sing':
        lift = (-6, 0, -3, 3)[beat % 4]
        hands = [(cx + 24, 20 + lift), (cx - 24, 20 - lift)]
    elif pose == 'phone':
        hands = [(cx + 8, top - 14), (cx - 15, 66)]
    else:
        hands = [(shoulders[0][0] + 2 - step * 3, 66), (shoulders[1][0] - 2 + step * 3, 66)]
    for shoulder, hand in zip(shoulders, hands):
        arm(out, shoulder, (hand[0] + x0 if hand in HANDS else hand[0], hand[1]))
    # Head: hair at the back, a face at the front.
    hy = 20 + slump
    out.append('<circle cx="%.1f" cy="%d" r="12" fill="%s" stroke="%s" stroke-width="1.2"/>'
               % (cx, hy, SKIN, OUTLINE))
    if back:
        out.append('<path d="M%.1f %d Q%.1f %d %.1f %d Q%.1f %d %.1f %d Z" fill="%s"/>'
                   % (cx - 12, hy, cx, hy - 18, cx + 12, hy, cx, hy + 10, cx - 12, hy, HAIR))
    else:
        out.append('<path d="M%.1f %d Q%.1f %d %.1f %d Q%.1f %d %.1f %d Z" fill="%s"/>'
                   % (cx - 12, hy - 2, cx, hy - 19, cx + 12, hy - 2, cx + side * 4, hy - 9, cx - 12, hy - 2, HAIR))
        ex = cx + side * 5
        eyes = [ex + 4] if side >= 1 else [ex - 4, ex + 4]
        for x in eyes:
            if pose == 'tired' or (pose == 'sing' and beat % 2):
                out.append('<path d="M%.1f %d L%.1f %d" stroke="%s" stroke-width="1.2"/>'
                           % (x - 1.5, hy, x + 1.5, hy, OUTLINE))
            else:
                out.append('<circle cx="%.1f" cy="%d" r="1.4" fill="%s"/>' % (x, hy, OUTLINE))
        if pose == 'sing' or (pose == 'phone' and beat % 2):
            out.append('<ellipse cx="%.1f" cy="%d" rx="2.5" ry="%.1f" fill="%s"/>'
                       % (ex, hy + 6, 3 if beat % 2 else 2, OUTLINE))
        elif pose == 'tired':
            out.append('<path d="M%.1f %d Q%.1f %d %.1f %d" stroke="%s" stroke-width="1" fill="none"/>'
                       % (ex - 3, hy + 7, ex, hy + 5, ex + 3, hy + 7, OUTLINE))
        else:
            out.append('<path d="M%.1f %d Q%.1f %d %.1f %d" stroke="%s" stroke-width="1" fill="none"/>'
                       % (ex - 3, hy + 5, ex, hy + 8, ex + 3, hy + 5, OUTLINE))
    if pose == 'phone':
        out.append('<rect x="%.1f" y="%d" width="6" height="13" rx="2" fill="%s"/>' % (cx + 8, top - 21, OUTLINE))
    if pose == 'tired':
        out.append('<circle cx="%.1f" cy="%d" r="2" fill="#8fc9ef"/>' % (cx + 14, hy - 4 + 3 * beat))
    if pose == 'sing':
        nx = x0 + 48 + 4 * (beat % 2)
        out.append('<path d="M%.1f %d L%.1f %d L%.1f %d" stroke="%s" stroke-width="1.6" fill="none"/>'
                   '<circle cx="%.1f" cy="%d" r="2.4" fill="%s"/>'
                   % (nx + 2, 14 - 2 * (beat % 3), nx + 2, 4 - 2 * (beat % 3), nx + 6, 6 - 2 * (beat % 3), OUTLINE,
                      nx, 14 - 2 * (beat % 3), OUTLINE))
    return ''.join('    ' + line + '\n' for line in out)


def strip(frames):
    return svg(W * len(frames), H, ''.join(waiter(W * i, *frame) for i, frame in enumerate(frames)))


def hand_keys(carried):
    keys = ''
    for i in range(carried):
        x, y = HANDS[i]
        # In front of the body.
        keys += 'item_offset_%d = %d,%d\nitem_deep_%d = 0.5\n' % (i + 1, x - W // 2, y - H // 2, i + 1)
    return keys


def section(name, picture, frames, delay, looped, extra=''):
    return ('[%s]\npicture = game/characters/waiter/%s.png\nanim_frame_size = %d,%d\nanim_frame_count = %d\n'
            'anim_frame_delay = %s\nanim_looped = %d\noffset = 0,%d\n%s\n'
            % (name, picture, W, H, frames, delay, looped, -H // 2, extra))


def main():
    folder = sys.argv[1]
    art = os.path.join(folder, 'svg')
    os.makedirs(art, exist_ok=True)

    def write(name, text):
        with open(os.path.join(art, name + '.svg'), 'w') as f:
            f.write(text)

    ini = ['[COMMON]\n'
           '// Pixels per second; each WAITER upgrade level adds its upgrade_value.\n'
           'moving_speed = 190\n'
           '// Where the gains fly up, from his feet: a plain gain, the gain of a combo.\n'
           'effect_score_offset = 0,-130\neffect_combo_offset = 0,-160\n'
           '// Seconds on the phone.\ntime_speak = 2\n\n',
           '// The body draws just above the floor at his feet.\n[PICTURE_BODY]\ndeep = 0.01\n\n']

    poses = {0: 'down', 1: 'carry1', 2: 'carry2'}
    for carried, pose in poses.items():
        name = 'STAND' if carried == 0 else 'STAND_%d' % carried
        write(name.lower(), strip([('D', 0, pose, 0), ('D', 0, pose, 1)]))
        ini.append(section(name, name.lower(), 2, 0.7, 1, hand_keys(carried)))
        run = 'RUN' if carried == 0 else 'RUN_%d' % carried
        for d in DIRECTIONS:
            picture = ('%s_%s' % (run, d)).lower()
            write(picture, strip([(d, -1, pose, 0), (d, 0, pose, 1), (d, 1, pose, 2), (d, 0, pose, 3)]))
            ini.append(section('%s_%s' % (run, d), picture, 4, 0.09, 1, hand_keys(carried)))

    write('tired', strip([('D', 0, 'tired', 0), ('D', 0, 'tired', 1), ('D', 0, 'tired', 2)]))
    ini.append('// After actions_to_activate acts in a row he rests for active_time seconds.\n')
    ini.append(section('TIRED', 'tired', 3, 0.3, 1, 'actions_to_activate = 3\nactive_time = 3\n'))
    write('entertain', strip([('D', 0, 'sing', b) for b in range(4)]))
    ini.append(section('ENTERTAIN', 'entertain', 4, 0.2, 1))
    write('speak', strip([('D', 0, 'phone', 0), ('D', 0, 'phone', 1)]))
    ini.append(section('SPEAK', 'speak', 2, 0.25, 1))

    # A copy of the body every delay seconds while he runs, fading from start_alpha (0..255) by
    # speed_alpha a second; the higher the WAITER level, the denser the trail.
    for level, (delay, start, speed) in enumerate([(0.12, 90, 450), (0.08, 110, 500), (0.05, 130, 550)], 1):
        ini.append('[MOTION_BLUR_EFFECT_%d]\ndelay = %s\nstart_alpha = %d\nspeed_alpha = %d\n\n'
                   % (level, delay, start, speed))
    with open(os.path.join(folder, 'waiter.ini'), 'w') as f:
        f.write(''.join(ini).rstrip('\n') + '\n')


if __name__ == '__main__':
    main()
