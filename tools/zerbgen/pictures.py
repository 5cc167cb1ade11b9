"""Step "pictures": rasterises every drawing, composes the full screens and packs the sprite sheets."""

import os

from PIL import Image, ImageEnhance

from assets.art import arena, battle, bugs, controls, robot, rock, screens, ui
from assets.layouts.layouts import all_layouts, button_frames, pressed_name
from assets.text.english import PICTURES as ENGLISH_PICTURES

from .common import DENSITIES, out_path, rasterize_all, save_png, write_plist, write_text
from .pack import pack_sheet

# the words of the pictures in each language besides the game's own, by the folder it reads them from
LANGUAGE_WORDS = {"en": ENGLISH_PICTURES}


def render_all(density):
    """{frame name: image} of every drawn picture, at density pixels per point."""
    jobs = {}
    for module in (robot, bugs, rock, battle, controls, ui):
        for name, job in module.frames().items():
            if name in jobs:
                raise RuntimeError("frame %s is drawn twice" % name)
            jobs[name] = job
    return rasterize_all(jobs, density)


def _sheet_frames(images, names):
    return {name: images[name] for name in names}


def _with_pressed(images, names, density):
    """names plus the held-down picture of each layout button among them (darker, nudged down 3 points)."""
    buttons = button_frames(all_layouts())
    out = list(names)
    for name in names:
        if name in buttons:
            normal = images[name]
            dark = ImageEnhance.Brightness(normal.convert("RGB")).enhance(0.8).convert("RGBA")
            dark.putalpha(normal.getchannel("A"))
            pressed = Image.new("RGBA", normal.size)
            nudge = 3 * density
            pressed.paste(dark.crop((0, 0, normal.size[0], normal.size[1] - nudge)), (0, nudge))
            images[pressed_name(name)] = pressed
            out.append(pressed_name(name))
    return out


def build(log):
    for density in DENSITIES:
        build_sheets(log, density)
        build_arena(log, density)
        build_effect_textures(log, density)


def build_sheets(log, density):
    images = render_all(density)
    log("rendered %d drawings at %dx" % (len(images), density))
    images.update(screens.pictures(images, density))
    robot_names = list(robot.frames())
    bug_names = list(bugs.frames())
    rock_names = list(rock.frames())
    battle_names = list(battle.frames()) + list(controls.frames())
    common_names = list(ui.frames()) + ["top.png", "bg.png"] + list(screens.TITLE_CALLS) + screens.help_page_names()
    # the home screen shows the standing robot from the common sheet, which the title has loaded
    common_names += ["robo_n_0001.png", "robo_n_red_0001.png"]
    sheets = {
        "image/robo-hd.plist": robot_names,
        "image/zerb-hd.plist": bug_names,
        "image/ball-hd.plist": rock_names,
        "image/battle-hd.plist": battle_names,
        "image/common-hd.plist": common_names,
    }
    for plist, names in sheets.items():
        names = _with_pressed(images, names, density)
        sizes = pack_sheet(plist, _sheet_frames(images, names), density)
        log("%s at %dx: %d frames on %s" % (plist, density, len(names), " + ".join("%dx%d" % size for size in sizes)))
    # The common sheet again for each other language, with its words in the pictures that carry
    # some; the game reads it from the language's folder under the same name.
    for language, words in LANGUAGE_WORDS.items():
        translated = dict(images)
        composed = screens.pictures(images, density, words)
        translated.update({name: composed[name] for name in screens.pictures_with_words()})
        names = _with_pressed(translated, common_names, density)
        plist = "%s/image/common-hd.plist" % language
        sizes = pack_sheet(plist, _sheet_frames(translated, names), density)
        log("%s at %dx: %d frames on %s" % (plist, density, len(names), " + ".join("%dx%d" % size for size in sizes)))


def build_arena(log, density):
    """The tile set and its sheet; the map itself is in points and serves both densities."""
    tiles = rasterize_all(arena.tiles(), density)
    rows = (len(tiles) + arena.COLUMNS - 1) // arena.COLUMNS
    width, height = arena.COLUMNS * arena.TILE, rows * arena.TILE
    tile = arena.TILE * density
    sheet = Image.new("RGBA", (width * density, height * density))
    frames = {}
    for index, image in tiles.items():
        x = (index - 1) % arena.COLUMNS * tile
        y = (index - 1) // arena.COLUMNS * tile
        sheet.paste(image, (x, y))
        frames["tile_%02d.png" % index] = {
            "rect": "{{%d,%d},{%d,%d}}" % (x, y, tile, tile),
            "rotated": False,
            "offset": "{0,0}",
            "size": "{%d,%d}" % (tile, tile),
        }
    save_png(sheet, out_path("tiled/bg-hd.png", density))
    metadata = {"format": 3, "texture": "bg-hd.png", "size": "{%d,%d}" % (width * density, height * density)}
    write_plist("tiled/bg-hd.plist", {"frames": frames, "metadata": metadata}, density)
    if density == 1:
        write_text(out_path("tiled/tile.tmx"), arena.tmx_text("bg-hd.png", width, height))
        log("tiled/tile.tmx: %dx%d tiles over a %dx%d tile set" % (arena.MAP_W, arena.MAP_H, width, height))


def build_effect_textures(log, density):
    textures = rasterize_all(arena.effect_textures(), density)
    for name, image in textures.items():
        save_png(image, out_path(os.path.join("effect", name), density))
    log("effect textures at %dx: %s" % (density, ", ".join(sorted(textures))))
