"""Pictures of the controls a player holds, for the battle's hints and the first help page: key caps
of the keyboard, the mouse, and a gamepad's sticks and buttons, in the game's cartoon style."""

from zerbgen.svg import OUTLINE, Svg, circle, darken, f, group, highlight, lighten, polygon, rect, style, text

from .battle import LATIN

CAP = 48  # a key cap's side in points
GAP = 6  # between caps
MARGIN = 6  # around a group of caps, so the outline and the shadow fit
CAP_TOP = "#fff4d6"
CAP_SIDE = "#c9b48e"
PAD_TONE = "#3b4664"
LABEL_INK = "#2a1f33"

# the arrows drawn on the arrow keys, as a rotation of the up arrow
ARROW_TURNS = {"up": 0, "right": 90, "down": 180, "left": 270}


def _cap(svg, x, y, w, h, label=None, arrow=None):
    """One key cap with its top-left at (x, y): a raised cream top over a darker side."""
    svg.add(rect(x + 1, y + 5, w - 2, h - 4, 9, 'fill="#000000" fill-opacity="0.3"'))
    svg.add(rect(x, y + 3, w, h - 4, 9, style(CAP_SIDE, width=3.5)))
    top = svg.linear([(0, lighten(CAP_TOP, 0.4), 1), (1, CAP_TOP, 1)])
    svg.add(rect(x + 4, y, w - 8, h - 10, 7, style(top, width=3)))
    cx, cy = x + w / 2, y + (h - 10) / 2
    if label:
        size = 24 if len(label) == 1 else 17
        svg.add(text(cx, cy + size * 0.36, label, size, 'fill="%s"' % LABEL_INK, family=LATIN))
    if arrow:
        head = [(cx, cy - 11), (cx - 10, cy + 1), (cx - 4, cy + 1), (cx - 4, cy + 10), (cx + 4, cy + 10), (cx + 4, cy + 1), (cx + 10, cy + 1)]
        svg.add(group([polygon(head, 'fill="%s"' % LABEL_INK)], transform="rotate(%d %s %s)" % (ARROW_TURNS[arrow], f(cx), f(cy))))


def _cross(svg, x0, keys):
    """Four caps in the usual inverted T, the first one on top; keys are (label, arrow) pairs."""
    (top, *bottom) = keys
    _cap(svg, x0 + CAP + GAP, MARGIN, CAP, CAP, *top)
    for k, key in enumerate(bottom):
        _cap(svg, x0 + k * (CAP + GAP), MARGIN + CAP + GAP, CAP, CAP, *key)


CROSS_W = 3 * CAP + 2 * GAP
CROSS_H = 2 * CAP + GAP


def move_keys_svg():
    svg = Svg(CROSS_W + 2 * MARGIN, CROSS_H + 2 * MARGIN)
    _cross(svg, MARGIN, [("W", None), ("A", None), ("S", None), ("D", None)])
    return str(svg)


MOUSE_W, MOUSE_H = 58, 84


def _mouse(svg, x, y):
    """A mouse seen from above with its top-left at (x, y); both buttons aim, so both are lit."""
    w, h = MOUSE_W - 8, MOUSE_H - 10
    svg.add(rect(x + 3, y + 6, w, h, w / 2, 'fill="#000000" fill-opacity="0.3"'))
    svg.add(rect(x, y, w, h, w / 2, style(svg.shade("#f2f5fa", light=0.5, dark=0.3))))
    buttons = "#ff6f91"
    half = w / 2
    svg.add(rect(x + 5, y + 5, half - 7, h * 0.38, 12, style(buttons, width=3)))
    svg.add(rect(x + half + 2, y + 5, half - 7, h * 0.38, 12, style(buttons, width=3)))
    svg.add(rect(x + half - 3, y + 12, 6, 14, 3, style("#3b4664", width=2)))
    svg.add(highlight(x + 14, y + h * 0.6, 6, 10, 0.5, rotate=0))


def attack_keys_svg():
    """The arrow keys and, beside them, the mouse: either aims and launches a rock."""
    w = CROSS_W + GAP * 3 + MOUSE_W + 2 * MARGIN
    svg = Svg(w, CROSS_H + 2 * MARGIN)
    _cross(svg, MARGIN, [(None, "up"), (None, "left"), (None, "down"), (None, "right")])
    _mouse(svg, MARGIN + CROSS_W + GAP * 3, MARGIN + (CROSS_H - MOUSE_H) / 2 + 6)
    return str(svg)


def pause_key_svg():
    w, h = 76, CAP
    svg = Svg(w + 2 * MARGIN, h + 2 * MARGIN)
    _cap(svg, MARGIN, MARGIN, w, h, "Esc")
    return str(svg)


PAD_STICK = 84


def pad_stick_svg(letter):
    """A gamepad's thumbstick from above, its letter (L or R) on the cap."""
    svg = Svg(PAD_STICK, PAD_STICK)
    c = PAD_STICK / 2.0
    svg.add(circle(c + 2, c + 4, c - 5, 'fill="#000000" fill-opacity="0.3"'))
    svg.add(circle(c, c, c - 5, style(svg.shade(darken(PAD_TONE, 0.2), light=0.3, dark=0.3))))
    svg.add(circle(c, c, c - 16, style(svg.shade(PAD_TONE, light=0.45, dark=0.3), width=3.5)))
    svg.add(circle(c, c, c - 24, 'fill="none" stroke="%s" stroke-width="3" stroke-opacity="0.6"' % lighten(PAD_TONE, 0.4)))
    svg.add(text(c, c + 9, letter, 25, 'fill="#ffffff"', family=LATIN))
    svg.add(highlight(c - 12, c - 15, 9, 5, 0.45))
    return str(svg)


PAD_BUTTON = 60


def pad_button_svg(letter, tone):
    """A gamepad's face button with its letter."""
    svg = Svg(PAD_BUTTON, PAD_BUTTON)
    c = PAD_BUTTON / 2.0
    svg.add(circle(c + 2, c + 4, c - 5, 'fill="#000000" fill-opacity="0.3"'))
    svg.add(circle(c, c, c - 5, style(svg.shade(tone, light=0.45, dark=0.35))))
    svg.add(text(c, c + 9, letter, 26, 'fill="#ffffff" stroke="%s" stroke-width="1.5"' % OUTLINE, family=LATIN))
    svg.add(highlight(c - 9, c - 12, 8, 4, 0.45))
    return str(svg)


def frames():
    cross = (CROSS_W + 2 * MARGIN, CROSS_H + 2 * MARGIN)
    return {
        "hint_keys_move.png": (move_keys_svg(), *cross),
        "hint_keys_attack.png": (attack_keys_svg(), CROSS_W + GAP * 3 + MOUSE_W + 2 * MARGIN, cross[1]),
        "hint_keys_pause.png": (pause_key_svg(), 76 + 2 * MARGIN, CAP + 2 * MARGIN),
        "hint_pad_move.png": (pad_stick_svg("L"), PAD_STICK, PAD_STICK),
        "hint_pad_attack.png": (pad_stick_svg("R"), PAD_STICK, PAD_STICK),
        "hint_pad_pause.png": (pad_button_svg("B", "#e5483d"), PAD_BUTTON, PAD_BUTTON),
    }
