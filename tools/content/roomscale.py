#!/usr/bin/env python3
"""The restaurant's drawing scale: everything that stands in the room (objects, seating, items,
clouds, figures, the cat, the coins) is drawn at FACTOR times the size its SVG source gives, and
the numbers of its ini files that are measured on those pictures are multiplied to match. Places on
the floor (an object's position, its control point cell, the drive-through's car lane and door,
the cat's way in and out) are the floor's own and stay as written.
  roomscale.py factor           print FACTOR
  roomscale.py ini IN OUT       copy an ini file, scaling its picture-measured numbers (OUT "-":
                                to the standard output)"""
import re
import sys

# The location is shown at half scale; drawn at twice their source size the room's pictures
# come out at their source size on the 1024 x 768 screen.
FACTOR = 2

# Keys whose numbers are lengths on the pictures.
SCALED = re.compile(r"(?!angle_)(offset|offset_.*|.*_offset|.*_offset_\d+|anim_frame_size|click_area|"
                    r"hover_rect|collision_rect|position|position_out_of_screen|height)$")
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
            if SCALED.match(name) and not floor:
                line = key + "=" + NUMBER.sub(scale_number, value)
        out.append(line)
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
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main()
