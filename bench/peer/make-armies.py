#!/usr/bin/env python3
"""Writes the peer workload's army files: army-<N>.json for N = 100, 500 and 1000 a team.
Rows of 50 infantry (unit type 0 of each side), 2 m apart across x, centred; the first rows stand
at z = -40 (team 0) and z = +40 (team 1), each further row 6 m behind the one before."""
import json
import os

here = os.path.dirname(os.path.abspath(__file__))
for per_team in (100, 500, 1000):
    units = []
    for team, sign in ((0, -1.0), (1, 1.0)):
        for i in range(per_team):
            row, col = divmod(i, 50)
            x = -49.0 + 2.0 * col
            z = sign * (40.0 + 6.0 * row)
            units.append({"unit": 0, "team": team, "position": [x, 0.0, z]})
    with open(os.path.join(here, "army-%d.json" % per_team), "w") as f:
        f.write("[\n" + ",\n".join(json.dumps(u) for u in units) + "\n]\n")
