#!/usr/bin/python3
"""Draws docs/images/screen-shapes.png: every screen of the game on the six screen shapes it is
made for, from a 4:3 tablet to a 21:9 phone, one row per screen.

The pictures come from the screen-shape test of the game's test suite, which draws each case when
ZERB_SCREEN_SHAPES_DIR names a folder. Needs Debian's python3-pil (scripts/setup --assets).

    tools/screen_shapes_sheet.py [BUILD_DIR]      default: build
"""

import os
import subprocess
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
OUTPUT = os.path.join(ROOT, "docs", "images", "screen-shapes.png")
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"

# In the order of the test's cases: (file name part, label).
SHAPES = [("4x3", "4:3"), ("16x10", "16:10"), ("16x9", "16:9"), ("19_5x9", "19.5:9"), ("20x9", "20:9"), ("21x9", "21:9")]
SCREENS = [
    ("title", "title"),
    ("battle", "battle"),
    ("combo", "combo"),
    ("pause", "pause"),
    ("quitQuestion", "quit?"),
    ("skipNotice", "skip notice"),
    ("help", "help"),
    ("levelUp", "level-up"),
    ("levelUpExplanation", "explanation"),
    ("levelUpQuestion", "confirm?"),
    ("result", "result"),
    ("home", "home"),
    ("homeOffline", "home offline"),
    ("missionCleared", "mission cleared"),
    ("shop", "shop"),
    ("shopQuestion", "buy?"),
    ("missions", "missions"),
]
TILE_HEIGHT = 150
GAP = 6
LABEL_WIDTH = 190
HEADER_HEIGHT = 34


def draw_cases(build_dir, folder):
    env = dict(os.environ, ZERB_SCREEN_SHAPES_DIR=folder, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    tests = os.path.join(build_dir, "tests", "zerb_game_tests")
    subprocess.run([tests, "--gtest_filter=Screens/ScreenShapesTest.*", "--gtest_brief=1"], env=env, check=True)


def compose(folder):
    widths = []
    for shape, _ in SHAPES:
        with Image.open(os.path.join(folder, "%s-%s.png" % (SCREENS[0][0], shape))) as image:
            widths.append(round(image.width * TILE_HEIGHT / image.height))
    width = LABEL_WIDTH + sum(widths) + GAP * (len(SHAPES) + 1)
    height = HEADER_HEIGHT + len(SCREENS) * (TILE_HEIGHT + GAP) + GAP
    sheet = Image.new("RGB", (width, height), (38, 38, 44))
    draw = ImageDraw.Draw(sheet)
    font = ImageFont.truetype(FONT, 20)

    x = LABEL_WIDTH + GAP
    for (_, label), tile_width in zip(SHAPES, widths):
        draw.text((x + tile_width / 2, HEADER_HEIGHT / 2), label, font=font, fill=(235, 235, 235), anchor="mm")
        x += tile_width + GAP
    for row, (screen, label) in enumerate(SCREENS):
        y = HEADER_HEIGHT + row * (TILE_HEIGHT + GAP)
        draw.text((GAP, y + TILE_HEIGHT / 2), label, font=font, fill=(235, 235, 235), anchor="lm")
        x = LABEL_WIDTH + GAP
        for (shape, _), tile_width in zip(SHAPES, widths):
            with Image.open(os.path.join(folder, "%s-%s.png" % (screen, shape))) as image:
                sheet.paste(image.convert("RGB").resize((tile_width, TILE_HEIGHT), Image.LANCZOS), (x, y))
            x += tile_width + GAP
    # A palette of 256 colours keeps the file small; the screens are flat cartoon colours.
    sheet.quantize(colors=256, method=Image.Quantize.MEDIANCUT).save(OUTPUT, optimize=True)


def main():
    build_dir = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build")
    with tempfile.TemporaryDirectory(prefix="zerb-shapes-") as folder:
        draw_cases(build_dir, folder)
        compose(folder)
    print("wrote", os.path.relpath(OUTPUT, ROOT))


if __name__ == "__main__":
    main()
