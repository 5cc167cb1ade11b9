"""Pictures of the battle sheet: items, wall blocks, the two sticks, the header and the level-up banner."""

from zerbgen.svg import (
    OUTLINE,
    Svg,
    circle,
    darken,
    ellipse,
    f,
    group,
    highlight,
    lighten,
    path,
    polygon,
    rect,
    star_points,
    style,
    text,
)

LATIN = "DejaVu Sans"


def caption(svg, x, y, content, size, fill="#ffffff", outline=OUTLINE, width=None, family=LATIN):
    """Outlined cartoon lettering (the outline is a wide stroke under the fill)."""
    width = width if width is not None else max(3.0, size * 0.16)
    attrs_out = 'fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round"' % (outline, outline, f(width * 2))
    svg.add(text(x, y, content, size, attrs_out, family=family))
    svg.add(text(x, y, content, size, 'fill="%s"' % fill, family=family))


def coin_svg(size=90, big=False):
    svg = Svg(size, size)
    c = size / 2.0
    if big:
        # a small pile: two coins behind, one in front
        for dx, dy in ((-16, 10), (16, 10)):
            svg.add(_coin_face(svg, c + dx, c + dy, size * 0.3))
        svg.add(_coin_face(svg, c, c - 6, size * 0.36))
        svg.add(polygon(star_points(c + 30, c - 30, 9, 3.5, 4), 'fill="#ffffff"'))
    else:
        svg.add(_coin_face(svg, c, c, size * 0.42))
        svg.add(polygon(star_points(c + 26, c - 26, 8, 3, 4), 'fill="#ffffff"'))
    return str(svg)


def _coin_face(svg, cx, cy, r):
    gold = svg.shade("#ffc93a", light=0.55, dark=0.35)
    rim = darken("#ffc93a", 0.35)
    parts = [
        ellipse(cx + 3, cy + 4, r, r, 'fill="%s"' % rim),
        circle(cx, cy, r, 'fill="%s" stroke="%s" stroke-width="4"' % (gold, OUTLINE)),
        circle(cx, cy, r * 0.72, 'fill="none" stroke="%s" stroke-width="3"' % darken("#ffc93a", 0.25)),
        polygon(star_points(cx, cy, r * 0.48, r * 0.2), 'fill="%s" stroke="%s" stroke-width="2"' % (lighten("#ffc93a", 0.35), darken("#ffc93a", 0.3))),
        highlight(cx - r * 0.4, cy - r * 0.45, r * 0.3, r * 0.16, 0.7),
    ]
    return "".join(parts)


def bubble_svg(color, size=100):
    """Glass bubble that carries a refill icon floating above it."""
    svg = Svg(size, size)
    c = size / 2.0
    r = size * 0.44
    glass = svg.radial([(0, lighten(color, 0.75), 0.55), (0.7, color, 0.55), (1, darken(color, 0.25), 0.85)], 0.42, 0.38, 0.62)
    svg.add(ellipse(c, size - 8, r * 0.7, 6, 'fill="#000000" fill-opacity="0.2"'))
    svg.add(circle(c, c, r, 'fill="%s" stroke="%s" stroke-width="4"' % (glass, OUTLINE)))
    svg.add(path("M%s %s A%s %s 0 0 1 %s %s" % (f(c - r * 0.7), f(c - r * 0.1), f(r * 0.7), f(r * 0.7), f(c - r * 0.05), f(c - r * 0.72)), 'fill="none" stroke="#ffffff" stroke-width="5" stroke-linecap="round" stroke-opacity="0.8"'))
    svg.add(circle(c + r * 0.5, c + r * 0.45, 4, 'fill="#ffffff" fill-opacity="0.7"'))
    return str(svg)


def heart_svg(w=64, h=58):
    svg = Svg(w, h)
    red = svg.shade("#ff4f6d", light=0.5, dark=0.3)
    d = "M32 52 C10 38 4 26 6 17 C8 6 22 2 32 14 C42 2 56 6 58 17 C60 26 54 38 32 52 Z"
    svg.add(path(d, style(red, width=4)))
    svg.add(highlight(19, 16, 8, 5, 0.75, -35))
    return str(svg)


def bolt_svg(w=50, h=64):
    svg = Svg(w, h)
    fill = svg.shade("#62d8ff", light=0.6, dark=0.3)
    svg.add(polygon([(30, 3), (8, 36), (23, 36), (17, 61), (43, 24), (27, 24), (35, 3)], style(fill, width=4)))
    svg.add(polygon([(29, 8), (16, 30), (22, 30)], 'fill="#ffffff" fill-opacity="0.7"'))
    return str(svg)


def bomb_svg(size=90):
    svg = Svg(size, size)
    s = size / 90.0
    body = svg.shade("#3d3f55", light=0.5, dark=0.4)
    svg.add(ellipse(45 * s, 84 * s, 24 * s, 5 * s, 'fill="#000000" fill-opacity="0.2"'))
    svg.add(path("M%s %s Q%s %s %s %s" % (f(58 * s), f(24 * s), f(66 * s), f(10 * s), f(76 * s), f(12 * s)), 'fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round"' % (OUTLINE, f(7 * s))))
    svg.add(path("M%s %s Q%s %s %s %s" % (f(58 * s), f(24 * s), f(66 * s), f(10 * s), f(76 * s), f(12 * s)), 'fill="none" stroke="#c8a46a" stroke-width="%s" stroke-linecap="round"' % f(3 * s)))
    svg.add(rect(48 * s, 20 * s, 16 * s, 14 * s, 3 * s, style(svg.shade("#8c93a3"), width=3.5 * s) + ' transform="rotate(35 %s %s)"' % (f(56 * s), f(27 * s))))
    svg.add(circle(42 * s, 52 * s, 30 * s, style(body, width=4 * s)))
    svg.add(highlight(32 * s, 40 * s, 10 * s, 6 * s, 0.55))
    svg.add(polygon(star_points(79 * s, 10 * s, 10 * s, 4 * s, 6), 'fill="#ffd23f" stroke="#ff7a1f" stroke-width="%s"' % f(2 * s)))
    svg.add(circle(79 * s, 10 * s, 3 * s, 'fill="#ffffff"'))
    return str(svg)


BLOCK_H = 124
STONE = "#b7a792"


def _block_common(svg, w, x0, x1, rounded_right):
    top = svg.linear([(0, lighten("#8fd06a", 0.2), 1), (1, "#6fb24f", 1)])
    front = svg.linear([(0, STONE, 1), (1, darken(STONE, 0.3), 1)])
    r = 26 if rounded_right else 0
    # front face (bricks)
    fx1 = x1 - (4 if rounded_right else 0)
    svg.add(rect(x0, 48, fx1 - x0 + r, 66, r, style(front)))
    if not rounded_right:
        svg.add(rect(x0 - 6, 48, fx1 - x0 + 12, 66, 0, 'fill="%s"' % "none"))
    # brick joints
    for row, y in enumerate((70, 92)):
        svg.add(path("M%s %s L%s %s" % (f(x0), f(y), f(fx1 + r * 0.6), f(y)), 'stroke="%s" stroke-width="2.5" stroke-opacity="0.55"' % OUTLINE))
        step = 36
        start = x0 + (18 if row % 2 else 0)
        xx = start
        while xx < fx1:
            if xx > x0 + 4:
                svg.add(path("M%s %s L%s %s" % (f(xx), f(y - 22), f(xx), f(y)), 'stroke="%s" stroke-width="2.5" stroke-opacity="0.55"' % OUTLINE))
            xx += step
    # grassy top face
    svg.add(rect(x0, 12, x1 - x0 + r, 44, max(r, 0) if rounded_right else 0, style(top)))
    for gx in range(int(x0) + 10, int(x1), 22):
        svg.add(path("M%d 20 l4 -6 l3 6" % gx, 'fill="none" stroke="%s" stroke-width="2" stroke-opacity="0.5"' % darken("#6fb24f", 0.4)))
    svg.add(path("M%s 18 L%s 18" % (f(x0 + 6), f(x1 - 10)), 'stroke="#ffffff" stroke-opacity="0.45" stroke-width="4" stroke-linecap="round"'))


def block_center_svg(w=132):
    svg = Svg(w, BLOCK_H)
    # drawn wider than the picture so the outline runs only along the top and the bottom
    inner = Svg(w, BLOCK_H)
    _block_common(inner, w, -8, w + 8, False)
    svg.defs += inner.defs
    svg.add(group(inner.body))
    return str(svg)


def block_side_svg(w=64):
    svg = Svg(w, BLOCK_H)
    _block_common(svg, w, -8, w - 30, True)
    return str(svg)


def block_shadow_svg(w=270, h=100):
    svg = Svg(w, h)
    blur = svg.blur(7)
    svg.add(rect(20, 4, w - 28, h - 26, 34, 'fill="#1a1020" fill-opacity="0.38" filter="%s"' % blur))
    return str(svg)


def stick_svg(kind, size=200):
    svg = Svg(size, size)
    c = size / 2.0
    tone = "#2f86de" if kind == "move" else "#e5483d"
    disc = svg.radial([(0, darken(tone, 0.6), 0.35), (0.8, darken(tone, 0.4), 0.5), (1, darken(tone, 0.2), 0.7)])
    svg.add(circle(c, c, c - 6, 'fill="%s" stroke="%s" stroke-width="4"' % (disc, OUTLINE)))
    svg.add(circle(c, c, c - 12, 'fill="none" stroke="%s" stroke-width="5" stroke-opacity="0.85"' % lighten(tone, 0.35)))
    if kind == "move":
        for k in range(4):
            a = k * 90
            svg.add(group([polygon([(c, 22), (c - 17, 44), (c + 17, 44)], style(lighten(tone, 0.6), width=3))], transform="rotate(%d %s %s)" % (a, f(c), f(c))))
        for k in range(4):
            a = 45 + k * 90
            svg.add(group([circle(c, 34, 4, 'fill="%s" fill-opacity="0.8"' % lighten(tone, 0.5))], transform="rotate(%d %s %s)" % (a, f(c), f(c))))
    else:
        ring = lighten(tone, 0.55)
        svg.add(circle(c, c, 58, 'fill="none" stroke="%s" stroke-width="5"' % ring))
        for k in range(4):
            svg.add(group([rect(c - 4, 18, 8, 30, 4, style(ring, width=3))], transform="rotate(%d %s %s)" % (k * 90, f(c), f(c))))
        # little rock emblem at the centre ring edge
        svg.add(circle(c + 50, c - 50, 17, style(svg.shade("#a8957f"), width=3.5)))
        svg.add(circle(c + 46, c - 52, 4, 'fill="%s"' % darken("#a8957f", 0.35)))
    return str(svg)


def knob_svg(size=92):
    svg = Svg(size, size)
    c = size / 2.0
    svg.add(circle(c + 3, c + 5, c - 6, 'fill="#000000" fill-opacity="0.3"'))
    svg.add(circle(c, c, c - 6, style(svg.shade("#f2f5fa", light=0.6, dark=0.35), width=4)))
    svg.add(circle(c, c, c - 20, 'fill="none" stroke="%s" stroke-width="3" stroke-opacity="0.25"' % OUTLINE))
    svg.add(highlight(c - 12, c - 14, 12, 7, 0.8))
    return str(svg)


def round_button_svg(icon, tone, size=96):
    svg = Svg(size, size)
    c = size / 2.0
    svg.add(circle(c + 2, c + 5, c - 5, 'fill="#000000" fill-opacity="0.3"'))
    svg.add(circle(c, c, c - 5, style(svg.shade(tone, light=0.45, dark=0.35), width=4)))
    svg.add(circle(c, c, c - 13, 'fill="none" stroke="#ffffff" stroke-width="3" stroke-opacity="0.4"'))
    if icon == "pause":
        svg.add(rect(c - 15, c - 17, 10, 34, 3, style("#ffffff", width=3)))
        svg.add(rect(c + 5, c - 17, 10, 34, 3, style("#ffffff", width=3)))
    svg.add(highlight(c - 14, c - 18, 12, 6, 0.45))
    return str(svg)


def bomb_button_svg(size=116):
    svg = Svg(size, size)
    c = size / 2.0
    svg.add(circle(c + 2, c + 5, c - 5, 'fill="#000000" fill-opacity="0.3"'))
    svg.add(circle(c, c, c - 5, style(svg.shade("#ff9a2e", light=0.45, dark=0.35), width=4)))
    svg.add(circle(c, c, c - 13, 'fill="none" stroke="#ffffff" stroke-width="3" stroke-opacity="0.45"'))
    bomb = bomb_svg(90)
    # embed the bomb picture scaled into the button
    body = bomb[bomb.index("</defs>") + 7 : bomb.rindex("</svg>")]
    defs = bomb[bomb.index("<defs>") + 6 : bomb.index("</defs>")]
    svg.defs.append(defs.replace('id="g', 'id="bg').replace("url(#g", "url(#bg"))
    svg.add(group([body.replace("url(#g", "url(#bg")], transform="translate(%s %s) scale(0.82)" % (f(c - 38), f(c - 38))))
    svg.add(highlight(c - 22, c - 26, 14, 7, 0.4))
    return str(svg)


def pill_button_svg(w, h, tone, label, size=28, family=LATIN):
    svg = Svg(w, h)
    svg.add(rect(4, 8, w - 8, h - 10, (h - 10) / 2, 'fill="#000000" fill-opacity="0.3"'))
    svg.add(rect(4, 3, w - 8, h - 10, (h - 10) / 2, style(svg.linear([(0, lighten(tone, 0.35), 1), (1, darken(tone, 0.2), 1)]), width=4)))
    svg.add(rect(14, 8, w - 28, (h - 10) * 0.34, (h - 10) * 0.17, 'fill="#ffffff" fill-opacity="0.35"'))
    if label:
        caption(svg, w / 2, h / 2 + size * 0.32, label, size, family=family)
    return str(svg)


def bar_svg(w, h, top, bottom, gloss=True):
    svg = Svg(w, h)
    fill = svg.linear([(0, top, 1), (1, bottom, 1)])
    svg.add(rect(0, 0, w, h, h / 2, 'fill="%s"' % fill))
    if gloss:
        svg.add(rect(h * 0.4, h * 0.14, w - h * 0.8, h * 0.3, h * 0.15, 'fill="#ffffff" fill-opacity="0.5"'))
    return str(svg)


def bar_frame_svg(w, h):
    svg = Svg(w, h)
    svg.add(rect(2, 2, w - 4, h - 4, (h - 4) / 2, 'fill="#1f1830" fill-opacity="0.75" stroke="%s" stroke-width="3"' % OUTLINE))
    svg.add(rect(4, 4, w - 8, h - 8, (h - 8) / 2, 'fill="none" stroke="#ffffff" stroke-opacity="0.35" stroke-width="2"'))
    return str(svg)


def icon_bug_svg(size=48):
    svg = Svg(size, size)
    c = size / 2.0
    for side in (-1, 1):
        for k, dy in enumerate((-8, 0, 8)):
            svg.add(path("M%s %s l%s %s" % (f(c), f(c + dy), f(side * 17), f(dy * 0.6 - 3)), 'stroke="%s" stroke-width="3.5" stroke-linecap="round"' % OUTLINE))
        svg.add(path("M%s %s q%s -8 %s -12" % (f(c + side * 3), f(c - 14), f(side * 4), f(side * 10)), 'fill="none" stroke="%s" stroke-width="2.5" stroke-linecap="round"' % OUTLINE))
    svg.add(ellipse(c, c + 3, 12, 16, style(svg.shade("#5a5f6e"), width=3)))
    svg.add(circle(c, c - 12, 7, style(svg.shade("#5a5f6e"), width=3)))
    svg.add(circle(c - 3, c - 13, 2.5, 'fill="#ffffff"'))
    svg.add(circle(c + 3, c - 13, 2.5, 'fill="#ffffff"'))
    svg.add(highlight(c - 4, c - 3, 4, 6, 0.5, 0))
    return str(svg)


def combo_badge_svg(w=200, h=70):
    svg = Svg(w, h)
    caption(svg, w / 2, 52, "COMBO", 40, fill=svg.linear([(0, "#fff27a", 1), (1, "#ff9a2e", 1)]))
    return str(svg)


def lvup_svg(w=560, h=170):
    svg = Svg(w, h)
    # ribbon behind
    svg.add(path("M30 70 L90 60 L90 130 L30 140 L55 105 Z", style(svg.shade("#2f86de"), width=4)))
    svg.add(path("M%d 70 L%d 60 L%d 130 L%d 140 L%d 105 Z" % (w - 30, w - 90, w - 90, w - 30, w - 55), style(svg.shade("#2f86de"), width=4)))
    svg.add(rect(80, 40, w - 160, 90, 20, style(svg.linear([(0, "#62b3ff", 1), (1, "#2f66c8", 1)]), width=4)))
    for x, y, r in ((70, 28, 13), (w - 74, 24, 11), (w / 2 - 190, 150, 9), (w / 2 + 200, 150, 10)):
        svg.add(polygon(star_points(x, y, r, r * 0.42), 'fill="#ffd23f" stroke="%s" stroke-width="3"' % OUTLINE))
    caption(svg, w / 2, 110, "LEVEL UP!", 66, fill=svg.linear([(0, "#fff7b0", 1), (0.5, "#ffd23f", 1), (1, "#ff8a1f", 1)]), width=7)
    return str(svg)


def skip_button_svg(w=168, h=66):
    svg = Svg(w, h)
    svg.add(rect(4, 8, w - 8, h - 10, 18, 'fill="#000000" fill-opacity="0.3"'))
    svg.add(rect(4, 3, w - 8, h - 10, 18, style(svg.linear([(0, "#7be08a", 1), (1, "#2f9d55", 1)]), width=4)))
    svg.add(rect(14, 8, w - 28, 14, 7, 'fill="#ffffff" fill-opacity="0.3"'))
    caption(svg, w / 2 - 18, 42, "SKIP", 28)
    for k in range(2):
        x = w - 52 + k * 16
        svg.add(polygon([(x, 20), (x + 16, 32), (x, 44)], style("#ffffff", width=3)))
    return str(svg)


def damage_vignette_svg(w=284, h=213):
    """A red glow along the edges, clear in the middle; the battle stretches it over the screen."""
    svg = Svg(w, h)
    glow = svg.radial([(0, "#ff3030", 0), (0.62, "#ff3030", 0), (0.86, "#e52020", 0.5), (1, "#a80010", 0.92)], r=0.71)
    svg.add(rect(0, 0, w, h, 0, 'fill="%s"' % glow))
    return str(svg)


def edge_arrow_svg(size=44):
    """A white arrow pointing right; the battle tints it with the colour of the bug it points to."""
    svg = Svg(size, size)
    tip = [(10, 8), (38, 22), (10, 36), (17, 22)]
    svg.add(polygon([(x + 2, y + 3) for x, y in tip], 'fill="#000000" fill-opacity="0.3"'))
    svg.add(polygon(tip, style("#ffffff", width=3.5)))
    svg.add(polygon([(14, 14), (27, 20), (18, 21)], 'fill="#ffffff" fill-opacity="0.6"'))
    return str(svg)


def frames():
    jobs = {
        "coin.png": (coin_svg(90), 90, 90),
        "coin_big.png": (coin_svg(100, big=True), 100, 100),
        "hp_bg.png": (bubble_svg("#ff7a95"), 100, 100),
        "mp_bg.png": (bubble_svg("#5fb8ff"), 100, 100),
        "life_item_2.png": (heart_svg(), 64, 58),
        "zone_item.png": (bolt_svg(), 50, 64),
        "bomb.png": (bomb_svg(90), 90, 90),
        "block_center.png": (block_center_svg(), 132, BLOCK_H),
        "block_side.png": (block_side_svg(), 64, BLOCK_H),
        "block_1_sdw.png": (block_shadow_svg(), 270, 100),
        "cont_move.png": (stick_svg("move"), 200, 200),
        "cont_attack.png": (stick_svg("attack"), 200, 200),
        "cont_btn.png": (knob_svg(), 92, 92),
        "button_poze.png": (round_button_svg("pause", "#5a6a8a"), 96, 96),
        "btn_bomb.png": (bomb_button_svg(), 116, 116),
        "btn_skip.png": (skip_button_svg(), 168, 66),
        "exp_bar_1.png": (bar_svg(240, 22, "#d8ff6a", "#5cc465"), 240, 22),
        "hud_hp_bar.png": (bar_svg(210, 20, "#ff8fa3", "#e5344f"), 210, 20),
        "hud_mp_bar.png": (bar_svg(210, 20, "#8fe8ff", "#2f86de"), 210, 20),
        "hud_bar_frame.png": (bar_frame_svg(224, 32), 224, 32),
        "hud_exp_frame.png": (bar_frame_svg(254, 30), 254, 30),
        "icon_heart.png": (heart_svg(), 64, 58),
        "icon_bolt.png": (bolt_svg(), 50, 64),
        "icon_bug.png": (icon_bug_svg(), 48, 48),
        "icon_coin.png": (coin_svg(48), 48, 48),
        "combo_badge.png": (combo_badge_svg(), 200, 70),
        "lvup.png": (lvup_svg(), 560, 170),
        "damage_vignette.png": (damage_vignette_svg(), 284, 213),
        "edge_arrow.png": (edge_arrow_svg(), 44, 44),
    }
    return jobs
