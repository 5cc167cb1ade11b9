#!/usr/bin/env python3
"""Checks Resources/ against tests/assets/required_assets.json: files, sheet frames, layout tags and
kinds, what each layout puts on screen, data-table keys, bitmap-font coverage, particles, sounds, map,
the pictures at twice the density under 2x/, and the English of every Japanese text.

Usage: tools/check_assets.py [resources folder]   (exit status 1 when a check fails)
Standard library only, so it runs wherever python3 does.
"""

import json
import os
import plistlib
import re
import subprocess
import sys
import xml.etree.ElementTree as ET

REPO = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
REQUIRED = os.path.join(REPO, "tests", "assets", "required_assets.json")
DESIGN_W, DESIGN_H = 1136, 852
VISIBLE = {"16:9": 639.0, "4:3": 852.0}


class Report:
    def __init__(self):
        self.passed = 0
        self.failures = []

    def check(self, ok, what):
        if ok:
            self.passed += 1
        else:
            self.failures.append(what)
        return ok


def load_plist(path):
    with open(path, "rb") as f:
        return plistlib.load(f)


def numbers(text):
    return [int(v) for v in re.findall(r"-?\d+", text)]


class Font:
    def __init__(self, path):
        self.chars = {}
        self.page = None
        with open(path, encoding="utf-8") as f:
            for line in f:
                keys = dict(re.findall(r'(\w+)=("[^"]*"|\S+)', line))
                if line.startswith("common "):
                    self.line_height = int(keys["lineHeight"])
                elif line.startswith("page "):
                    self.page = keys["file"].strip('"')
                elif line.startswith("char "):
                    self.chars[int(keys["id"])] = int(keys["xadvance"])

    def missing(self, text):
        return sorted({c for c in text if c != "\n" and ord(c) not in self.chars})

    def size(self, text):
        lines = text.split("\n")
        return max(sum(self.chars.get(ord(c), 0) for c in line) for line in lines), self.line_height * len(lines)


def expand(text):
    """A text's characters with its placeholders replaced by what they can show."""
    return text.replace("%d", "0123456789-").replace("%.1f", "0123456789.-").replace("%.0f", "0123456789-").replace("%s", "")


def check_files(root, req, rep):
    for rel in req["files"]:
        rep.check(os.path.isfile(os.path.join(root, rel)), "missing file %s" % rel)


def check_sheets(root, req, rep):
    frames_by_sheet = {}
    for rel in list(req["sheets"]):
        path = os.path.join(root, rel)
        if not rep.check(os.path.isfile(path), "missing sheet %s" % rel):
            continue
        sheet = load_plist(path)
        texture_rel = os.path.join(os.path.dirname(rel), sheet["metadata"]["texture"])
        want = req["sheets"][rel].get("texture")
        rep.check(want is None or texture_rel == want, "%s: texture %s, expected %s" % (rel, texture_rel, want))
        texture = os.path.join(root, texture_rel)
        if not rep.check(os.path.isfile(texture), "%s: texture %s missing" % (rel, texture_rel)):
            continue
        frames_by_sheet[rel] = sheet["frames"]
        check_frames_on_textures(root, rel, sheet, rep)
        for name in req["sheets"][rel]["frames"]:
            rep.check(name in sheet["frames"], "%s: frame %s missing" % (rel, name))
    every = {}
    for rel, frames in frames_by_sheet.items():
        for name in frames:
            every.setdefault(name, rel)
    for name in req["frames_in_any_sheet"]:
        rep.check(name in every, "frame %s is in no sheet" % name)
    return frames_by_sheet, every


def check_frames_on_textures(root, rel, sheet, rep):
    """Every texture of the sheet (a frame may name a further page) exists, is at most 4096 square
    and holds its frames."""
    sizes = {}
    for name, info in sheet["frames"].items():
        page = info.get("texture", sheet["metadata"]["texture"])
        if page not in sizes:
            path = os.path.join(root, os.path.dirname(rel), page)
            sizes[page] = png_size(path) if os.path.isfile(path) else None
            rep.check(sizes[page] is not None, "%s: texture %s missing" % (rel, page))
            if sizes[page]:
                tw, th = sizes[page]
                rep.check(tw <= 4096 and th <= 4096, "%s: texture %s is %dx%d, larger than 4096" % (rel, page, tw, th))
        if sizes[page]:
            tw, th = sizes[page]
            x, y, w, h = numbers(info["rect"])
            ok = 0 <= x and 0 <= y and x + w <= tw and y + h <= th
            rep.check(ok, "%s: frame %s lies outside its texture" % (rel, name))


def loose_pictures(root):
    """The PNGs that are neither sheet textures nor font pages (particles, the tile set), relative to root."""
    found = []
    for folder in sorted(os.listdir(root)):
        if folder in ("2x", "image") or not os.path.isdir(os.path.join(root, folder)):
            continue
        for name in sorted(os.listdir(os.path.join(root, folder))):
            if name.endswith(".png"):
                found.append(folder + "/" + name)
    return found


def check_dense_set(root, req, rep):
    """The pictures at twice the density: every sheet, picture and bitmap font of the first set again
    under 2x/, with the same frame names and glyphs, each twice as many pixels wide and high."""
    dense = os.path.join(root, "2x")
    for rel in req["sheets"]:
        path = os.path.join(dense, rel)
        if not rep.check(os.path.isfile(path), "2x: missing sheet %s" % rel):
            continue
        sheet, base = load_plist(path), load_plist(os.path.join(root, rel))
        check_frames_on_textures(dense, rel, sheet, rep)
        rep.check(sheet["frames"].keys() == base["frames"].keys(), "2x/%s: frame names differ from the first set" % rel)
        for name, info in sheet["frames"].items():
            if name in base["frames"]:
                want = [2 * v for v in numbers(base["frames"][name]["size"])]
                rep.check(numbers(info["size"]) == want, "2x/%s: frame %s is not twice its size" % (rel, name))
    for rel in loose_pictures(root):
        path = os.path.join(dense, rel)
        if rep.check(os.path.isfile(path), "2x: missing picture %s" % rel):
            want = tuple(2 * v for v in png_size(os.path.join(root, rel)))
            rep.check(png_size(path) == want, "2x/%s: %s, expected %s" % (rel, png_size(path), want))
    for rel in req["fonts"]:
        path = os.path.join(dense, rel)
        if not rep.check(os.path.isfile(path), "2x: missing font %s" % rel):
            continue
        font, base = Font(path), Font(os.path.join(root, rel))
        rep.check(font.chars.keys() == base.chars.keys(), "2x/%s: glyphs differ from the first set" % rel)
        rep.check(abs(font.line_height - 2 * base.line_height) <= 2, "2x/%s: line height %d, expected about %d" % (rel, font.line_height, 2 * base.line_height))
        rep.check(font.page and os.path.isfile(os.path.join(os.path.dirname(path), font.page)), "2x/%s: page picture missing" % rel)


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    return int.from_bytes(head[16:20], "big"), int.from_bytes(head[20:24], "big")


def frame_size(frames_by_sheet, name):
    for frames in frames_by_sheet.values():
        if name in frames:
            return tuple(numbers(frames[name]["size"]))
    return None


def node_kind(node):
    return node.get("type", "node")


def check_layouts(root, req, rep, frames_by_sheet, fonts):
    for rel, want in req["layouts"].items():
        path = os.path.join(root, rel)
        if not rep.check(os.path.isfile(path), "missing layout %s" % rel):
            continue
        with open(path, encoding="utf-8") as f:
            doc = json.load(f)
        known = {}
        for sheet in doc.get("sheets", []) + ["image/common-hd.plist"]:
            rep.check(sheet in frames_by_sheet, "%s: sheet %s missing" % (rel, sheet))
            for name in frames_by_sheet.get(sheet, {}):
                known.setdefault(name, sheet)
        children = {c.get("tag", -1): c for c in doc["root"].get("children", [])}
        for tag, kind in want["children"].items():
            node = children.get(int(tag))
            if not rep.check(node is not None, "%s: no child with tag %s" % (rel, tag)):
                continue
            rep.check(kind == "any" or node_kind(node) == kind, "%s: tag %s is %s, expected %s" % (rel, tag, node_kind(node), kind))
        for parent, inner in want.get("nested", {}).items():
            kids = {c.get("tag", -1): c for c in children.get(int(parent), {}).get("children", [])}
            for tag, kind in inner.items():
                node = kids.get(int(tag))
                if rep.check(node is not None, "%s: tag %s has no child %s" % (rel, parent, tag)):
                    rep.check(kind == "any" or node_kind(node) == kind, "%s: %s/%s is %s, expected %s" % (rel, parent, tag, node_kind(node), kind))
        for tag, values in want.get("initial", {}).items():
            node = children.get(int(tag), {})
            for key, value in values.items():
                actual = node.get(key, 100 if key == "percent" else None)
                rep.check(actual == value, "%s: tag %s %s is %r, expected %r" % (rel, tag, key, actual, value))
        # every picture and text the layout names
        for node in walk(doc["root"]):
            for key in ("frame", "normal", "pressed", "disabled"):
                if key in node:
                    rep.check(node[key] in known, "%s: frame %s is not in its sheets" % (rel, node[key]))
            if node_kind(node) == "text":
                font = fonts.get(node.get("font"))
                if rep.check(font is not None, "%s: unknown font %s" % (rel, node.get("font"))):
                    missing = font.missing(node.get("text", ""))
                    rep.check(not missing, "%s: font %s lacks %s for %r" % (rel, node.get("font"), "".join(missing), node.get("text")))
        check_screen_area(rel, doc, want, rep, frames_by_sheet, fonts)


def walk(node):
    yield node
    for child in node.get("children", []):
        yield from walk(child)


def boxes(node, frames_by_sheet, fonts, ox=0.0, oy=0.0, psx=1.0, psy=1.0, depth=0):
    """(tag path, kind, x0, y0, x1, y1) of every visible node with a picture or text, in root space."""
    kind = node_kind(node)
    scale = node.get("scale", 1.0)
    sx, sy = node.get("scaleX", scale) * psx, node.get("scaleY", scale) * psy
    x, y = ox + node.get("x", 0) * psx, oy + node.get("y", 0) * psy
    anchor = node.get("anchor", [0, 0] if kind == "node" else [0.5, 0.5])
    w, h = node.get("size", [0, 0]) if kind == "node" else (0, 0)
    if kind in ("sprite", "button", "loadingbar"):
        size = frame_size(frames_by_sheet, node.get("frame") or node.get("normal"))
        w, h = size or (0, 0)
    elif kind == "text" and node.get("font") in fonts:
        w, h = fonts[node["font"]].size(node.get("text", "") or " ")
    left, bottom = x - anchor[0] * w * sx, y - anchor[1] * h * sy
    if depth > 0 and node.get("visible", True) and kind != "node":
        yield (node.get("tag", -1), kind, left, bottom, left + w * sx, bottom + h * sy)
    for child in node.get("children", []):
        yield from boxes(child, frames_by_sheet, fonts, left, bottom, sx, sy, depth + 1)


def check_screen_area(rel, doc, want, rep, frames_by_sheet, fonts):
    """Full-screen layouts: after the tall-screen lift everything drawn must be on a 16:9 and a 4:3 screen."""
    if list(doc["root"].get("size", [0, 0])) != [DESIGN_W, DESIGN_H]:
        return  # list cells are placed by the code inside their lists
    ref_tag = want.get("lift_reference")
    children = {c.get("tag", -1): c for c in doc["root"].get("children", [])}
    drawn = list(boxes(doc["root"], frames_by_sheet, fonts))
    for screen, visible_h in VISIBLE.items():
        origin = (DESIGN_H - visible_h) / 2.0
        lift = 0.0
        if ref_tag is not None and ref_tag in children:
            ref = children[ref_tag]
            h = ref.get("size", [0, 0])[1] if node_kind(ref) == "node" else (frame_size(frames_by_sheet, ref.get("frame") or ref.get("normal")) or (0, 0))[1]
            bottom = ref.get("y", 0) - h * 0.5
            limit = origin + 100
            lift = max(0.0, limit - bottom)
        for tag, kind, x0, y0, x1, y1 in drawn:
            ok = x0 >= -0.5 and x1 <= DESIGN_W + 0.5 and y0 + lift >= origin - 0.5 and y1 + lift <= origin + visible_h + 0.5
            rep.check(ok, "%s (%s): %s tag %s spans x %.0f..%.0f y %.0f..%.0f, off the visible area" % (rel, screen, kind, tag, x0, x1, y0 + lift, y1 + lift))


def check_data(root, req, rep):
    for rel, want in req["data"].items():
        path = os.path.join(root, rel)
        if not rep.check(os.path.isfile(path), "missing table %s" % rel):
            continue
        value = load_plist(path)
        if want["root"] == "array":
            if not rep.check(isinstance(value, list), "%s: root is not an array" % rel):
                continue
            if "length" in want:
                rep.check(len(value) == want["length"], "%s: %d entries, expected %d" % (rel, len(value), want["length"]))
            if "min_length" in want:
                rep.check(len(value) >= want["min_length"], "%s: %d entries, expected at least %d" % (rel, len(value), want["min_length"]))
        else:
            rep.check(isinstance(value, dict), "%s: root is not a dictionary" % rel)
        if rel.endswith("wave.plist"):
            for i, stage in enumerate(value):
                for part, keys in want["element"].items():
                    for key in keys:
                        ok = isinstance(stage.get(part), dict) and isinstance(stage[part].get(key), (int, float))
                        rep.check(ok, "%s: stage %d lacks %s/%s" % (rel, i + 1, part, key))
            distinct = len({json.dumps(s, sort_keys=True) for s in value})
            rep.check(distinct >= want["min_length"], "%s: only %d distinct stages" % (rel, distinct))
        elif rel.endswith("experience.plist"):
            n = len(value)
            rep.check(n >= want["min_entries"], "%s: %d entries, expected at least %d" % (rel, n, want["min_entries"]))
            for level in range(1, n + 1):
                entry = value.get("level%d" % level)
                rep.check(isinstance(entry, dict) and isinstance(entry.get("next"), int) and entry["next"] > 0, "%s: level%d/next missing" % (rel, level))
        elif rel.endswith("needPoint.plist"):
            got = [value.get(k) for k in want["keys"]]
            ok = all(isinstance(v, int) for v in got) and all(a < b for a, b in zip(got, got[1:]))
            rep.check(ok, "%s: thresholds %r must be integers rising from g to a" % (rel, got))
        elif rel.endswith("status.plist"):
            for key in want["keys"]:
                entry = value.get(key, {})
                for rank in want["entry_keys"]:
                    v = entry.get(rank)
                    kind_ok = isinstance(v, int) if key in ("hp", "mp") else isinstance(v, (int, float))
                    rep.check(kind_ok, "%s: %s/%s missing or of the wrong type" % (rel, key, rank))
        elif rel.endswith("shop.plist"):
            for i, item in enumerate(value):
                prices = item.get("price")
                ok = isinstance(prices, list) and all(isinstance(p, int) and p > 0 for p in prices)
                if rep.check(ok, "%s: item %d has no price array" % (rel, i + 1)) and i < len(want["price_lengths"]):
                    rep.check(len(prices) == want["price_lengths"][i], "%s: item %d has %d prices, expected %d" % (rel, i + 1, len(prices), want["price_lengths"][i]))
                if i + 1 in want["desc_required"]:
                    rep.check(isinstance(item.get("desc"), str) and item["desc"], "%s: item %d lacks desc" % (rel, i + 1))
        elif rel.endswith("mission.plist"):
            for i, entry in enumerate(value):
                ok = isinstance(entry.get("title"), str) and entry["title"] and isinstance(entry.get("award"), int) and not isinstance(entry.get("award"), bool)
                rep.check(ok, "%s: entry %d needs a title and an integer award" % (rel, i))


def check_fonts(root, req, rep):
    fonts = {}
    for rel, want in req["fonts"].items():
        path = os.path.join(root, rel)
        if not rep.check(os.path.isfile(path), "missing font %s" % rel):
            continue
        font = Font(path)
        fonts[rel] = font
        rep.check(font.page and os.path.isfile(os.path.join(os.path.dirname(path), font.page)), "%s: page picture missing" % rel)
        texts = [expand(t) for t in want["texts"]]
        if want.get("ascii"):
            texts.append("".join(chr(c) for c in range(32, 127)))
        for source in want.get("data_texts", []):
            table, key = source.split(":")
            value = load_plist(os.path.join(root, table))
            texts += [str(entry[key]) for entry in value if key in entry]
        for text in texts:
            missing = font.missing(text)
            rep.check(not missing, "%s lacks %s (for %r)" % (rel, "".join(missing), text[:30]))
    return fonts


def check_particles(root, req, rep):
    for rel, want in req["particles"].items():
        path = os.path.join(root, rel)
        if not rep.check(os.path.isfile(path), "missing effect %s" % rel):
            continue
        value = load_plist(path)
        duration = value.get("duration", -1)
        rep.check(isinstance(duration, (int, float)) and 0 < duration < 10, "%s: duration %r is not a finite burst" % (rel, duration))
        texture = value.get("texture", "")
        rep.check(not texture or os.path.isfile(os.path.join(os.path.dirname(path), texture)), "%s: texture %s missing" % (rel, texture))
        for key in ("maxParticles", "life", "startSize"):
            rep.check(isinstance(value.get(key), (int, float)) and value[key] > 0, "%s: %s must be positive" % (rel, key))
    for rel, texture in req["particle_textures"].items():
        path = os.path.join(root, rel)
        if os.path.isfile(path):
            rep.check(load_plist(path).get("texture") == texture, "%s: texture must be %s" % (rel, texture))


def check_sounds(root, req, rep):
    for rel in req["files"]:
        if not rel.endswith(".mp3") or not os.path.isfile(os.path.join(root, rel)):
            continue
        seconds = mp3_seconds(os.path.join(root, rel))
        want = req["music"].get(rel)
        if want:
            rep.check(seconds >= want["min_seconds"], "%s: %.1f s, shorter than %d s" % (rel, seconds, want["min_seconds"]))
        else:
            rep.check(0 < seconds <= 3.0, "%s: %.2f s is not a short effect" % (rel, seconds))


def mp3_seconds(path):
    try:
        out = subprocess.run(["soxi", "-D", path], capture_output=True, text=True, check=False)
        return float(out.stdout.strip())
    except (OSError, ValueError):
        return -1.0


def check_map(root, req, rep):
    for rel, want in req["tiled_map"].items():
        path = os.path.join(root, rel)
        if not rep.check(os.path.isfile(path), "missing map %s" % rel):
            continue
        tree = ET.parse(path).getroot()
        rep.check(tree.get("orientation") == want["orientation"], "%s: not orthogonal" % rel)
        w, h = int(tree.get("width")), int(tree.get("height"))
        tw, th = int(tree.get("tilewidth")), int(tree.get("tileheight"))
        rep.check(w * tw >= 2 * DESIGN_W and h * th >= 2 * 639, "%s: %dx%d points is not several screens" % (rel, w * tw, h * th))
        for tileset in tree.iter("tileset"):
            image = tileset.find("image")
            rep.check(image is not None and os.path.isfile(os.path.join(os.path.dirname(path), image.get("source"))), "%s: tile set picture missing" % rel)
            count = int(tileset.get("tilecount"))
        for layer in tree.iter("layer"):
            ids = [int(v) for v in re.findall(r"\d+", layer.find("data").text)]
            rep.check(len(ids) == w * h, "%s: layer %s has %d tiles, expected %d" % (rel, layer.get("name"), len(ids), w * h))
            rep.check(all(0 < (v & 0x1FFFFFFF) <= count for v in ids), "%s: layer %s uses unknown tiles" % (rel, layer.get("name")))


def check_system_fonts(root, req, rep):
    for name, rel in req["system_fonts"].items():
        rep.check(os.path.isfile(os.path.join(root, rel)), "system font %s: %s missing" % (name, rel))


JAPANESE = re.compile("[\u3000-\u9fff\uff00-\uffef]")
ENGLISH_TABLE = "text/en.json"


def japanese_texts(root, req):
    """Every Japanese text the game shows through a bitmap font: the fonts' code texts (with "{}" for
    their placeholders, as the code writes them), the layouts' captions and the data tables' texts."""
    texts = set()
    for want in req["fonts"].values():
        texts.update(re.sub(r"%(\.\d)?[dsf]", "{}", t) for t in want["texts"])
        for source in want.get("data_texts", []):
            table, key = source.split(":")
            path = os.path.join(root, table)
            if os.path.isfile(path):
                texts.update(str(entry[key]) for entry in load_plist(path) if key in entry)
    for rel in req["layouts"]:
        path = os.path.join(root, rel)
        if os.path.isfile(path):
            with open(path, encoding="utf-8") as f:
                texts.update(node.get("text", "") for node in walk(json.load(f)["root"]))
    return sorted(t for t in texts if JAPANESE.search(t))


def check_translations(root, req, rep, fonts):
    path = os.path.join(root, ENGLISH_TABLE)
    if not rep.check(os.path.isfile(path), "missing %s" % ENGLISH_TABLE):
        return
    with open(path, encoding="utf-8") as f:
        table = json.load(f)
    if not rep.check(isinstance(table, dict) and all(isinstance(v, str) for v in table.values()), "%s: not an object of texts" % ENGLISH_TABLE):
        return
    for text in japanese_texts(root, req):
        rep.check(text in table, "%s has no English for %r" % (ENGLISH_TABLE, text[:40]))
    ui_font = fonts.get("image/zerb_white.fnt")
    for written, english in table.items():
        rep.check(not JAPANESE.search(english), "%s: the English of %r is not English" % (ENGLISH_TABLE, written[:30]))
        rep.check(written.count("{}") == english.count("{}"), "%s: %r and its English have different placeholders" % (ENGLISH_TABLE, written[:30]))
        missing = ui_font.missing(english.replace("{}", "")) if ui_font else []
        rep.check(not missing, "image/zerb_white.fnt lacks %s (for %r)" % ("".join(missing), english[:30]))


def check_language_sheets(root, rep):
    """A language folder's sheets hold the same frames as the plain ones they stand in for, at each
    density, so that no screen misses a frame in another language."""
    for density_root in (root, os.path.join(root, "2x")):
        for language in ("en",):
            folder = os.path.join(density_root, language, "image")
            if not os.path.isdir(folder):
                continue
            for name in sorted(os.listdir(folder)):
                if not name.endswith(".plist"):
                    continue
                plain = os.path.join(density_root, "image", name)
                translated = os.path.join(folder, name)
                rel = os.path.relpath(translated, root)
                if rep.check(os.path.isfile(plain), "%s stands in for no sheet" % rel):
                    rep.check(load_plist(plain)["frames"].keys() == load_plist(translated)["frames"].keys(),
                              "%s: frames differ from %s (regenerate the pictures)" % (rel, os.path.relpath(plain, root)))


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(REPO, "Resources")
    with open(REQUIRED, encoding="utf-8") as f:
        req = json.load(f)
    rep = Report()
    check_files(root, req, rep)
    frames_by_sheet, _ = check_sheets(root, req, rep)
    fonts = check_fonts(root, req, rep)
    check_layouts(root, req, rep, frames_by_sheet, fonts)
    check_translations(root, req, rep, fonts)
    check_language_sheets(root, rep)
    check_data(root, req, rep)
    check_particles(root, req, rep)
    check_sounds(root, req, rep)
    check_map(root, req, rep)
    check_system_fonts(root, req, rep)
    check_dense_set(root, req, rep)
    for failure in rep.failures:
        print("FAIL " + failure)
    print("assets: %d passed, %d failed" % (rep.passed, len(rep.failures)))
    return 1 if rep.failures else 0


if __name__ == "__main__":
    sys.exit(main())
