"""Bitmap-font generator: renders glyphs with FreeType (PIL) and writes an AngelCode BMFont text file with its page."""

import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

from .common import out_path, save_png, write_text

GAP = 2


class FontStyle:
    """How glyphs look: fill (flat colour or vertical gradient), outline colour and width, drop shadow."""

    def __init__(self, size, outline, outline_width, top, bottom=None, shadow=0, shadow_color=(0, 0, 0, 140)):
        # sizes are in pixels; scaled() gives the same style at another density
        self.size = size
        self.outline = outline
        self.outline_width = outline_width
        self.top = top
        self.bottom = bottom or top
        self.shadow = shadow
        self.shadow_color = shadow_color

    def scaled(self, density):
        return FontStyle(self.size * density, self.outline, self.outline_width * density, self.top, self.bottom, self.shadow * density, self.shadow_color)


def _pick_font(char, fonts):
    """The first font that has a real glyph for the character; the last one is the fallback."""
    for font in fonts:
        if _has_glyph(font, char):
            return font
    return fonts[-1]


def _has_glyph(font, char):
    # FreeType draws the ".notdef" glyph for an unknown character: compare with one no font has.
    if char.isspace():
        return True
    missing = font.getmask("\U0010fffd")
    mask = font.getmask(char)
    return mask.size != missing.size or bytes(mask) != bytes(missing)


def _render_glyph(char, font, style, line_top_to_base, line_height):
    sw = style.outline_width
    pad = sw + style.shadow + 2
    if char.isspace():
        return None, 0, 0
    left, top, right, bottom = font.getbbox(char, anchor="ls", stroke_width=sw)
    if right <= left or bottom <= top:
        return None, 0, 0
    w = right - left + 2 * pad
    h = bottom - top + 2 * pad
    origin = (pad - left, pad - top)  # baseline origin inside the glyph box

    def mask(stroke):
        m = Image.new("L", (w, h), 0)
        ImageDraw.Draw(m).text(origin, char, font=font, fill=255, anchor="ls", stroke_width=stroke, stroke_fill=255)
        return np.asarray(m, dtype=np.float32) / 255.0

    fill = mask(0)
    outer = mask(sw) if sw > 0 else fill
    rgba = np.zeros((h, w, 4), dtype=np.float32)
    # vertical gradient over the line: the same height gives the same colour in every glyph
    rows = (np.arange(h) - origin[1] + line_top_to_base) / max(1.0, line_height)
    t = np.clip(rows, 0.0, 1.0)[:, None]
    top_c = np.array(style.top[:3], dtype=np.float32) / 255.0
    bot_c = np.array(style.bottom[:3], dtype=np.float32) / 255.0
    fill_rgb = top_c[None, None, :] * (1 - t[..., None]) + bot_c[None, None, :] * t[..., None]
    out_rgb = np.array(style.outline[:3], dtype=np.float32) / 255.0
    layers = []
    if style.shadow:
        shadow = np.zeros_like(outer)
        s = style.shadow
        shadow[s:, s:] = outer[:-s, :-s]
        layers.append((np.broadcast_to(np.array(style.shadow_color[:3]) / 255.0, (h, w, 3)), shadow * style.shadow_color[3] / 255.0))
    layers.append((np.broadcast_to(out_rgb, (h, w, 3)), outer))
    layers.append((np.broadcast_to(fill_rgb, (h, w, 3)), fill))
    for rgb, alpha in layers:  # "over" compositing, premultiplied
        a = alpha[..., None]
        rgba[..., :3] = rgb * a + rgba[..., :3] * (1 - a)
        rgba[..., 3:] = a + rgba[..., 3:] * (1 - a)
    out = np.zeros((h, w, 4), dtype=np.uint8)
    alpha = rgba[..., 3:]
    safe = np.where(alpha > 0, alpha, 1)
    out[..., :3] = np.clip(rgba[..., :3] / safe * 255 + 0.5, 0, 255).astype(np.uint8)
    out[..., 3] = np.clip(alpha[..., 0] * 255 + 0.5, 0, 255).astype(np.uint8)
    image = Image.fromarray(out, "RGBA")
    return image, left - pad, top - pad


def build_font(fnt_rel, face_name, font_files, style, chars, tracking=0, density=1):
    """Writes <fnt_rel> and its page PNG under the folder of the density for the given set of characters;
    style and tracking are in design points, every number of the file in pixels of that density."""
    style = style.scaled(density)
    tracking *= density
    fonts = [ImageFont.truetype(path, style.size) for path in font_files]
    primary = fonts[0]
    ascent, descent = primary.getmetrics()
    for font in fonts[1:]:
        a, d = font.getmetrics()
        ascent, descent = max(ascent, a), max(descent, d)
    sw = style.outline_width
    base = ascent + sw
    line_height = ascent + descent + 2 * sw + style.shadow
    glyphs = []
    for char in sorted(set(chars)):
        font = _pick_font(char, fonts)
        image, xoff, yoff = _render_glyph(char, font, style, base, line_height)
        advance = int(round(font.getlength(char))) + sw + tracking
        glyphs.append((char, image, xoff, yoff, advance))
    # shelf packing on one page
    page_w = (1024 if len(glyphs) < 900 or style.size < 40 * density else 2048) * density
    x = y = shelf = GAP
    places = []
    for char, image, xoff, yoff, advance in glyphs:
        if image is None:
            places.append((0, 0, 0, 0))
            continue
        w, h = image.size
        if x + w + GAP > page_w:
            x = GAP
            y += shelf + GAP
            shelf = 0
        places.append((x, y, w, h))
        x += w + GAP
        shelf = max(shelf, h)
    page_h = y + shelf + GAP
    page_h = (page_h + 15) // 16 * 16
    page = Image.new("RGBA", (page_w, page_h), (0, 0, 0, 0))
    lines = []
    page_file = os.path.splitext(os.path.basename(fnt_rel))[0] + ".png"
    lines.append(
        'info face="%s" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=%d,%d outline=%d'
        % (face_name, style.size, GAP, GAP, sw)
    )
    lines.append("common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (line_height, base, page_w, page_h))
    lines.append('page id=0 file="%s"' % page_file)
    lines.append("chars count=%d" % len(glyphs))
    for (char, image, xoff, yoff, advance), (px, py, pw, ph) in zip(glyphs, places):
        if image is not None:
            page.paste(image, (px, py))
        lines.append(
            "char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=%d xadvance=%d page=0 chnl=15"
            % (ord(char), px, py, pw, ph, xoff, base + yoff if image is not None else 0, advance)
        )
    save_png(page, out_path(os.path.join(os.path.dirname(fnt_rel), page_file), density))
    write_text(out_path(fnt_rel, density), "\n".join(lines) + "\n")
    return len(glyphs)
