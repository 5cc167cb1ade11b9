"""Pictures of the menus (common sheet): panels, buttons, rank letters, marks, list rows and shop borders."""

from zerbgen.svg import (
    OUTLINE,
    Svg,
    circle,
    darken,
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

from .battle import LATIN, caption, coin_svg, pill_button_svg

JP = "IPAGothic"

RANK_COLOURS = {
    "g": "#8c93a3",
    "f": "#5cc465",
    "e": "#2fb8a8",
    "d": "#2f86de",
    "c": "#8b5cf6",
    "b": "#e5483d",
    "a": "#ff9a2e",
    "s": "#ffc21f",
}


def panel_svg(w, h, tone="#3b4664", title_band=True):
    svg = Svg(w, h)
    svg.add(rect(8, 14, w - 12, h - 16, 30, 'fill="#000000" fill-opacity="0.3"'))
    body = svg.linear([(0, lighten("#fff7e6", 0.2), 1), (1, "#f3e2c2", 1)])
    svg.add(rect(4, 4, w - 12, h - 14, 28, style(body, width=5)))
    svg.add(rect(16, 16, w - 36, h - 38, 20, 'fill="none" stroke="%s" stroke-width="3" stroke-opacity="0.35"' % darken("#f3e2c2", 0.4)))
    if title_band:
        band = svg.linear([(0, lighten(tone, 0.25), 1), (1, tone, 1)])
        svg.add(path("M4 32 Q4 4 32 4 L%s 4 Q%s 4 %s 32 L%s 70 L4 70 Z" % (f(w - 40), f(w - 8), f(w - 8), f(w - 8)), style(band, width=5)))
        svg.add(rect(24, 12, w - 60, 16, 8, 'fill="#ffffff" fill-opacity="0.25"'))
    return str(svg)


def dark_panel_svg(w, h, tone="#2a3350", alpha=0.82):
    svg = Svg(w, h)
    fill = svg.linear([(0, lighten(tone, 0.12), alpha), (1, darken(tone, 0.2), alpha)])
    svg.add(rect(3, 3, w - 6, h - 6, 24, 'fill="%s" stroke="%s" stroke-width="4"' % (fill, OUTLINE)))
    svg.add(rect(9, 9, w - 18, h - 18, 18, 'fill="none" stroke="#ffffff" stroke-opacity="0.18" stroke-width="2.5"'))
    return str(svg)


def rank_svg(letter, size=72):
    svg = Svg(size, size)
    tone = RANK_COLOURS[letter]
    c = size / 2.0
    shield = "M%s 6 L%s 14 L%s 40 Q%s 62 %s 68 Q%s 62 %s 40 L%s 14 Z" % (
        f(c), f(size - 8), f(size - 8), f(size - 12), f(c), f(12), f(8), f(8))
    svg.add(path(shield, style(svg.shade(tone, light=0.5, dark=0.35), width=4)))
    svg.add(path("M%s 12 L%s 18 L%s 30 L14 30 L14 18 Z" % (f(c), f(size - 14), f(size - 14)), 'fill="#ffffff" fill-opacity="0.28"'))
    if letter == "s":
        for x, y in ((14, 12), (size - 12, 14)):
            svg.add(polygon(star_points(x, y, 8, 3.2), 'fill="#fff7b0" stroke="%s" stroke-width="2"' % OUTLINE))
    caption(svg, c, 50, letter.upper(), 36, width=4)
    return str(svg)


def round_icon_button_svg(icon, tone, size=88):
    svg = Svg(size, size)
    c = size / 2.0
    svg.add(circle(c + 2, c + 5, c - 5, 'fill="#000000" fill-opacity="0.3"'))
    svg.add(circle(c, c, c - 5, style(svg.shade(tone, light=0.45, dark=0.35), width=4)))
    svg.add(circle(c, c, c - 13, 'fill="none" stroke="#ffffff" stroke-width="3" stroke-opacity="0.4"'))
    white = style("#ffffff", width=3.5)
    if icon == "shop":  # a shopping bag with a coin
        svg.add(path("M%s %s q0 -14 12 -14 q12 0 12 14" % (f(c - 12), f(c - 6)), 'fill="none" stroke="%s" stroke-width="7" stroke-linecap="round"' % OUTLINE))
        svg.add(path("M%s %s q0 -14 12 -14 q12 0 12 14" % (f(c - 12), f(c - 6)), 'fill="none" stroke="#ffffff" stroke-width="3" stroke-linecap="round"'))
        svg.add(rect(c - 20, c - 8, 40, 30, 6, white))
        svg.add(circle(c, c + 7, 8, style("#ffc93a", width=3)))
    elif icon == "mission":  # a flag
        svg.add(path("M%s %s L%s %s" % (f(c - 14), f(c + 22), f(c - 14), f(c - 22)), 'stroke="%s" stroke-width="8" stroke-linecap="round"' % OUTLINE))
        svg.add(path("M%s %s L%s %s" % (f(c - 14), f(c + 22), f(c - 14), f(c - 22)), 'stroke="#ffffff" stroke-width="4" stroke-linecap="round"'))
        svg.add(path("M%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Z" % (
            f(c - 12), f(c - 22), f(c + 4), f(c - 28), f(c + 20), f(c - 18), f(c + 8), f(c - 12), f(c + 20), f(c - 2), f(c - 12), f(c - 4)), style("#ff6f91", width=3.5)))
    elif icon == "levelup":  # an up arrow with a plus
        svg.add(polygon([(c, c - 24), (c + 20, c - 2), (c + 8, c - 2), (c + 8, c + 22), (c - 8, c + 22), (c - 8, c - 2), (c - 20, c - 2)], white))
    elif icon == "help":
        caption(svg, c, c + 15, "?", 44, width=4)
    elif icon == "plus" or icon == "minus":
        d = "M%s %s L%s %s" % (f(c - 14), f(c), f(c + 14), f(c))
        if icon == "plus":
            d += " M%s %s L%s %s" % (f(c), f(c - 14), f(c), f(c + 14))
        svg.add(path(d, 'fill="none" stroke="%s" stroke-width="15" stroke-linecap="round"' % OUTLINE))
        svg.add(path(d, 'fill="none" stroke="#ffffff" stroke-width="8" stroke-linecap="round"'))
    elif icon == "close":
        for a in (45, -45):
            svg.add(group([rect(c - 18, c - 5, 36, 10, 4, white)], transform="rotate(%d %s %s)" % (a, f(c), f(c))))
    elif icon in ("prev", "next"):
        d = -1 if icon == "prev" else 1
        svg.add(polygon([(c + 14 * d, c), (c - 10 * d, c - 20), (c - 10 * d, c + 20)], white))
    svg.add(highlight(c - size * 0.16, c - size * 0.2, size * 0.14, size * 0.07, 0.45))
    return str(svg)


def mark_new_svg(w=110, h=56):
    svg = Svg(w, h)
    svg.add(polygon(star_points(22, 28, 22, 10, 8), style(svg.shade("#ffd23f"), width=3)))
    svg.add(rect(30, 12, w - 34, 34, 14, style(svg.linear([(0, "#ff7a6b", 1), (1, "#d8323c", 1)]), width=3.5)))
    caption(svg, 30 + (w - 34) / 2, 38, "NEW!", 22, width=3)
    return str(svg)


def mark_clear_svg(w=120, h=48):
    svg = Svg(w, h)
    svg.add(rect(4, 4, w - 8, h - 8, 12, 'fill="#ffffff" fill-opacity="0.0" stroke="#e5483d" stroke-width="4"'))
    svg.add(group([text(w / 2, h / 2 + 9, "CLEAR", 26, 'fill="#e5483d"', family=LATIN)], transform="rotate(-6 %s %s)" % (f(w / 2), f(h / 2))))
    return str(svg)


def row_svg(w, h, tone="#fff4d6", edge="#d8b98a"):
    svg = Svg(w, h)
    svg.add(rect(3, 3, w - 6, h - 6, h / 3, 'fill="%s" stroke="%s" stroke-width="3"' % (tone, edge)))
    svg.add(rect(10, 7, w - 20, h * 0.25, h * 0.12, 'fill="#ffffff" fill-opacity="0.45"'))
    return str(svg)


# each shop item's badge: a round plate in its own colour with a picture of what it does
SHOP_ICON_TONES = ["#ff9a2e", "#ffc21f", "#2f86de", "#ff6f91", "#3fbf5f", "#8b5cf6", "#2fb8a8", "#ff7a1f", "#e5483d", "#5a6ad8"]


def _rock(svg, cx, cy, r):
    svg.add(circle(cx, cy, r, style(svg.shade("#b9aea2", light=0.5, dark=0.35), width=3)))
    svg.add(circle(cx + r * 0.3, cy + r * 0.2, r * 0.22, 'fill="%s" fill-opacity="0.5"' % darken("#b9aea2", 0.3)))
    svg.add(highlight(cx - r * 0.35, cy - r * 0.4, r * 0.3, r * 0.16, 0.6))


def _half(svg, cx, cy):
    caption(svg, cx, cy, "½", 20, width=3)


def shop_icon_svg(item, size=60):
    """The badge of a shop item (1 to 10): a round plate in the item's colour with its picture."""
    svg = Svg(size, size)
    c = size / 2.0
    tone = SHOP_ICON_TONES[item - 1]
    svg.add(circle(c + 1.5, c + 3, c - 4, 'fill="#000000" fill-opacity="0.3"'))
    svg.add(circle(c, c, c - 4, style(svg.shade(tone, light=0.45, dark=0.3), width=3.5)))
    white = style("#ffffff", width=3)
    if item == 1:  # bomb capacity: a bomb and a plus
        svg.add(path("M%s %s q6 -10 12 -8" % (f(c + 2), f(c - 10)), 'fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"' % OUTLINE))
        svg.add(circle(c - 3, c + 3, 13, style(svg.shade("#3d3f55", light=0.5, dark=0.4), width=3)))
        svg.add(polygon(star_points(c + 15, c - 17, 6, 2.5, 6), 'fill="#ffd23f" stroke="#ff7a1f" stroke-width="1.5"'))
        caption(svg, c + 13, c + 19, "+", 18, width=3)
    elif item == 2:  # charge: a rock gathering sparks
        _rock(svg, c, c + 3, 13)
        for x, y, r in ((c - 14, c - 12, 6), (c + 14, c - 13, 7), (c, c - 19, 5)):
            svg.add(polygon(star_points(x, y, r, r * 0.4, 4), 'fill="#fff27a" stroke="%s" stroke-width="1.5"' % OUTLINE))
    elif item == 3:  # rapid fire: a rock with speed lines
        for k, y in enumerate((c - 8, c, c + 8)):
            svg.add(path("M%s %s l%s 0" % (f(c - 19 + k * 2), f(y), f(12 - k * 2)), 'stroke="#ffffff" stroke-width="4" stroke-linecap="round"'))
        _rock(svg, c + 6, c, 12)
    elif item == 4:  # revival: a heart with a plus
        heart = "M%s %s C%s %s %s %s %s %s C%s %s %s %s %s %s Z" % (
            f(c), f(c + 16), f(c - 22), f(c + 2), f(c - 12), f(c - 16), f(c), f(c - 7),
            f(c + 12), f(c - 16), f(c + 22), f(c + 2), f(c), f(c + 16))
        svg.add(path(heart, style(svg.shade("#ff4d6d", light=0.5, dark=0.3), width=3)))
        caption(svg, c, c + 7, "+", 20, width=3)
    elif item == 5:  # half damage: a shield
        shield = "M%s %s L%s %s L%s %s Q%s %s %s %s Q%s %s %s %s L%s %s Z" % (
            f(c), f(c - 18), f(c + 15), f(c - 12), f(c + 15), f(c), f(c + 13), f(c + 13), f(c), f(c + 19),
            f(c - 13), f(c + 13), f(c - 15), f(c), f(c - 15), f(c - 12))
        svg.add(path(shield, white))
        _half(svg, c, c + 7)
    elif item == 6:  # double shot: two rocks, one after the other
        _rock(svg, c - 7, c + 5, 10)
        _rock(svg, c + 8, c - 5, 10)
    elif item == 7:  # half mana cost: a bolt and a half
        bolt = [(c - 2, c - 19), (c - 14, c + 2), (c - 5, c + 2), (c - 9, c + 19), (c + 5, c - 4), (c - 3, c - 4), (c + 3, c - 19)]
        svg.add(polygon(bolt, style("#fff27a", width=3)))
        _half(svg, c + 11, c + 13)
    elif item == 8:  # multi-way shot: three arrows fanning out
        for angle in (-35, 0, 35):
            arrow = [(c - 2.5, c + 16), (c - 2.5, c - 6), (c - 8, c - 6), (c, c - 18), (c + 8, c - 6), (c + 2.5, c - 6), (c + 2.5, c + 16)]
            svg.add(group([polygon(arrow, style("#ffffff", width=2.5))], transform="rotate(%d %s %s)" % (angle, f(c), f(c + 14))))
    elif item == 9:  # limiter release 1: the rock bursting with power
        _rock(svg, c, c + 2, 12)
        for angle in range(0, 360, 45):
            svg.add(group([polygon([(c - 3, c - 15), (c, c - 22), (c + 3, c - 15)], 'fill="#fff27a" stroke="%s" stroke-width="1.5"' % OUTLINE)],
                          transform="rotate(%d %s %s)" % (angle, f(c), f(c + 2))))
    else:  # limiter release 2: double chevrons of speed
        for dx in (-8, 6):
            svg.add(polygon([(c + dx - 8, c - 14), (c + dx + 6, c), (c + dx - 8, c + 14), (c + dx - 2, c)], style("#ffffff", width=3)))
    svg.add(highlight(c - size * 0.18, c - size * 0.22, size * 0.13, size * 0.06, 0.4))
    return str(svg)


def shop_cell_svg(size=204):
    svg = Svg(size, size)
    svg.add(rect(6, 6, size - 12, size - 12, 22, style(svg.linear([(0, "#ffffff", 1), (1, "#fbeccc", 1)]), stroke="#d0a868", width=3)))
    svg.add(rect(14, 12, size - 28, 40, 14, 'fill="#3b4664" fill-opacity="0.9"'))
    return str(svg)


def border_svg(w, h):
    svg = Svg(w, h)
    svg.add(rect(0, 0, w, h, min(w, h) / 2, 'fill="%s" fill-opacity="0.55"' % darken("#d8b98a", 0.3)))
    return str(svg)


def coin_pill_svg(w=250, h=56):
    svg = Svg(w, h)
    svg.add(rect(3, 3, w - 6, h - 6, (h - 6) / 2, 'fill="#1f1830" fill-opacity="0.72" stroke="%s" stroke-width="3"' % OUTLINE))
    return str(svg)


def lv_bar_frame_svg(w=300, h=26):
    svg = Svg(w, h)
    svg.add(rect(2, 2, w - 4, h - 4, (h - 4) / 2, 'fill="#2a1f33" fill-opacity="0.85" stroke="%s" stroke-width="3"' % OUTLINE))
    return str(svg)


def fill_bar_svg(w, h, top, bottom):
    svg = Svg(w, h)
    svg.add(rect(0, 0, w, h, h / 2, 'fill="%s"' % svg.linear([(0, top, 1), (1, bottom, 1)])))
    svg.add(rect(h * 0.4, h * 0.15, w - h * 0.8, h * 0.3, h * 0.15, 'fill="#ffffff" fill-opacity="0.45"'))
    return str(svg)


def logo_svg(w, h, size):
    svg = Svg(w, h)
    fill = svg.linear([(0, "#fff7b0", 1), (0.45, "#ffd23f", 1), (1, "#ff7a1f", 1)])
    cx, cy = w / 2.0, h * 0.72
    svg.add(text(cx + 6, cy + 8, "ZERB", size, 'fill="#1a1020" fill-opacity="0.45" stroke="#1a1020" stroke-opacity="0.45" stroke-width="%s" stroke-linejoin="round" font-style="italic"' % f(size * 0.2), family=LATIN))
    svg.add(text(cx, cy, "ZERB", size, 'fill="%s" stroke="%s" stroke-width="%s" stroke-linejoin="round" font-style="italic"' % (OUTLINE, OUTLINE, f(size * 0.2)), family=LATIN))
    svg.add(text(cx, cy, "ZERB", size, 'fill="%s" font-style="italic"' % fill, family=LATIN))
    svg.add(text(cx, cy, "ZERB", size, 'fill="none" stroke="#ffffff" stroke-opacity="0.5" stroke-width="%s" font-style="italic"' % f(size * 0.03), family=LATIN))
    return str(svg)


def frames():
    jobs = {
        "popup_panel.png": (panel_svg(720, 420, title_band=False), 720, 420),
        "panel_large.png": (panel_svg(900, 530), 900, 530),
        "panel_shop.png": (panel_svg(1120, 530, tone="#c8702e"), 1120, 530),
        "panel_dark.png": (dark_panel_svg(380, 470), 380, 470),
        "panel_records.png": (dark_panel_svg(360, 250), 360, 250),
        "btn_start.png": (pill_button_svg(210, 80, "#2f86de", ""), 210, 80),
        "btn_yellow.png": (pill_button_svg(160, 66, "#ffc21f", ""), 160, 66),
        "btn_ok.png": (pill_button_svg(210, 80, "#3fbf5f", ""), 210, 80),
        "btn_ng.png": (pill_button_svg(210, 80, "#8c93a3", ""), 210, 80),
        "btn_battle.png": (pill_button_svg(330, 96, "#ff7a1f", ""), 330, 96),
        "btn_buy.png": (pill_button_svg(150, 54, "#3fbf5f", ""), 150, 54),
        "btn_skip_result.png": (pill_button_svg(210, 80, "#8c93a3", "SKIP", 30), 210, 80),
        "btn_plus.png": (round_icon_button_svg("plus", "#3fbf5f", 60), 60, 60),
        "btn_minus.png": (round_icon_button_svg("minus", "#e5483d", 60), 60, 60),
        "btn_close.png": (round_icon_button_svg("close", "#e5483d", 72), 72, 72),
        "btn_prev.png": (round_icon_button_svg("prev", "#2f86de", 92), 92, 92),
        "btn_next.png": (round_icon_button_svg("next", "#2f86de", 92), 92, 92),
        "btn_shop.png": (round_icon_button_svg("shop", "#ff9a2e"), 88, 88),
        "btn_mission.png": (round_icon_button_svg("mission", "#8b5cf6"), 88, 88),
        "btn_levelup.png": (round_icon_button_svg("levelup", "#3fbf5f"), 88, 88),
        "btn_help.png": (round_icon_button_svg("help", "#2f86de"), 88, 88),
        "mark_new.png": (mark_new_svg(), 110, 56),
        "mark_clear.png": (mark_clear_svg(), 120, 48),
        "row_mission.png": (row_svg(780, 54), 780, 54),
        "row_rank.png": (row_svg(360, 58, "#2a3350", "#5a6a8a"), 360, 58),
        "shop_cell_bg.png": (shop_cell_svg(), 204, 204),
        "border_shop_1.png": (border_svg(188, 5), 188, 5),
        "border_shop_2.png": (border_svg(5, 400), 5, 400),
        "coin_pill.png": (coin_pill_svg(), 250, 56),
        "lv_bar_frame.png": (lv_bar_frame_svg(), 300, 26),
        "lv_bar_saved.png": (fill_bar_svg(292, 18, "#8fe8ff", "#2f86de"), 292, 18),
        "lv_bar_pending.png": (fill_bar_svg(292, 18, "#d8ff6a", "#5cc465"), 292, 18),
        "lv_bar_next.png": (fill_bar_svg(292, 18, "#fff27a", "#ff9a2e"), 292, 18),
        "logo_small.png": (logo_svg(300, 100, 84), 300, 100),
        "icon_coin_small.png": (coin_svg(44), 44, 44),
    }
    # drawn on a 72 grid, delivered at 56: the level-up layer shows them at scale 1.0 and 1.1 in 62-point rows
    for letter in RANK_COLOURS:
        jobs["status_%s.png" % letter] = (rank_svg(letter), 56, 56)
    for item in range(1, len(SHOP_ICON_TONES) + 1):
        jobs["shop_item_%d.png" % item] = (shop_icon_svg(item), 60, 60)
    return jobs
