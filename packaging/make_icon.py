#!/usr/bin/env python3
"""Writes zerb.svg, the menu icon: the robot of the game, facing the viewer, on a round grass badge.

Run it again after changing the robot in assets/art/robot.py: python3 packaging/make_icon.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(HERE)
sys.path.insert(0, os.path.join(ROOT, "tools"))  # zerbgen
sys.path.insert(0, ROOT)  # assets

from assets.art import robot  # noqa: E402

SIZE = 256
BADGE = (
    '<defs><radialGradient id="badge" cx="0.4" cy="0.35" r="0.75">'
    '<stop offset="0" stop-color="#9be15d"/><stop offset="1" stop-color="#3f9b2f"/></radialGradient></defs>'
    '<circle cx="128" cy="128" r="120" fill="url(#badge)" stroke="#24401f" stroke-width="8"/>'
)


def icon_svg():
    # The robot's own document, scaled to 80 % of the badge's height and centred on it.
    height = SIZE * 0.8
    width = height * robot.W / robot.H
    header = '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d"' % (robot.W, robot.H)
    figure = robot.robot_svg(1)
    assert figure.startswith(header), "the robot's drawing no longer starts as expected"
    figure = '<svg x="%.1f" y="%.1f" width="%.1f" height="%.1f"' % ((SIZE - width) / 2, SIZE * 0.08, width, height) + figure[
        len(header) :
    ]
    return '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">%s%s</svg>\n' % (
        SIZE,
        SIZE,
        SIZE,
        SIZE,
        BADGE,
        figure,
    )


if __name__ == "__main__":
    with open(os.path.join(HERE, "zerb.svg"), "w") as out:
        out.write(icon_svg())
