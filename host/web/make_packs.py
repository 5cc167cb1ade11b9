#!/usr/bin/env python3
"""Splits the game's files into the packs the page downloads, so that a player fetches only what
their language and screen use (see web/README.md):

  core/          the files every player needs, downloaded with the page (emscripten's preload)
  1x.pack, 2x.pack        the pictures of one density, whatever the language
  ja-1x.pack, en-2x.pack  … the pictures of one language at one density
  fonts.pack     the whole system font and the fallback fonts, fetched when a text needs a letter
                 that the core's cut-down system font lacks

Pictures are chosen as the game's file lookup chooses them: the language's dense copy, the
language's copy, the dense copy, the plain file, the first that exists.

  make_packs.py RESOURCES OUTPUT --language en [--language …] --text-from FOLDER [--text-from …]
"""

import argparse
import json
import os
import shutil
import struct
import subprocess
import sys

# The game's own language: its words are the plain files; every other language's lie in its folder.
BASE_LANGUAGE = "ja"
DENSE_FOLDER = "2x"
FONT_FOLDER = "fonts"
# The system font the labels use; the core holds it cut down to the letters the game can show.
SYSTEM_FONT = "fonts/HiraKakuProN-W6.ttf"
# Besides every letter of the game's own texts: the letters a name typed on a Latin or Japanese
# keyboard mostly holds, so those names show without the fonts pack.
NAME_LETTERS = "U+0020-007E,U+00A0-017F,U+2000-206F,U+3000-30FF,U+FF00-FFEF"
TEXT_FILE_ENDINGS = (".cpp", ".h", ".json", ".plist", ".txt", ".csv", ".strings", ".fnt", ".tmx")


def all_files(root):
    """Every file under `root`, as paths relative to it with '/' separators, sorted."""
    found = []
    for folder, _, names in os.walk(root):
        for name in names:
            found.append(os.path.relpath(os.path.join(folder, name), root).replace(os.sep, "/"))
    return sorted(found)


def variant_folders(language, density):
    """The folders a player's lookup tries, nearest first ("" is the plain files)."""
    folders = []
    own = "" if language == BASE_LANGUAGE else language + "/"
    if own and density == 2:
        folders.append(DENSE_FOLDER + "/" + own)
    if own:
        folders.append(own)
    if density == 2:
        folders.append(DENSE_FOLDER + "/")
    folders.append("")
    return folders


def split_variant(path, languages):
    """(variant folder, plain name) of a resource path."""
    prefixes = [DENSE_FOLDER + "/" + lang + "/" for lang in languages]
    prefixes += [lang + "/" for lang in languages] + [DENSE_FOLDER + "/"]
    for prefix in prefixes:
        if path.startswith(prefix):
            return prefix, path[len(prefix):]
    return "", path


def files_of_player(files, languages, language, density):
    """The files a player of `language` on a screen of `density` reads."""
    by_name = {}
    for path in files:
        folder, name = split_variant(path, languages)
        by_name.setdefault(name, {})[folder] = path
    chosen = set()
    for copies in by_name.values():
        for folder in variant_folders(language, density):
            if folder in copies:
                chosen.add(copies[folder])
                break
    return chosen


def write_pack(path, root, members):
    """A pack: a little-endian 32-bit length, a JSON index of the files ({"files": [{"path", "size"}]})
    and then the files' bytes in the index's order."""
    entries = []
    blobs = []
    for member in sorted(members):
        with open(os.path.join(root, member), "rb") as file:
            data = file.read()
        entries.append({"path": member, "size": len(data)})
        blobs.append(data)
    index = json.dumps({"files": entries}, separators=(",", ":")).encode("utf-8")
    with open(path, "wb") as out:
        out.write(struct.pack("<I", len(index)))
        out.write(index)
        for blob in blobs:
            out.write(blob)


def shown_letters(folders):
    """Every character outside ASCII in the game's texts, sources and data files."""
    letters = set()
    for folder in folders:
        for relative in all_files(folder):
            if not relative.endswith(TEXT_FILE_ENDINGS):
                continue
            with open(os.path.join(folder, relative), "rb") as file:
                text = file.read().decode("utf-8", errors="ignore")
            letters.update(c for c in text if ord(c) > 0x7E)
    return letters


def cut_down_font(source, target, letters):
    """`source` with only `letters` and NAME_LETTERS, through fontTools' subsetter (Debian's
    fonttools). The outlines,
    advances, kerning and line metrics of the kept letters stay as they are, so text looks the same."""
    text_file = target + ".letters"
    with open(text_file, "w", encoding="utf-8") as file:
        file.write("".join(sorted(letters)))
    command = ["pyftsubset", source, "--text-file=" + text_file,
               "--unicodes=" + NAME_LETTERS, "--layout-features=*", "--legacy-kern", "--notdef-outline",
               "--no-hinting", "--output-file=" + target]
    subprocess.run(command, check=True)
    os.remove(text_file)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("resources")
    parser.add_argument("output")
    parser.add_argument("--language", action="append", default=[], help="a language with a folder of its own")
    parser.add_argument("--text-from", action="append", default=[], help="a folder of the game's texts")
    args = parser.parse_args()

    files = all_files(args.resources)
    languages = args.language
    players = {(lang, density): files_of_player(files, languages, lang, density)
               for lang in [BASE_LANGUAGE] + languages for density in (1, 2)}
    fonts = {path for path in files if path.startswith(FONT_FOLDER + "/") and path.endswith((".ttf", ".otf", ".ttc"))}
    core = set.intersection(*players.values()) - fonts
    packs = {"fonts": fonts}
    for density in (1, 2):
        of_density = [chosen for (_, d), chosen in players.items() if d == density]
        packs["%dx" % density] = set.intersection(*of_density) - core - fonts
        for lang in [BASE_LANGUAGE] + languages:
            packs["%s-%dx" % (lang, density)] = players[(lang, density)] - core - fonts - packs["%dx" % density]
    unused = set(files) - core - set.union(*packs.values())
    if unused:
        print("make_packs: no player reads " + ", ".join(sorted(unused)), file=sys.stderr)

    if os.path.isdir(args.output):
        shutil.rmtree(args.output)
    core_folder = os.path.join(args.output, "core")
    for member in core:
        os.makedirs(os.path.dirname(os.path.join(core_folder, member)), exist_ok=True)
        shutil.copyfile(os.path.join(args.resources, member), os.path.join(core_folder, member))
    os.makedirs(os.path.join(core_folder, FONT_FOLDER), exist_ok=True)
    cut_down_font(os.path.join(args.resources, SYSTEM_FONT), os.path.join(core_folder, SYSTEM_FONT),
                  shown_letters([args.resources] + args.text_from))
    for name, members in packs.items():
        write_pack(os.path.join(args.output, name + ".pack"), args.resources, members)


if __name__ == "__main__":
    main()
