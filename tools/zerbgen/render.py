"""A small stand-in renderer for mock screenshots: reads the generated sheets, fonts and layouts the way the
game does (design points, y up, anchors, scales, tints) and draws them with PIL."""

import json
import os
import plistlib
import re

from PIL import Image, ImageChops

from .common import RESOURCES

DESIGN_W, DESIGN_H = 1136, 852


class Frames:
    """Sprite-frame cache filled from sheets; the first sheet that names a frame wins."""

    def __init__(self):
        self.frames = {}
        self.loaded = set()

    def add_sheet(self, rel):
        if rel in self.loaded:
            return
        self.loaded.add(rel)
        path = os.path.join(RESOURCES, rel)
        with open(path, "rb") as f:
            sheet = plistlib.load(f)
        texture = Image.open(os.path.join(os.path.dirname(path), sheet["metadata"]["texture"])).convert("RGBA")
        for name, info in sheet["frames"].items():
            if name in self.frames:
                continue
            x, y, w, h = [int(v) for v in re.findall(r"-?\d+", info["rect"])]
            self.frames[name] = texture.crop((x, y, x + w, y + h))

    def get(self, name):
        return self.frames[name]


class BitmapFont:
    def __init__(self, rel):
        path = os.path.join(RESOURCES, rel)
        self.chars = {}
        page = None
        with open(path, encoding="utf-8") as f:
            for line in f:
                keys = dict(re.findall(r'(\w+)=("[^"]*"|\S+)', line))
                if line.startswith("common "):
                    self.line_height = int(keys["lineHeight"])
                    self.base = int(keys["base"])
                elif line.startswith("page "):
                    page = Image.open(os.path.join(os.path.dirname(path), keys["file"].strip('"'))).convert("RGBA")
                elif line.startswith("char "):
                    self.chars[int(keys["id"])] = {k: int(v) for k, v in keys.items()}
        self.page = page

    def missing(self, text):
        return sorted({c for c in text if c != "\n" and ord(c) not in self.chars})

    def render(self, text, align="center"):
        lines = text.split("\n")
        widths = [sum(self.chars.get(ord(c), {"xadvance": 0})["xadvance"] for c in line) for line in lines]
        w = max(1, max(widths) if widths else 1)
        h = self.line_height * len(lines)
        image = Image.new("RGBA", (w + 8, h))
        for row, (line, lw) in enumerate(zip(lines, widths)):
            x = {"left": 0, "right": w - lw}.get(align, (w - lw) // 2)
            for c in line:
                g = self.chars.get(ord(c))
                if g is None:
                    continue
                if g["width"] > 0:
                    glyph = self.page.crop((g["x"], g["y"], g["x"] + g["width"], g["y"] + g["height"]))
                    image.alpha_composite(glyph, (max(0, x + g["xoffset"] + 4), row * self.line_height + g["yoffset"]))
                x += g["xadvance"]
        return image.crop((4, 0, w + 4, h))


class Canvas:
    """Design-space drawing: y up, origin at the lower left."""

    def __init__(self, frames=None, background=(0, 0, 0, 255)):
        self.image = Image.new("RGBA", (DESIGN_W, DESIGN_H), background)
        self.frames = frames or Frames()
        self.fonts = {}

    def font(self, rel):
        if rel not in self.fonts:
            self.fonts[rel] = BitmapFont(rel)
        return self.fonts[rel]

    def draw(self, picture, x, y, anchor=(0.5, 0.5), scale=1.0, scale_x=None, scale_y=None, opacity=255, color=None, flip=False, rotation=0.0):
        """Draws a picture with its anchor point at design (x, y)."""
        sx = scale if scale_x is None else scale_x
        sy = scale if scale_y is None else scale_y
        if flip:
            picture = picture.transpose(Image.FLIP_LEFT_RIGHT)
        if color is not None and tuple(color) != (255, 255, 255):
            picture = ImageChops.multiply(picture, Image.new("RGBA", picture.size, tuple(color) + (255,)))
        w, h = picture.size
        tw, th = max(1, int(round(w * abs(sx)))), max(1, int(round(h * abs(sy))))
        if (tw, th) != (w, h):
            picture = picture.resize((tw, th), Image.LANCZOS)
        if rotation:
            picture = picture.rotate(-rotation, expand=True, resample=Image.BICUBIC)
        if opacity < 255:
            alpha = picture.getchannel("A").point(lambda a: a * opacity // 255)
            picture = picture.copy()  # the cached frame stays untouched
            picture.putalpha(alpha)
        left = x - anchor[0] * tw - (picture.size[0] - tw) / 2
        top = DESIGN_H - (y + (1 - anchor[1]) * th) - (picture.size[1] - th) / 2
        layer = Image.new("RGBA", self.image.size)  # pasting clips whatever falls outside the screen
        layer.paste(picture, (int(round(left)), int(round(top))))
        self.image.alpha_composite(layer)

    def frame(self, name, x, y, **keys):
        self.draw(self.frames.get(name), x, y, **keys)

    def text(self, content, font, x, y, anchor=(0.5, 0.5), align="center", **keys):
        self.draw(self.font(font).render(content, align), x, y, anchor=anchor, **keys)

    def dim(self, rgba):
        self.image.alpha_composite(Image.new("RGBA", self.image.size, rgba))

    def visible(self, height=639):
        """The part a phone of that visible height shows (16:9 by default)."""
        top = (DESIGN_H - height) // 2
        return self.image.crop((0, top, DESIGN_W, top + height))


def load_layout(rel):
    with open(os.path.join(RESOURCES, rel), encoding="utf-8") as f:
        return json.load(f)


def draw_layout(canvas, rel, offset=(0.0, 0.0), overrides=None, hidden=()):
    """Draws a layout with its root's lower-left corner at `offset`.

    overrides: {tag: {key: value}} for direct children of the root, {(parent tag, tag): {...}} deeper down;
    hidden: tags of the root's children to leave out."""
    doc = load_layout(rel)
    for sheet in doc.get("sheets", []):
        canvas.frames.add_sheet(sheet)
    overrides = overrides or {}
    _draw_node(canvas, doc["root"], offset[0], offset[1], 1.0, 1.0, overrides, hidden, 255, None, 0)


def _content_size(canvas, node):
    kind = node.get("type", "node")
    if kind in ("sprite", "loadingbar"):
        return canvas.frames.get(node["frame"]).size
    if kind == "button":
        return canvas.frames.get(node["normal"]).size
    if kind == "text":
        return canvas.font(node["font"]).render(node.get("text", "") or " ", node.get("align", "center")).size
    return tuple(node.get("size", [0, 0]))


def _draw_node(canvas, node, origin_x, origin_y, psx, psy, overrides, hidden, parent_opacity, parent_tag, depth):
    """origin: world position of the parent's lower-left corner; psx/psy: the parent's world scale."""
    node = dict(node)
    tag = node.get("tag", -1)
    key = tag if depth == 1 else (parent_tag, tag)
    node.update(overrides.get(key, {}))
    if node.get("visible", True) is False or (depth == 1 and tag in hidden):
        return
    kind = node.get("type", "node")
    scale = node.get("scale", 1.0)
    sx, sy = node.get("scaleX", scale) * psx, node.get("scaleY", scale) * psy
    wx, wy = origin_x + node.get("x", 0) * psx, origin_y + node.get("y", 0) * psy
    anchor = node.get("anchor", [0, 0] if kind == "node" else [0.5, 0.5])
    w, h = _content_size(canvas, node)
    opacity = node.get("opacity", 255) * parent_opacity // 255
    color = node.get("color")
    if kind in ("sprite", "button"):
        picture = canvas.frames.get(node["frame"] if kind == "sprite" else node["normal"])
        canvas.draw(picture, wx, wy, anchor=anchor, scale_x=sx, scale_y=sy, opacity=opacity, color=color, flip=node.get("flipX", False))
    elif kind == "loadingbar":
        picture = canvas.frames.get(node["frame"])
        percent = max(0.0, min(100.0, float(node.get("percent", 100))))
        keep = int(round(picture.size[0] * percent / 100.0))
        if keep > 0:
            cut = picture.crop((0, 0, keep, picture.size[1]))
            # the bar keeps its full content size; only the filled part is drawn, from the left
            left = wx - anchor[0] * w * sx
            canvas.draw(cut, left, wy, anchor=(0, anchor[1]), scale_x=sx, scale_y=sy, opacity=opacity, color=color)
    elif kind == "text":
        content = node.get("text", "")
        if content:
            canvas.draw(canvas.font(node["font"]).render(content, node.get("align", "center")), wx, wy, anchor=anchor, scale_x=sx, scale_y=sy, opacity=opacity, color=color)
    child_origin_x = wx - anchor[0] * w * sx
    child_origin_y = wy - anchor[1] * h * sy
    children = sorted(enumerate(node.get("children", [])), key=lambda item: (item[1].get("z", 0), item[0]))
    for _, child in children:
        _draw_node(canvas, child, child_origin_x, child_origin_y, sx, sy, overrides, hidden, opacity, tag, depth + 1)


def find_node(rel, tag):
    """(world x, world y, node) of the first node with that tag, the root at the origin."""
    doc = load_layout(rel)
    result = []

    def walk(node, ox, oy):
        if node.get("tag", -1) == tag and not result:
            result.append((ox + node.get("x", 0), oy + node.get("y", 0), node))
        anchor = node.get("anchor", [0, 0] if node.get("type", "node") == "node" else [0.5, 0.5])
        size = node.get("size", [0, 0])
        for child in node.get("children", []):
            walk(child, ox + node.get("x", 0) - anchor[0] * size[0], oy + node.get("y", 0) - anchor[1] * size[1])

    walk(doc["root"], 0, 0)
    return result[0] if result else None
