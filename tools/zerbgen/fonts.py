"""Step "fonts": the two bitmap fonts, the system font for the "HiraKakuProN-W6" labels, and their licences."""

import shutil

from assets.data.tables import shown_texts
from assets.layouts.layouts import DISPLAY, UI, all_layouts, texts_by_font
from assets.text.texts import display_characters, ui_characters

from .bmfont import FontStyle, build_font
from .common import DEJAVU_BOLD, DENSITIES, IPA_GOTHIC, IPA_PGOTHIC, out_path

LICENCES = {
    "fonts/LICENSE-IPAfont.txt": "/usr/share/doc/fonts-ipafont-gothic/copyright",
    "fonts/LICENSE-DejaVu.txt": "/usr/share/doc/fonts-dejavu-core/copyright",
}


def build(log):
    layout_texts = texts_by_font(all_layouts())
    ui_chars = ui_characters(shown_texts() + layout_texts.get(UI, []))
    display_chars = display_characters(layout_texts.get(DISPLAY, []))

    ui_style = FontStyle(size=24, outline=(42, 31, 51), outline_width=3, top=(255, 255, 255))
    display_style = FontStyle(size=56, outline=(42, 31, 51), outline_width=5, top=(255, 247, 176), bottom=(255, 138, 31), shadow=3)
    for density in DENSITIES:
        count = build_font(UI, "IPAPGothic", [IPA_PGOTHIC, IPA_GOTHIC], ui_style, ui_chars, density=density)
        log("%s at %dx: %d glyphs" % (UI, density, count))
        count = build_font(DISPLAY, "DejaVu Sans Bold", [DEJAVU_BOLD, IPA_GOTHIC], display_style, display_chars, tracking=-2, density=density)
        log("%s at %dx: %d glyphs" % (DISPLAY, density, count))

    # system-font labels ask for "HiraKakuProN-W6": the game ships IPA P Gothic under that file name
    shutil.copyfile(IPA_PGOTHIC, out_path("fonts/HiraKakuProN-W6.ttf"))
    for rel, source in LICENCES.items():
        shutil.copyfile(source, out_path(rel))
    log("fonts: system font and licences copied")
