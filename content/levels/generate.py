#!/usr/bin/env python3
"""Drafts the career levels that are not written by hand: world 1 levels 6-20 and worlds 2 and 3
levels 1-20, as content/levels/world_<n>/level_NN.txt, and their sections at the end of
content/locations/world_<n>.ini; the walk grids of the levels written by hand (world 1 levels
1-5, the endless level) are drawn again from their tables and stations. The drafts come from one
fixed seed, so a run rewrites the same files; goals.tsv (world, level, goal, expert goal)
overrides the drafted goals once the balance tool has measured them, times.tsv (world, level,
seconds) the drafted level times where the balance tool found a time that keeps the lowest scores
rising through a world, and draws.tsv (world, level, draw) gives a level whose lowest score could
not rise at any time another draw of its groups, calls and cars (its tables stay).
    generate.py            write the files
    generate.py --check    exit 1 when a file differs from what the generator writes
"""
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
LOCATIONS = os.path.join(HERE, "..", "locations")
SEED = 20261214
LEVELS = 20
HAND_WRITTEN = {1: 5}  # world -> levels written by hand, kept as they are
MARK = "// Drafted by content/levels/generate.py from here on; edit the generator, not these sections."

# World 1's floor: walkable cells 10..45 across, 8..29 down. Every world shares it.
FLOOR = (10, 45, 8, 29)
# The table cells the floor has room for, in the order tables are added; the cell is the floor
# cell just below the table, where the waiter serves it (table_cell: a size that stands higher
# over its cell is served from lower down). Two rows of two, right of the waiting line, with
# walkways between them, below the stations (a free row in front of them) and along the front,
# with room between the front two for the drive-through.
CELLS = [(25, 19), (38, 19), (25, 28), (38, 28)]
SEATS = [(2, 4), (4,), (6,), (4, 6)]
CELL = 41
OBJECTS = os.path.join(HERE, "..", "objects", "world_1")
TABLE_INI = os.path.join(OBJECTS, "table.ini")


def read_ini_numbers(path, keys):
    """(section, key) -> the numbers of the key, for the keys asked for."""
    values, section = {}, ""
    for line in open(path, encoding="utf-8"):
        line = line.strip()
        if line.startswith("["):
            section = line.strip("[]")
        elif "=" in line and not line.startswith("//"):
            key, value = (part.strip() for part in line.split("=", 1))
            if key in keys:
                values[(section, key)] = [float(v) for v in value.split(",")]
    return values


def read_room_factor():
    sys.path.insert(0, os.path.join(HERE, "..", "..", "tools", "content"))
    import roomscale
    return roomscale.FACTOR


# The room's drawing scale: the object files' numbers are the pictures' own, drawn that much larger.
ROOM_FACTOR = read_room_factor()


def read_table_geometry():
    """seats -> (left, right, top, bottom) of the table with its chairs (its click area), in
    location units from the centre of the waiter's cell, at the room's drawing scale."""
    values = {k: [v * ROOM_FACTOR for v in numbers]
              for k, numbers in read_ini_numbers(TABLE_INI, ("offset_table", "click_area")).items()}
    geometry = {}
    for seats in (2, 4, 6):
        section = "TABLE_%d" % seats
        # A size's own offset_table stands it higher or lower than the common one.
        dx, dy = values.get((section, "offset_table"), values[("COMMON", "offset_table")])
        area = values[(section, "click_area")]
        xs, ys = area[0::2], area[1::2]
        geometry[seats] = (dx + min(xs), dx + max(xs), dy + min(ys), dy + max(ys))
    return geometry


TABLE_GEOMETRY = read_table_geometry()


def read_serving_rows():
    """seats -> how many rows below the place in CELLS the waiter serves the table: a size that
    stands higher over its cell (its own offset_table) is served from that much lower, so it stands
    where the others do."""
    values = read_ini_numbers(TABLE_INI, ("offset_table",))
    common = values[("COMMON", "offset_table")][1]
    return {seats: round((common - values.get(("TABLE_%d" % seats, "offset_table"), [0, common])[1])
                         * ROOM_FACTOR / CELL) for seats in (2, 4, 6)}


SERVING_ROWS = read_serving_rows()


def table_cell(seats, place):
    """The cell a table of that many seats standing at a place of CELLS is given."""
    x, y = place
    return x, y + SERVING_ROWS[seats]


def footprint(seats):
    """The cells a table and its chairs stand on, relative to its cell: every cell above the
    waiter's row whose middle they cover."""
    left, right, top, bottom = TABLE_GEOMETRY[seats]
    return [(dx, dy) for dy in range(-40, 0) for dx in range(-40, 41)
            if left <= dx * CELL <= right and top <= dy * CELL <= bottom]


def floor_footprint(name):
    """The floor cells a station that stands in the room covers (its click area, at the room's
    scale, over each cell's middle); the stations along the back wall cover none."""
    values = read_ini_numbers(os.path.join(OBJECTS, name + ".ini"), ("position", "click_area"))
    x, y = values[("COMMON", "position")]
    area = [v * ROOM_FACTOR for v in values[("COMMON", "click_area")]]
    left, right = x + min(area[0::2]), x + max(area[0::2])
    top, bottom = y + min(area[1::2]), y + max(area[1::2])
    x0, x1, y0, y1 = FLOOR
    return [(cx, cy) for cy in range(y0, y1 + 1) for cx in range(x0, x1 + 1)
            if left <= cx * CELL + CELL // 2 <= right and top <= cy * CELL + CELL // 2 <= bottom]


# A level's new station: the source line, the ini's "adding_object" name, and the level from which
# each world has it.
STATIONS = [("drink_station", "DRINK", {1: 4, 2: 1, 3: 1}),
            ("snack_station", "SNACK", {1: 8, 2: 3, 3: 1}),
            ("drive", "DRIVE", {1: 11, 2: 6, 3: 2}),
            ("phone", "PHONE", {1: 13, 2: 9, 3: 3}),
            ("podium", "PODIUM", {1: 14, 2: 12, 3: 4})]


# The stations that stand on the floor, by their source line. The drive-through is in every level,
# closed where it does not open.
FLOOR_STATIONS = {line: floor_footprint(line) for line in ("drink_station", "phone", "drive")}
ALWAYS_BUILT = {"drive"}


def grid(tables, stations):
    """The walk grid: the floor less the tables with their chairs and the stations (source lines)
    that stand on it."""
    rows = [["#"] * 50 for _ in range(37)]
    x0, x1, y0, y1 = FLOOR
    for y in range(y0, y1 + 1):
        for x in range(x0, x1 + 1):
            rows[y][x] = "."
    for seats, (x, y) in tables:
        for dx, dy in footprint(seats):
            rows[y + dy][x + dx] = "#"
    for line in set(stations) | ALWAYS_BUILT:
        for x, y in FLOOR_STATIONS.get(line, ()):
            rows[y][x] = "#"
    return ["".join(row) for row in rows]


def redraw_grid(text, endless):
    """A level written by hand with its grid drawn again from its table and station lines; the
    endless level may be given any station by its upgrades."""
    lines = text.split("\n")
    start = lines.index("grid")
    tables, stations = [], set(FLOOR_STATIONS) if endless else set()
    for line in lines[:start]:
        words = line.split()
        if words and words[0] == "table":
            fields = dict(word.split("=", 1) for word in words[1:])
            x, y = (int(v) for v in fields["cell"].split(","))
            tables.append((int(fields["seats"]), (x, y)))
        elif len(words) == 2 and words[0] in FLOOR_STATIONS and words[1] != "0":
            stations.add(words[0])
    rows = grid(tables, stations)
    return "\n".join(lines[:start + 1] + rows + lines[start + 1 + len(rows):])


def load_table(name):
    """(world, level) -> the rest of the line's numbers, from a tab-separated file here."""
    rows = {}
    path = os.path.join(HERE, name)
    if os.path.exists(path):
        for line in open(path, encoding="utf-8"):
            if not line.strip() or line.startswith("#"):
                continue
            values = [int(v) for v in line.split("\t")]
            rows[(values[0], values[1])] = tuple(values[2:])
    return rows


def level_time(world, number, times):
    # Later levels of a world run longer, so more groups come and there is more to earn.
    return times.get((world, number), (180 + 20 * (number - 1),))[0]


def draft(world, number, goals, times, draws):
    # Each level its own draw, so a change of one level's time leaves the others as they were.
    rng = random.Random(SEED * 1000 + 100 * world + number)
    # 0 at world 1's first level, 1 at world 3's last.
    hardness = ((world - 1) * LEVELS + number - 1) / (3 * LEVELS - 1)
    within = (number - 1) / (LEVELS - 1)
    table_count = min(len(CELLS), 3 + int(hardness * 1.6 + within))
    tables = []
    for i in range(table_count):
        seats = rng.choice(SEATS[i])
        tables.append((seats, table_cell(seats, CELLS[i])))
    colours = 0 if (world == 1 and number < 6) else min(5, 2 + int(hardness * 4))
    coloured_chairs = world > 1 or number >= 7
    stations = [(line, name, start[world]) for line, name, start in STATIONS if number >= start[world]]
    time = level_time(world, number, times)
    # About as fast as a person serves them with the stations to tend, so few leave unserved.
    gap = 24.0 + 6.0 * hardness + 5.0 * within
    biggest = max(seats for seats, _ in tables)

    out = ["# World %d, level %d: drafted by generate.py (seed %d); %d tables, %s." % (
        world, number, SEED, table_count, "colours 1-%d" % colours if colours else "no colours"),
        "[level]", "speed 10", "time %d" % time]
    out_goal = len(out)
    out.append("mood %d" % (7 if hardness < 0.5 else 6))
    for line, _, _ in stations:
        out.append("%s 1" % line)
    out.append("")
    for seats, (x, y) in tables:
        chairs = ""
        if colours and coloured_chairs:
            picks = [rng.randint(1, colours) for _ in range(seats // 2)]
            chairs = " chairs=" + ",".join(str(c) for c in picks for _ in (0, 1))
        out.append("table seats=%d cell=%d,%d%s" % (seats, x, y, chairs))
    out.append("")
    draw = draws.get((world, number), (0,))[0]
    if draw:
        # Its groups, calls and cars drawn afresh; the tables stay.
        rng = random.Random((SEED * 1000 + 100 * world + number) * 100 + draw)

    groups = []
    at = 0.0
    while at < time - 45:
        size = min(biggest, 1 + int(rng.random() * (2 + 4 * hardness)))
        looks = [rng.randint(0, 3) for _ in range(size)]
        if colours:
            colour = rng.randint(1, colours)
            cols = [colour if rng.random() < 0.75 else rng.randint(1, colours) for _ in range(size)]
        else:
            cols = [0] * size
        groups.append((int(at), looks, cols))
        at += gap * (0.6 + 0.8 * rng.random())
    has = {name for _, name, _ in stations}
    # From the snack station's first level on, a rising share of the groups asks for one snack a
    # visit, while choosing or while eating. Its own generator, so the rest of the draft stays put.
    snacks = random.Random(SEED + 100 * world + number)
    start = STATIONS[1][2][world]
    share = 0.0 if number < start else 0.15 + 0.25 * (number - start) / max(1, LEVELS - start)
    for arrive, looks, cols in groups:
        snack = ""
        if snacks.random() < share:
            # Within the choosing (4-6 s) or the meal (7-10 s), or it never comes.
            if snacks.random() < 0.5:
                snack = " snack_order=%d" % snacks.randint(1, 3)
            else:
                snack = " snack_eat=%d" % snacks.randint(2, 6)
        out.append("group arrive=%d looks=%s colors=%s%s" % (
            arrive, ",".join(map(str, looks)), ",".join(map(str, cols)), snack))
    if "PHONE" in has:
        out.append("")
        after = 20
        for _ in range(1 + int(hardness * 3)):
            out.append("call after=%d size=2 table=2" % after)
            after = rng.randint(50, 80)
    if "DRIVE" in has:
        out.append("")
        car = 25
        while car < time - 60:
            out.append("car at=%d" % car)
            car += rng.randint(int(70 - 30 * hardness), int(100 - 30 * hardness))
    out.append("")
    out.append("grid")
    out.extend(grid(tables, [line for line, _, _ in stations]))

    # A first guess, until the balance tool's measures are in goals.tsv.
    served = len(groups)
    goal, expert = goals.get((world, number), (int(served * 30 * (1 + hardness)) // 10 * 10,
                                               int(served * 48 * (1 + hardness)) // 10 * 10))
    out[out_goal:out_goal] = ["goal %d" % goal, "expert_goal %d" % expert]

    new = [name for _, name, start in stations if start == number]
    cat = number % 3 == 0
    # Each world in its own look.
    section = ["[Level_%02d]" % number, "background = BACKGROUND_%d" % world, "bar = BAR_%d" % world,
               "prev_background =",
               "prev_bar =", "picture = game/locations/world_%d" % world,
               ("adding_object = " + new[0]) if new else "adding_object =", "cat = %d" % cat,
               "cat_time_come_in = %d" % (30 if cat else 0), "cat_time_come_out = %d" % (15 if cat else 0),
               "count_comes = %d" % (2 if cat else 0)]
    return "\n".join(out) + "\n", "\n".join(section) + "\n"


def main():
    check = sys.argv[1:] == ["--check"]
    goals = load_table("goals.tsv")
    times = load_table("times.tsv")
    draws = load_table("draws.tsv")
    files = {}
    for world in (1, 2, 3):
        sections = []
        for number in range(1, LEVELS + 1):
            text, section = draft(world, number, goals, times, draws)
            if number <= HAND_WRITTEN.get(world, 0):
                path = os.path.join(HERE, "world_%d" % world, "level_%02d.txt" % number)
                files[path] = redraw_grid(open(path, encoding="utf-8").read(), False)
                continue
            files[os.path.join(HERE, "world_%d" % world, "level_%02d.txt" % number)] = text
            sections.append(section)
        ini = os.path.join(LOCATIONS, "world_%d.ini" % world)
        head = open(ini, encoding="utf-8").read() if os.path.exists(ini) else (
            "// The career levels of world %d, one section per level of packs/%d/0.pvk (Level_01 is index 0).\n"
            % (world, world))
        head = head.split(MARK)[0].rstrip("\n") + "\n\n"
        files[ini] = head + MARK + "\n" + "\n".join(sections)
        endless = os.path.join(HERE, "world_%d" % world, "endless.txt")
        if os.path.exists(endless):
            files[endless] = redraw_grid(open(endless, encoding="utf-8").read(), True)
    differs = []
    for path, text in sorted(files.items()):
        old = open(path, encoding="utf-8").read() if os.path.exists(path) else None
        if old == text:
            continue
        differs.append(os.path.relpath(path, HERE))
        if not check:
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
    if check and differs:
        print("generate.py: differs: " + " ".join(differs), file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
