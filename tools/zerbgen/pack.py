"""Sprite-sheet packer: places frames on one texture (skyline, no rotation, no trimming) and writes the sheet.

A sheet whose frames do not fit on one texture of MAX_SIDE goes on several pages: the first keeps the
sheet's texture name, the others are "<texture>-2.png", "-3" and so on, and each frame of a later page
names its texture."""

import os

from PIL import Image

from .common import out_path, save_png, write_plist

PADDING = 2  # transparent gap between frames, so filtering never picks up a neighbour
MAX_SIDE = 4096


class _Skyline:
    def __init__(self, width):
        self.width = width
        self.segments = [[0, 0, width]]  # x, y, length
        self.height = 0

    def _fit(self, index, w):
        x = self.segments[index][0]
        if x + w > self.width:
            return None
        y = 0
        remaining = w
        i = index
        while remaining > 0:
            if i >= len(self.segments):
                return None
            y = max(y, self.segments[i][1])
            remaining -= self.segments[i][2]
            i += 1
        return y

    def place(self, w, h, max_height=None):
        best = None
        for index in range(len(self.segments)):
            y = self._fit(index, w)
            if y is None or (max_height is not None and y + h > max_height):
                continue
            key = (y + h, self.segments[index][0])
            if best is None or key < best[0]:
                best = (key, index, y)
        if best is None:
            return None
        _, index, y = best
        x = self.segments[index][0]
        self._add(index, x, y + h, w)
        self.height = max(self.height, y + h)
        return x, y

    def _add(self, index, x, y, w):
        end = x + w
        segments = self.segments[:index] + [[x, y, w]]
        for seg in self.segments[index:]:
            seg_end = seg[0] + seg[2]
            if seg_end <= end:
                continue  # wholly under the new frame
            if seg[0] < end:
                seg = [end, seg[1], seg_end - end]
            segments.append(seg)
        merged = []
        for seg in segments:
            if merged and merged[-1][1] == seg[1]:
                merged[-1][2] += seg[2]
            else:
                merged.append(list(seg))
        self.segments = merged


def _order(frames):
    return sorted(frames, key=lambda n: (-frames[n].size[1], -frames[n].size[0], n))


def _layout(frames, width):
    sky = _Skyline(width)
    places = {}
    for name in _order(frames):
        w, h = frames[name].size
        spot = sky.place(w + PADDING, h + PADDING)
        if spot is None:
            return None, None
        places[name] = (spot[0] + PADDING // 2, spot[1] + PADDING // 2)
    return places, sky.height + PADDING


def _round_height(height):
    return (height + 15) // 16 * 16


def _single_page(frames):
    """(width, height, places) of the smallest texture that holds every frame, or None."""
    best = None
    for width in (256, 512, 1024, 2048, 4096):
        places, height = _layout(frames, width)
        if places is None or height > MAX_SIDE:
            continue
        height = _round_height(height)
        area = width * height
        if best is None or area < best[0]:
            best = (area, width, height, places)
    return best[1:] if best else None


def _fill_page(frames):
    """Places as many frames as fit on one MAX_SIDE square, largest first; returns (height, places)."""
    sky = _Skyline(MAX_SIDE)
    places = {}
    for name in _order(frames):
        w, h = frames[name].size
        spot = sky.place(w + PADDING, h + PADDING, MAX_SIDE)
        if spot is not None:
            places[name] = (spot[0] + PADDING // 2, spot[1] + PADDING // 2)
    if not places:
        raise RuntimeError("frame %s is larger than a %d texture" % (_order(frames)[0], MAX_SIDE))
    return min(MAX_SIDE, _round_height(sky.height + PADDING)), places


def _pages(frames):
    """[(width, height, places)], one entry per texture."""
    single = _single_page(frames)
    if single is not None:
        return [single]
    pages = []
    left = dict(frames)
    while left:
        height, places = _fill_page(left)
        pages.append((MAX_SIDE, height, places))
        left = {name: image for name, image in left.items() if name not in places}
    return pages


def _page_name(texture_rel, page):
    stem, ext = os.path.splitext(texture_rel)
    return texture_rel if page == 0 else "%s-%d%s" % (stem, page + 1, ext)


def pack_sheet(plist_rel, frames, density=1):
    """frames: {frame name: PIL image}. Writes the textures and the sheet next to each other under the
    folder of the density; rectangles are in texture pixels."""
    texture_rel = os.path.splitext(plist_rel)[0] + ".png"
    entries = {}
    sizes = []
    for page, (width, height, places) in enumerate(_pages(frames)):
        page_rel = _page_name(texture_rel, page)
        texture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
        for name in sorted(places):
            x, y = places[name]
            image = frames[name]
            texture.paste(image, (x, y))
            w, h = image.size
            entries[name] = {
                "rect": "{{%d,%d},{%d,%d}}" % (x, y, w, h),
                "rotated": False,
                "offset": "{0,0}",
                "size": "{%d,%d}" % (w, h),
            }
            if page > 0:
                entries[name]["texture"] = os.path.basename(page_rel)
        save_png(texture, out_path(page_rel, density))
        sizes.append((width, height))
    width, height = sizes[0]
    write_plist(
        plist_rel,
        {
            "frames": {name: entries[name] for name in sorted(entries)},
            "metadata": {
                "format": 3,
                "texture": os.path.basename(texture_rel),
                "size": "{%d,%d}" % (width, height),
            },
        },
        density,
    )
    return sizes
