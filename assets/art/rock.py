"""The rock: a speckled boulder with a static top-left light over a surface that really turns when it rolls.

"ball.png" is the rest pose and the first (or, reversed, the last) picture of every roll; "ball_T_000N.png"
shows the surface turned by (N - 1) / 5 of a revolution about the axis across roll type T (1 vertical roll,
5 horizontal, 2..4 the diagonals between). Charge glows surround the ball while it is being raised.
"""

import math
import random

from zerbgen.svg import OUTLINE, Svg, circle, ellipse, f, group, highlight, lighten, darken, path, star_points, polygon

SIZE = 200
C = SIZE / 2.0
R = 90.0
BASE = "#a8957f"


def _spots():
    rng = random.Random(20240611)  # fixed: every run draws the same boulder
    spots = []
    golden = math.pi * (3 - math.sqrt(5))
    count = 26
    for i in range(count):  # evenly spread over the sphere (Fibonacci lattice), sizes varied
        y = 1 - 2 * (i + 0.5) / count
        r = math.sqrt(1 - y * y)
        a = golden * i
        size = rng.choice((0.12, 0.16, 0.2, 0.26, 0.3))
        shade = rng.choice((0, 1, 1, 2))
        spots.append(((r * math.cos(a), y, r * math.sin(a)), size, shade))
    return spots


SPOTS = _spots()


def _rotate(p, axis, angle):
    """Rodrigues rotation of point p about the unit axis."""
    x, y, z = p
    ux, uy, uz = axis
    c, s = math.cos(angle), math.sin(angle)
    dot = ux * x + uy * y + uz * z
    cross = (uy * z - uz * y, uz * x - ux * z, ux * y - uy * x)
    return tuple(p[i] * c + cross[i] * s + (ux, uy, uz)[i] * dot * (1 - c) for i in range(3))


def ball_svg(roll_type=None, step=0):
    svg = Svg(SIZE, SIZE)
    body = svg.shade(BASE, light=0.5, dark=0.45, r=0.75)
    clip = svg.clip(circle(C, C, R, ""))
    svg.add(circle(C, C, R, 'fill="%s"' % body))
    parts = []
    if roll_type is None:
        axis, angle = (1.0, 0.0, 0.0), 0.0
    else:
        heading = math.radians((5 - roll_type) * 22.5)  # type 5 rolls along x, type 1 along y
        # axis in the picture plane, at right angles to the roll (SVG y points down, z towards the viewer)
        axis = (-math.sin(heading), -math.cos(heading), 0.0)
        angle = step * 2 * math.pi / 5
    for p, size, shade in SPOTS:
        x, y, z = _rotate(p, axis, angle)
        if z <= 0.02:
            continue
        sx, sy = C + R * x, C + R * y
        rr = R * size
        # foreshortened along the radius: an ellipse whose short axis points at the centre
        tilt = math.degrees(math.atan2(y, x))
        colour = (darken(BASE, 0.28), darken(BASE, 0.4), lighten(BASE, 0.18))[shade]
        parts.append(ellipse(sx, sy, rr * max(0.15, z), rr, 'fill="%s"' % colour, tilt))
        parts.append(
            ellipse(sx - rr * 0.15 * z, sy - rr * 0.15, rr * max(0.1, z) * 0.6, rr * 0.6, 'fill="%s" fill-opacity="0.35"' % darken(BASE, 0.6), tilt)
        )
    svg.add(group(parts, attrs='clip-path="%s"' % clip))
    # the light does not turn with the rock
    svg.add(circle(C, C, R, 'fill="%s"' % svg.radial([(0, "#ffffff", 0.0), (0.7, "#000000", 0.0), (1, "#000000", 0.35)], 0.42, 0.4, 0.62)))
    svg.add(highlight(C - 34, C - 40, 26, 15, 0.55, -35))
    svg.add(highlight(C - 52, C - 18, 6, 4, 0.45, -35))
    svg.add(circle(C, C, R, 'fill="none" stroke="%s" stroke-width="6"' % OUTLINE))
    return str(svg)


def shadow_svg():
    svg = Svg(180, 56)
    blur = svg.blur(5)
    svg.add(ellipse(90, 28, 72, 16, 'fill="#1a1020" fill-opacity="0.45" filter="%s"' % blur))
    return str(svg)


GLOW = 280


def charge_svg(n):
    """Charge glow number n (3..11): a cyan ring that breathes and sparks that circle the ball."""
    svg = Svg(GLOW, GLOW)
    t = (n - 3) / 9.0
    c = GLOW / 2.0
    pulse = 0.5 + 0.5 * math.sin(t * 2 * math.pi)
    ring = svg.radial(
        [(0, "#62f0ff", 0.0), (0.62, "#62f0ff", 0.0), (0.72, "#b8fbff", 0.35 + 0.35 * pulse), (0.86, "#62f0ff", 0.18), (1, "#62f0ff", 0.0)],
        r=0.5,
    )
    svg.add(circle(c, c, c, 'fill="%s"' % ring))
    for k in range(6):
        a = t * 2 * math.pi + k * math.pi / 3
        rr = 112 + 8 * math.sin(a * 2)
        x, y = c + rr * math.cos(a), c + rr * math.sin(a)
        svg.add(polygon(star_points(x, y, 9 + 3 * pulse, 3.5, 4, math.degrees(a)), 'fill="#eaffff" fill-opacity="0.9"'))
    return str(svg)


def max_svg(n):
    """Full-charge glow number n (1..5): a golden flame crown turning around the ball."""
    svg = Svg(GLOW, GLOW)
    c = GLOW / 2.0
    t = (n - 1) / 5.0
    aura = svg.radial([(0, "#ffd23f", 0.0), (0.58, "#ffd23f", 0.0), (0.7, "#fff2a8", 0.8), (0.85, "#ff9a2e", 0.45), (1, "#ff5a1f", 0.0)], r=0.5)
    svg.add(circle(c, c, c, 'fill="%s"' % aura))
    flames = []
    for k in range(10):
        a = t * 2 * math.pi / 10 * 2 + k * 2 * math.pi / 10
        length = 126 + (12 if (k + n) % 2 else 0)
        base1 = (c + 98 * math.cos(a - 0.16), c + 98 * math.sin(a - 0.16))
        base2 = (c + 98 * math.cos(a + 0.16), c + 98 * math.sin(a + 0.16))
        tip = (c + length * math.cos(a + 0.1), c + length * math.sin(a + 0.1))
        flames.append(path("M%s %s Q%s %s %s %s Q%s %s %s %s Z" % (
            f(base1[0]), f(base1[1]), f((base1[0] + tip[0]) / 2 - 4), f((base1[1] + tip[1]) / 2), f(tip[0]), f(tip[1]),
            f((base2[0] + tip[0]) / 2 + 4), f((base2[1] + tip[1]) / 2), f(base2[0]), f(base2[1])),
            'fill="#ffcf3a" fill-opacity="0.85" stroke="#ff7a1f" stroke-width="2.5" stroke-opacity="0.8"'))
    svg.add(group(flames))
    return str(svg)


def frames():
    jobs = {"ball.png": (ball_svg(), SIZE, SIZE), "ball_shadow.png": (shadow_svg(), 180, 56)}
    for t in range(1, 6):
        for n in range(2, 6):
            jobs["ball_%d_%04d.png" % (t, n)] = (ball_svg(t, n - 1), SIZE, SIZE)
    for n in range(3, 12):
        jobs["ball_charge_%04d.png" % n] = (charge_svg(n), GLOW, GLOW)
    for n in range(1, 6):
        jobs["ball_max_%04d.png" % n] = (max_svg(n), GLOW, GLOW)
    return jobs
