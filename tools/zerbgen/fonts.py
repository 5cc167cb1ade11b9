"""Step "fonts": the two bitmap fonts, the system font for the "HiraKakuProN-W6" labels, the fallback
fonts for player names in other scripts, and their licences."""

import shutil
import subprocess
import sys

from assets.data.tables import shown_texts
from assets.layouts.layouts import DISPLAY, UI, all_layouts, texts_by_font
from assets.text.english import english
from assets.text.texts import display_characters, ui_characters

from .bmfont import FontStyle, build_font
from .common import DEJAVU_BOLD, DENSITIES, IPA_GOTHIC, IPA_PGOTHIC, NOTO_CJK_BOLD, SYMBOLA, out_path

LICENCES = {
    "fonts/LICENSE-IPAfont.txt": "/usr/share/doc/fonts-ipafont-gothic/copyright",
    "fonts/LICENSE-DejaVu.txt": "/usr/share/doc/fonts-dejavu-core/copyright",
    "fonts/LICENSE-NotoCJK.txt": "/usr/share/doc/fonts-noto-cjk/copyright",
    "fonts/LICENSE-Symbola.txt": "/usr/share/doc/fonts-symbola/copyright",
}

# Player names on the ranking board may be in any script. IPA P Gothic has Japanese and Latin; the
# game adds the Hangul of Noto Sans CJK KR Bold and the symbols and emoji of Symbola (black and
# white), each cut down to those characters so the package stays small (about 2 and 1 MB).
# Their names are the ones the game gives the engine as fallback fonts.
FALLBACK_FONTS = [
    ("fonts/NotoSansKR-Hangul.otf", NOTO_CJK_BOLD, 1, "U+1100-11FF,U+3130-318F,U+A960-A97F,U+AC00-D7AF,U+D7B0-D7FF"),
    ("fonts/Symbola-Symbols.ttf", SYMBOLA, 0, "U+2190-21FF,U+2300-23FF,U+2460-27BF,U+2B00-2BFF,U+1F000-1FAFF"),
]


def subset_font(target, source, number, unicodes):
    """The characters `unicodes` of face `number` of `source`, written by fontTools' subsetter, which
    keeps the source's time stamps, so the same source gives the same bytes."""
    command = [sys.executable, "-m", "fontTools.subset", source, "--font-number=%d" % number]
    command += ["--unicodes=" + unicodes, "--no-hinting", "--output-file=" + out_path(target)]
    subprocess.run(command, check=True)


def build(log):
    layout_texts = texts_by_font(all_layouts())
    # the UI font shows every language's texts
    ui_chars = ui_characters(shown_texts() + layout_texts.get(UI, []) + list(english().values()))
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
    for target, source, number, unicodes in FALLBACK_FONTS:
        subset_font(target, source, number, unicodes)
    for rel, source in LICENCES.items():
        shutil.copyfile(source, out_path(rel))
    log("fonts: system font, fallback fonts and licences written")
