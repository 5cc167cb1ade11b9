"""Sprite-sheet packer: places frames on one texture (skyline, no rotation, no trimming) and writes the sheet."""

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

    def place(self, w, h):
        best = None
        for index in range(len(self.segments)):
            y = self._fit(index, w)
            if y is None:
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


def _layout(frames, width):
    sky = _Skyline(width)
    order = sorted(frames, key=lambda n: (-frames[n].size[1], -frames[n].size[0], n))
    places = {}
    for name in order:
        w, h = frames[name].size
        spot = sky.place(w + PADDING, h + PADDING)
        if spot is None:
            return None, None
        places[name] = (spot[0] + PADDING // 2, spot[1] + PADDING // 2)
    return places, sky.height + PADDING


def pack_sheet(plist_rel, frames):
    """frames: {frame name: PIL image}. Writes the texture and the sheet next to each other under Resources/."""
    best = None
    for width in (256, 512, 1024, 2048, 4096):
        places, height = _layout(frames, width)
        if places is None or height > MAX_SIDE:
            continue
        height = (height + 15) // 16 * 16
        area = width * height
        if best is None or area < best[0]:
            best = (area, width, height, places)
    if best is None:
        raise RuntimeError("%s: frames do not fit on a %d texture" % (plist_rel, MAX_SIDE))
    _, width, height, places = best
    texture = Image.new("RGBA", (width, height), (0, 0, 0, 0))
    entries = {}
    for name in sorted(frames):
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
    texture_rel = os.path.splitext(plist_rel)[0] + ".png"
    save_png(texture, out_path(texture_rel))
    write_plist(
        plist_rel,
        {
            "frames": entries,
            "metadata": {
                "format": 3,
                "texture": os.path.basename(texture_rel),
                "size": "{%d,%d}" % (width, height),
            },
        },
    )
    return width, height
