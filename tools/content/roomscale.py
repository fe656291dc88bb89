#!/usr/bin/env python3
"""The restaurant's drawing scale: everything that stands in the room (objects, seating, items,
clouds, figures, the cat, the coins) is drawn at FACTOR times the size its SVG source gives, and
the numbers of its ini files that are measured on those pictures (and the walking speeds of the
figures, whose strides grow with them) are multiplied to match. Places on the floor (an object's
position, its control point cell, the drive-through's car lane and door, the cat's way in and
out) are the floor's own and stay as written.
  roomscale.py factor           print FACTOR
  roomscale.py ini IN OUT       copy an ini file, scaling its picture-measured numbers (OUT "-":
                                to the standard output)
  roomscale.py hints IN OUT     copy a start panel's hint file (OUT "-": to the standard output):
                                a hint that shows a picture of the room is drawn at 1 / FACTOR
                                of its scale, so at the size it has on the panel
  roomscale.py curve IN OUT FOLDER...
                                copy a curve set, scaling the moves ("pos_x", "pos_y") of the
                                named folders: the things they move stand in the room"""
import re
import sys

# The location is shown at half scale; drawn at twice their source size the room's pictures
# come out at their source size on the 1024 x 768 screen.
FACTOR = 2

# Keys whose numbers are lengths on the pictures.
SCALED = re.compile(r"(?!angle_)(offset|offset_.*|.*_offset|.*_offset_\d+|anim_frame_size|click_area|"
                    r"hover_rect|collision_rect|position|position_out_of_screen|height)$")
# Walking speeds, in location units a second: a figure drawn larger takes longer strides, so it
# walks in proportion and its legs don't slide. The cars keep the street's pace: the drive-through
# counts on their times.
SPEEDS = {"moving_speed", "speed"}
# Keys and sections that place things on the floor.
FLOOR_KEYS = {"control_point", "start_position", "end_position"}
FLOOR_SECTIONS = re.compile(r"(CAR_STAND|CAR_\d+_START|PICTURE_DOOR_BACK|PICTURE_WINDOW_BACK.*)$")
NUMBER = re.compile(r"-?\d+(?:\.\d+)?")


def scale_number(match):
    value = float(match.group(0)) * FACTOR
    return str(int(value)) if value == int(value) else f"{value:g}"


def scale_ini(text):
    section = ""
    out = []
    for line in text.splitlines(keepends=True):
        stripped = line.strip()
        if stripped.startswith("["):
            section = stripped.strip("[]")
        elif "=" in line and not stripped.startswith("//"):
            key, value = line.split("=", 1)
            name = key.strip()
            floor = (name in FLOOR_KEYS or FLOOR_SECTIONS.match(section)
                     or (name == "position" and section == "COMMON"))
            if (SCALED.match(name) or name in SPEEDS) and not floor:
                line = key + "=" + NUMBER.sub(scale_number, value)
        out.append(line)
    return "".join(out)


def scale_curves(text, folders):
    out = []
    folder = ""
    moving = False
    for line in text.splitlines(keepends=True):
        named = re.search(r'<Folder\d+ name="([^"]*)"', line)
        if named:
            folder = named.group(1)
        curve = re.search(r'<Curve\d+ name="([^"]*)"', line)
        if curve:
            moving = folder in folders and curve.group(1) in ("pos_x", "pos_y")
        if moving and "<Point" in line:
            # Each pair is (seconds, value): only the value is a length.
            line = re.sub(r'="(-?[\d.]+),(-?[\d.]+)"',
                          lambda m: '="%s,%s"' % (m.group(1), scale_number(re.match(NUMBER, m.group(2)))), line)
        out.append(line)
    return "".join(out)


ROOM_ART = re.compile(r"game/(objects|seating|items|clouds|characters)/")


def scale_hints(text):
    """A LEVEL_NN_PICTURE_<i> section takes LEVEL_DEFAULT_PICTURE_<i>'s keys it lacks: one that shows
    a room picture gets the scale it would have, divided by FACTOR."""
    sections, order = {}, []
    section = ""
    for line in text.splitlines():
        stripped = line.strip()
        if stripped.startswith("["):
            section = stripped.strip("[]")
            order.append(section)
            sections[section] = {}
        elif "=" in stripped and not stripped.startswith("//"):
            key, value = (part.strip() for part in stripped.split("=", 1))
            sections[section][key] = value
    out = []
    section = ""
    for line in text.splitlines(keepends=True):
        stripped = line.strip()
        if stripped.startswith("["):
            section = stripped.strip("[]")
        keys = sections.get(section, {})
        room = re.match(r"LEVEL_\d+_PICTURE_(\d+)$", section) and ROOM_ART.match(keys.get("picture", ""))
        if room and stripped.startswith("scale"):
            continue
        out.append(line)
        if room and stripped.startswith("["):
            default = sections.get("LEVEL_DEFAULT_PICTURE_" + section.rsplit("_", 1)[1], {})
            scale = keys.get("scale", default.get("scale", "1,1"))
            out.append("scale = " + ",".join("%g" % (float(v) / FACTOR) for v in scale.split(",")) + "\n")
    return "".join(out)


def main():
    if sys.argv[1:] == ["factor"]:
        print(FACTOR)
    elif len(sys.argv) == 4 and sys.argv[1] == "ini":
        with open(sys.argv[2], encoding="utf-8") as source:
            text = scale_ini(source.read())
        if sys.argv[3] == "-":
            sys.stdout.write(text)
        else:
            with open(sys.argv[3], "w", encoding="utf-8") as target:
                target.write(text)
    elif len(sys.argv) == 4 and sys.argv[1] == "hints":
        with open(sys.argv[2], encoding="utf-8") as source:
            text = scale_hints(source.read())
        if sys.argv[3] == "-":
            sys.stdout.write(text)
        else:
            with open(sys.argv[3], "w", encoding="utf-8") as target:
                target.write(text)
    elif len(sys.argv) >= 5 and sys.argv[1] == "curve":
        with open(sys.argv[2], encoding="utf-8") as source:
            text = scale_curves(source.read(), set(sys.argv[4:]))
        with open(sys.argv[3], "w", encoding="utf-8") as target:
            target.write(text)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
