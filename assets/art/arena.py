"""The arena floor (tile set and map) and the particle textures of the effects."""

import math
import random

from zerbgen.svg import OUTLINE, Svg, circle, darken, ellipse, f, lighten, path, polygon, rect, star_points

TILE = 64
COLUMNS = 8
MAP_W, MAP_H = 40, 30  # tiles: 2560 x 1920 points, a bit over two screens each way

GRASS = "#8fcf63"
STONE = "#b7a792"

# tile ids as the map uses them (first gid 1)
GRASS_A, GRASS_B, GRASS_C, FLOWERS, PEBBLES, CLOVER, FLOWERS_2, PEBBLES_2 = 1, 2, 3, 4, 5, 6, 7, 8
WALL_TOP, WALL_BOTTOM, WALL_LEFT, WALL_RIGHT = 9, 10, 11, 12
CORNER_TL, CORNER_TR, CORNER_BL, CORNER_BR = 13, 14, 15, 16
TILE_COUNT = 16


def _grass(svg, seed, extra=None):
    rng = random.Random(seed)
    svg.add(rect(0, 0, TILE, TILE, 0, 'fill="%s"' % GRASS))
    # soft blotches and blades that stay away from the edges, so any two tiles meet cleanly
    for _ in range(3):
        x, y = rng.uniform(14, 50), rng.uniform(14, 50)
        svg.add(ellipse(x, y, rng.uniform(6, 11), rng.uniform(4, 7), 'fill="%s" fill-opacity="0.35"' % lighten(GRASS, 0.25)))
    for _ in range(5):
        x, y = rng.uniform(8, 56), rng.uniform(10, 58)
        svg.add(path("M%s %s l-3 -7 M%s %s l1 -8 M%s %s l4 -6" % (f(x), f(y), f(x + 2), f(y), f(x + 4), f(y)), 'fill="none" stroke="%s" stroke-width="2" stroke-linecap="round" stroke-opacity="0.7"' % darken(GRASS, 0.3)))
    if extra == "flowers":
        for _ in range(3):
            x, y = rng.uniform(14, 50), rng.uniform(14, 50)
            colour = rng.choice(("#ffffff", "#ffd23f", "#ff8fb1"))
            for k in range(5):
                svg.add(circle(x + 4 * [1, 0.31, -0.81, -0.81, 0.31][k], y + 4 * [0, 0.95, 0.59, -0.59, -0.95][k], 2.6, 'fill="%s" stroke="%s" stroke-width="1"' % (colour, OUTLINE)))
            svg.add(circle(x, y, 2, 'fill="#ff9a2e"'))
    elif extra == "pebbles":
        for _ in range(4):
            x, y = rng.uniform(12, 52), rng.uniform(12, 52)
            r = rng.uniform(3, 6)
            svg.add(ellipse(x, y, r * 1.3, r, 'fill="%s" stroke="%s" stroke-width="1.8"' % (lighten(STONE, 0.2), OUTLINE)))
            svg.add(ellipse(x - r * 0.4, y - r * 0.4, r * 0.5, r * 0.3, 'fill="#ffffff" fill-opacity="0.5"'))
    elif extra == "clover":
        for _ in range(2):
            x, y = rng.uniform(16, 48), rng.uniform(16, 48)
            for dx, dy in ((-3, -3), (3, -3), (0, 3)):
                svg.add(circle(x + dx, y + dy, 4, 'fill="%s" stroke="%s" stroke-width="1.2"' % (darken(GRASS, 0.15), darken(GRASS, 0.45))))


def _wall(svg, side):
    """Stone rampart around the arena: front face on the top edge, top faces elsewhere."""
    _grass(svg, 99)
    top = lighten(STONE, 0.15)
    front = darken(STONE, 0.15)
    line = 'stroke="%s" stroke-width="3"' % OUTLINE
    if side == "top":
        svg.add(rect(-4, -4, TILE + 8, 30, 0, 'fill="%s" %s' % (top, line)))
        svg.add(rect(-4, 26, TILE + 8, 26, 0, 'fill="%s" %s' % (front, line)))
        svg.add(path("M0 39 L64 39 M20 26 L20 39 M52 26 L52 39 M36 39 L36 52 M4 39 L4 52", 'stroke="%s" stroke-width="2" stroke-opacity="0.5"' % OUTLINE))
        svg.add(rect(-4, 52, TILE + 8, 8, 0, 'fill="#000000" fill-opacity="0.2"'))
    elif side == "bottom":
        svg.add(rect(-4, 24, TILE + 8, 44, 0, 'fill="%s" %s' % (top, line)))
        svg.add(rect(-4, 16, TILE + 8, 8, 0, 'fill="#000000" fill-opacity="0.12"'))
    elif side in ("left", "right"):
        x = -4 if side == "left" else 24
        svg.add(rect(x, -4, 44, TILE + 8, 0, 'fill="%s" %s' % (top, line)))
        shade_x = 40 if side == "left" else 16
        svg.add(rect(shade_x, -4, 8, TILE + 8, 0, 'fill="#000000" fill-opacity="0.15"'))
    for k in range(2):  # a few stone seams on the top face
        if side in ("left", "right"):
            x0 = 6 if side == "left" else 30
            svg.add(path("M%s %s l26 0" % (f(x0), f(18 + k * 30)), 'stroke="%s" stroke-width="2" stroke-opacity="0.35"' % OUTLINE))
        elif side == "bottom":
            svg.add(path("M%s 30 l0 36" % f(14 + k * 32), 'stroke="%s" stroke-width="2" stroke-opacity="0.35"' % OUTLINE))
        else:
            svg.add(path("M%s -2 l0 26" % f(12 + k * 32), 'stroke="%s" stroke-width="2" stroke-opacity="0.35"' % OUTLINE))


def _corner(svg, corner):
    _grass(svg, 98)
    top = lighten(STONE, 0.15)
    front = darken(STONE, 0.15)
    line = 'stroke="%s" stroke-width="3"' % OUTLINE
    if corner in ("tl", "tr"):
        svg.add(rect(-4, -4, TILE + 8, 30, 0, 'fill="%s" %s' % (top, line)))
        svg.add(rect(-4, 26, TILE + 8, 26, 0, 'fill="%s" %s' % (front, line)))
        x = -4 if corner == "tl" else 24
        svg.add(rect(x, -4, 44, TILE + 8, 0, 'fill="%s" %s' % (top, line)))
    else:
        svg.add(rect(-4, 24, TILE + 8, 44, 0, 'fill="%s" %s' % (top, line)))
        x = -4 if corner == "bl" else 24
        svg.add(rect(x, -4, 44, TILE + 8, 0, 'fill="%s" %s' % (top, line)))
    # a tower cap on the corner
    cx = 18 if corner in ("tl", "bl") else 46
    cy = 18 if corner in ("tl", "tr") else 44
    svg.add(circle(cx, cy, 16, 'fill="%s" %s' % (lighten(STONE, 0.3), line)))
    svg.add(circle(cx - 4, cy - 5, 5, 'fill="#ffffff" fill-opacity="0.45"'))


def tile_svg(index):
    svg = Svg(TILE, TILE)
    if index == GRASS_A:
        _grass(svg, 1)
    elif index == GRASS_B:
        _grass(svg, 2)
    elif index == GRASS_C:
        _grass(svg, 3)
    elif index == FLOWERS:
        _grass(svg, 4, "flowers")
    elif index == PEBBLES:
        _grass(svg, 5, "pebbles")
    elif index == CLOVER:
        _grass(svg, 6, "clover")
    elif index == FLOWERS_2:
        _grass(svg, 17, "flowers")
    elif index == PEBBLES_2:
        _grass(svg, 18, "pebbles")
    elif index == WALL_TOP:
        _wall(svg, "top")
    elif index == WALL_BOTTOM:
        _wall(svg, "bottom")
    elif index == WALL_LEFT:
        _wall(svg, "left")
    elif index == WALL_RIGHT:
        _wall(svg, "right")
    else:
        _corner(svg, {CORNER_TL: "tl", CORNER_TR: "tr", CORNER_BL: "bl", CORNER_BR: "br"}[index])
    return str(svg)


def tiles():
    return {index: (tile_svg(index), TILE, TILE) for index in range(1, TILE_COUNT + 1)}


def map_rows():
    """Tile ids of the map, row 0 at the top."""
    rng = random.Random(7)
    rows = []
    for y in range(MAP_H):
        row = []
        for x in range(MAP_W):
            left, right, top, bottom = x == 0, x == MAP_W - 1, y == 0, y == MAP_H - 1
            if top and left:
                row.append(CORNER_TL)
            elif top and right:
                row.append(CORNER_TR)
            elif bottom and left:
                row.append(CORNER_BL)
            elif bottom and right:
                row.append(CORNER_BR)
            elif top:
                row.append(WALL_TOP)
            elif bottom:
                row.append(WALL_BOTTOM)
            elif left:
                row.append(WALL_LEFT)
            elif right:
                row.append(WALL_RIGHT)
            else:
                roll = rng.random()
                if roll < 0.05:
                    row.append(rng.choice((FLOWERS, FLOWERS_2)))
                elif roll < 0.085:
                    row.append(rng.choice((PEBBLES, PEBBLES_2)))
                elif roll < 0.12:
                    row.append(CLOVER)
                else:
                    row.append(rng.choice((GRASS_A, GRASS_A, GRASS_B, GRASS_C)))
        rows.append(row)
    return rows


def tmx_text(image_name, image_w, image_h):
    rows = map_rows()
    csv = ",\n".join(",".join(str(v) for v in row) for row in rows)
    return (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        '<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" renderorder="right-down" '
        'width="%d" height="%d" tilewidth="%d" tileheight="%d" infinite="0" nextlayerid="2" nextobjectid="1">\n'
        ' <tileset firstgid="1" name="arena" tilewidth="%d" tileheight="%d" tilecount="%d" columns="%d">\n'
        '  <image source="%s" width="%d" height="%d"/>\n'
        " </tileset>\n"
        ' <layer id="1" name="floor" width="%d" height="%d">\n'
        '  <data encoding="csv">\n%s\n</data>\n'
        " </layer>\n"
        "</map>\n"
        % (MAP_W, MAP_H, TILE, TILE, TILE, TILE, TILE_COUNT, COLUMNS, image_name, image_w, image_h, MAP_W, MAP_H, csv)
    )


# particle textures: white or light so the emitters' colours tint them


def puff_svg(size=64):
    svg = Svg(size, size)
    c = size / 2.0
    svg.add(circle(c, c, c - 2, 'fill="%s"' % svg.radial([(0, "#ffffff", 1), (0.5, "#ffffff", 0.75), (1, "#ffffff", 0)])))
    return str(svg)


def splat_svg(size=64):
    svg = Svg(size, size)
    c = size / 2.0
    pts = []
    for k in range(16):
        r = (c - 4) * (1.0 if k % 2 == 0 else 0.62)
        a = math.radians(k * 22.5)
        pts.append((c + r * math.cos(a), c + r * math.sin(a)))
    svg.add(polygon(pts, 'fill="#ffffff" fill-opacity="0.95" stroke="#d8d8d8" stroke-width="2" stroke-linejoin="round"'))
    svg.add(circle(c - 6, c - 7, 7, 'fill="#ffffff"'))
    return str(svg)


def spark_svg(size=48):
    svg = Svg(size, size)
    c = size / 2.0
    svg.add(circle(c, c, c - 2, 'fill="%s"' % svg.radial([(0, "#ffffff", 0.9), (1, "#ffffff", 0)])))
    svg.add(polygon(star_points(c, c, c - 2, c * 0.18, 4, -90), 'fill="#ffffff"'))
    return str(svg)


def star_svg(size=48):
    svg = Svg(size, size)
    c = size / 2.0
    svg.add(polygon(star_points(c, c, c - 3, c * 0.45), 'fill="#ffffff" stroke="#e8e8e8" stroke-width="2" stroke-linejoin="round"'))
    return str(svg)


def ring_svg(size=128):
    svg = Svg(size, size)
    c = size / 2.0
    svg.add(circle(c, c, c - 2, 'fill="%s"' % svg.radial([(0, "#ffffff", 0), (0.72, "#ffffff", 0), (0.86, "#ffffff", 1), (0.93, "#ffffff", 0.6), (1, "#ffffff", 0)])))
    return str(svg)


def chip_svg(size=40):
    svg = Svg(size, size)
    pts = [(8, 14), (20, 5), (33, 11), (35, 26), (22, 35), (9, 29)]
    svg.add(polygon(pts, 'fill="#d9d0c4" stroke="%s" stroke-width="3" stroke-linejoin="round"' % OUTLINE))
    svg.add(polygon([(12, 15), (20, 9), (26, 13), (16, 19)], 'fill="#ffffff" fill-opacity="0.6"'))
    return str(svg)


def effect_textures():
    return {
        "zerb_dead.png": (splat_svg(), 64, 64),
        "puff.png": (puff_svg(), 64, 64),
        "spark.png": (spark_svg(), 48, 48),
        "star.png": (star_svg(), 48, 48),
        "ring.png": (ring_svg(), 128, 128),
        "chip.png": (chip_svg(), 40, 40),
    }
