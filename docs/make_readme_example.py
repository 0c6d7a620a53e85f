#!/usr/bin/env python3
"""Writes the map mod install that the README's examples of check and fit run on.

Two areas beside the game's own data: an industrial one of 5,030 placements and a
countryside of 667, one of them an id past the model table, another an id that no
model has. With `broken` the countryside's collision file is left out, as a broken
install leaves it. The examples were made so, in a folder `games`:
    python3 docs/make_readme_example.py games/gta3 broken
    build/native/bin/write_synthetic_executable games/gta3/gta3.exe 1.0 \\
        'default.dat=DATA\\DEFAULT.DAT' 'gta3.dat=DATA\\GTA3.DAT'
    cd games && quelltide-cli check gta3
then again without `broken`, keeping the executable, for fit.
"""
import os
import random
import shutil
import struct
import sys


def write(root, path, data):
    full = os.path.join(root, path)
    os.makedirs(os.path.dirname(full), exist_ok=True)
    with open(full, "wb") as out:
        out.write(data if isinstance(data, bytes) else data.encode())


def collision_entry(name, half):
    """A collision file's entry: a box `half` wide each way of its centre, 10 high, and no parts."""
    body = name.encode()[:24].ljust(24, b"\0")
    body += struct.pack("<10f", 1, 0, 0, 0, -half, -half, -5, half, half, 5) + struct.pack("<5I", 0, 0, 0, 0, 0)
    return b"COLL" + struct.pack("<I", len(body)) + body


def main(root, broken):
    choose = random.Random(38)
    if os.path.exists(root):
        shutil.rmtree(root)
    write(root, "data/default.dat", "IDE DATA\\DEFAULT.IDE\r\nCOLFILE 0 MODELS\\COLL\\GENERIC.COL\r\n")
    write(root, "data/default.ide", "objs\n1, lamppost, generic, 1, 100, 0\nend\n")
    write(root, "models/coll/generic.col", collision_entry("lamppost", 1))
    write(root, "data/object.dat", "lamppost 1 1 1\n*\n")
    gta3 = ["# the map", "IDE DATA\\MAPS\\INDUSTNE\\INDUSTNE.IDE", "IDE DATA\\MAPS\\COUNTRYSIDE\\COUNTRYSIDE.IDE",
            "COLFILE 1 MODELS\\COLL\\INDUSTNE.COL", "COLFILE 2 MODELS\\COLL\\COUNTRYSIDE.COL",
            "IPL DATA\\MAPS\\INDUSTNE\\INDUSTNE.IPL", "IPL DATA\\MAPS\\COUNTRYSIDE\\COUNTRYSIDE.IPL",
            "IPL DATA\\MAPS\\COUNTRYSIDE\\FARMS.IPL"]
    write(root, "data/gta3.dat", "\r\n".join(gta3) + "\r\n")
    # name, first id, models, placements, the corner of the area
    for name, first, models, placements, (x0, y0) in [("industne", 1000, 300, 5000, (-1500, -1500)),
                                                        ("countryside", 2000, 200, 667, (200, 200))]:
        ide = ["objs"] + ["%d, %s%03d, %s, 1, 150, 0" % (first + i, name[:4], i, name) for i in range(models)]
        write(root, "data/maps/%s/%s.ide" % (name, name), "\n".join(ide + ["end"]) + "\n")
        collisions = b"".join(collision_entry("%s%03d" % (name[:4], i), choose.choice([8, 15, 25, 45]))
                              for i in range(models))
        if not (broken and name == "countryside"):
            write(root, "models/coll/%s.col" % name, collisions)

        def placement():
            model = choose.randrange(models)
            return "%d, %s%03d, %.1f, %.1f, %.1f, 1, 1, 1, 0, 0, 0, 1" % (
                first + model, name[:4], model, x0 + choose.uniform(0, 1300), y0 + choose.uniform(0, 1300),
                choose.uniform(0, 40))

        if name == "industne":
            lines = ["inst"] + [placement() for _ in range(placements)]
            lines += ["1, lamppost, %.1f, -1400, 10, 1, 1, 1, 0, 0, 0, 1" % (-1400 + 40 * i) for i in range(30)]
            write(root, "data/maps/industne/industne.ipl", "\n".join(lines + ["end"]) + "\n")
        else:
            lines = ["inst"] + [placement() for _ in range(placements - 120)]
            lines.insert(300, "2353, ctry_barn, 400, 400, 10, 1, 1, 1, 0, 0, 0, 1")  # an id no model has
            write(root, "data/maps/countryside/countryside.ipl", "\n".join(lines + ["end"]) + "\n")
            farms = ["inst"] + [placement() for _ in range(120)]
            farms.append("6000, farmsilo, 900, 900, 0, 1, 1, 1, 0, 0, 0, 1")  # past the model table
            write(root, "data/maps/countryside/farms.ipl", "\n".join(farms + ["end"]) + "\n")


if __name__ == "__main__":
    main(sys.argv[1], len(sys.argv) > 2 and sys.argv[2] == "broken")
