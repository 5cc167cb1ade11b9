#!/usr/bin/python3
"""Draws docs/images/battle-feedback.png: one picture of each thing the battle shows the player on
top of the fight (red edges on a hit, the low-health pulse, the shake of a bomb, arrows to the bugs
out of view, coins flying to the counter, the GAME OVER moment).

It plays one scripted headless battle with a fixed seed: the robot stands still, launches a rock
every 100 frames, fires its bomb at frame 900 and is eaten. Needs a build and Debian's python3-pil.

    tools/battle_feedback_sheet.py [BUILD_DIR]      default: build
"""

import json
import math
import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(ROOT, "docs", "images", "battle-feedback.png")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
SEED = 7
FRAMES = 1560
BOMB_FRAME = 900
# (frame, caption); a second frame ghosts the picture before the shake over the shaken one.
PANELS = [
    (700, None, "arrows to the bugs out of view"),
    (1290, None, "red edges on a hit"),
    (1445, None, "below 25 % health: a pulse"),
    (BOMB_FRAME + 4, BOMB_FRAME + 3, "bomb: the picture shakes"),
    (1458, None, "coins fly to the counter"),
    (1550, None, "GAME OVER before the result"),
]
PANEL_WIDTH = 568
PANEL_HEIGHT = 320
CAPTION_HEIGHT = 30
GAP = 6


def touch(frame, phase, finger, x, y):
    return {"frame": frame, "touch": phase, "id": finger, "x": round(x, 1), "y": round(y, 1)}


def battle_input():
    """Title tap, help closed, rocks launched in turning directions, one bomb."""
    lift = (852 - 639) / 2
    stick = (1136 - 150, lift + 150)
    events = [touch(60, "began", 0, 568, 426), touch(62, "ended", 0, 568, 426)]
    events += [touch(150, "began", 0, 1010, 700), touch(152, "ended", 0, 1010, 700)]
    for k, frame in enumerate(range(230, FRAMES, 100)):
        aim = (stick[0] + 40 * math.cos(k * 1.3), stick[1] + 40 * math.sin(k * 1.3))
        events += [touch(frame, "began", 1, *stick), touch(frame + 2, "moved", 1, *aim)]
        events.append(touch(frame + 80, "ended", 1, *aim))
    events += [touch(BOMB_FRAME, "began", 2, 1070, 682), touch(BOMB_FRAME + 2, "ended", 2, 1070, 682)]
    return sorted(events, key=lambda event: event["frame"])


def play(build_dir, folder):
    script = os.path.join(folder, "input.jsonl")
    with open(script, "w") as out:
        out.writelines(json.dumps(event) + "\n" for event in battle_input())
    frames = sorted({frame for panel in PANELS for frame in panel[:2] if frame is not None})
    command = [os.path.join(build_dir, "host", "zerb"), "--headless", "--frames", str(FRAMES), "--seed", str(SEED)]
    command += ["--input", script, "--data-dir", os.path.join(folder, "save")]
    for frame in frames:
        command += ["--screenshot", "%d:%s" % (frame, os.path.join(folder, "%d.png" % frame))]
    subprocess.run(command, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)


def panel(folder, frame, ghost):
    image = Image.open(os.path.join(folder, "%d.png" % frame)).convert("RGB")
    if ghost is not None:
        before = Image.open(os.path.join(folder, "%d.png" % ghost)).convert("RGB")
        image = Image.blend(image, before, 0.4)
    return image.resize((PANEL_WIDTH, PANEL_HEIGHT), Image.LANCZOS)


def compose(folder):
    columns = 3
    rows = (len(PANELS) + columns - 1) // columns
    width = columns * PANEL_WIDTH + (columns + 1) * GAP
    height = rows * (PANEL_HEIGHT + CAPTION_HEIGHT + GAP) + GAP
    sheet = Image.new("RGB", (width, height), (38, 38, 44))
    draw = ImageDraw.Draw(sheet)
    font = ImageFont.truetype(FONT, 18)
    for k, (frame, ghost, caption) in enumerate(PANELS):
        x = GAP + (k % columns) * (PANEL_WIDTH + GAP)
        y = GAP + (k // columns) * (PANEL_HEIGHT + CAPTION_HEIGHT + GAP)
        draw.text((x + 4, y + 5), "%s  (frame %d)" % (caption, frame), font=font, fill=(235, 235, 235))
        sheet.paste(panel(folder, frame, ghost), (x, y + CAPTION_HEIGHT))
    sheet.save(OUTPUT, optimize=True)


def main():
    build_dir = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    with tempfile.TemporaryDirectory() as folder:
        play(build_dir, folder)
        compose(folder)
    print("wrote", os.path.relpath(OUTPUT, ROOT))


if __name__ == "__main__":
    main()
