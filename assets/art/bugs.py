"""The "G": round, glossy cartoon bugs seen from above, in 9 headings with a 4-step walk.

Every picture comes twice: the outline picture (dark lines, legs, eyes and neutral shading over a
transparent body) and the colour overlay (the flat light body shape), which the game tints with each
kind's colour and draws behind the outline picture. Heading 1 walks up the screen, 5 right, 9 down.
"""

import math

from zerbgen.svg import OUTLINE, Svg, circle, ellipse, f, group

SIZE = 110
SQUASH = 1.22  # how much wider a squashed bug lies
C = SIZE / 2.0
BODY_W = 3.6  # outline width of the body parts


def _heading(direction):
    """Screen angle (degrees, counter-clockwise from +x) of a heading 1..9."""
    return 90.0 - (direction - 1) * 22.5


def _local_light(theta):
    """Where the top-left light sits in the bug's own coordinates (it turns, the light does not)."""
    lx, ly = -26.0, -26.0  # screen offset from the centre, SVG y down
    a = math.radians(theta)  # local = rotate(+theta) of the screen vector (inverse of the SVG rotate(-theta))
    return lx * math.cos(a) - ly * math.sin(a), lx * math.sin(a) + ly * math.cos(a)


def _body_parts(squash=1.0):
    """(abdomen, thorax, head) as shapes in local coordinates; squash > 1 flattens the bug (shorter, wider)."""
    long_scale, wide_scale = 1.0 / (squash ** 0.5), squash
    return [
        ("ellipse", (-10 * long_scale, 0, 31 * long_scale, 23 * wide_scale)),
        ("ellipse", (14 * long_scale, 0, 13 * long_scale, 19 * wide_scale)),
        ("circle", (29 * long_scale, 0, 11 * (1 + (squash - 1) * 0.5))),
    ]


def _shape(kind, args, attrs):
    if kind == "ellipse":
        return ellipse(args[0], args[1], args[2], args[3], attrs)
    return circle(args[0], args[1], args[2], attrs)


LEGS = [  # attach point, rest tip, tripod group
    ((16, 12), (26, 30), 0),
    ((4, 16), (2, 36), 1),
    ((-10, 16), (-26, 34), 0),
    ((16, -12), (26, -30), 1),
    ((4, -16), (2, -36), 0),
    ((-10, -16), (-26, -34), 1),
]


def _legs(frame, dead=False):
    swing = {1: 7.0, 2: 0.0, 3: -7.0, 4: 0.0}[frame]
    parts = []
    for (ax, ay), (tx, ty), tripod in LEGS:
        s = swing if tripod == 0 else -swing
        if dead:
            tx, ty, s = tx * 1.1, ty * 1.15, 0.0
        knee = ((ax + tx) / 2 + s * 0.5 + (4 if ty > 0 else 4), (ay + ty) / 2 + (3 if ty > 0 else -3))
        tip = (tx + s, ty)
        d = "M%s %s Q%s %s %s %s" % (f(ax), f(ay), f(knee[0]), f(knee[1]), f(tip[0]), f(tip[1]))
        parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="5.5" stroke-linecap="round"/>' % (d, OUTLINE))
        parts.append(circle(tip[0], tip[1], 2.6, 'fill="%s"' % OUTLINE))
    return parts


def _antennae(frame, dead=False):
    wob = {1: 2.0, 2: 0.0, 3: -2.0, 4: 0.0}[frame] if not dead else 0.0
    parts = []
    for side in (1, -1):
        if dead:
            d = "M36 %s Q44 %s 40 %s" % (f(4 * side), f(16 * side), f(26 * side))
        else:
            d = "M37 %s Q50 %s 47 %s" % (f(4 * side), f((8 + wob) * side), f((21 + wob) * side))
        parts.append('<path d="%s" fill="none" stroke="%s" stroke-width="3.4" stroke-linecap="round"/>' % (d, OUTLINE))
    return parts


def _eyes(dead=False, x=33.0):
    parts = []
    for side in (1, -1):
        y = 6.5 * side
        if dead:
            parts.append(
                '<path d="M%s %s l6 6 M%s %s l-6 6" stroke="%s" stroke-width="2.8" stroke-linecap="round"/>'
                % (f(x - 3), f(y - 3), f(x + 3), f(y - 3), OUTLINE)
            )
        else:
            parts.append(circle(x, y, 5.2, 'fill="#ffffff" stroke="%s" stroke-width="2"' % OUTLINE))
            parts.append(circle(x + 2.0, y, 2.6, 'fill="%s"' % OUTLINE))
            parts.append(circle(x + 1.2, y - 1.2, 0.9, 'fill="#ffffff"'))
    return parts


def outline_svg(direction, frame, dead=False):
    svg = Svg(SIZE, SIZE)
    theta = _heading(direction)
    lx, ly = _local_light(theta)
    squash = SQUASH if dead else 1.0
    # neutral shading in the bug's space, lit from the screen's top-left
    gid = svg.uid("s")
    svg.defs.append(
        '<radialGradient id="%s" gradientUnits="userSpaceOnUse" cx="%s" cy="%s" r="62" fx="%s" fy="%s">'
        '<stop offset="0" stop-color="#ffffff" stop-opacity="0.55"/>'
        '<stop offset="0.38" stop-color="#ffffff" stop-opacity="0.0"/>'
        '<stop offset="0.62" stop-color="#000000" stop-opacity="0.0"/>'
        '<stop offset="1" stop-color="#000000" stop-opacity="0.45"/></radialGradient>' % (gid, f(lx), f(ly), f(lx), f(ly))
    )
    # legs and antennae pass under the body: the mask cuts them where the body lies
    mid = svg.uid("m")
    holes = "".join(_shape(k, a, 'fill="#000000"') for k, a in _body_parts(squash))
    svg.defs.append(
        '<mask id="%s" maskUnits="userSpaceOnUse" x="-60" y="-60" width="120" height="120">'
        '<rect x="-60" y="-60" width="120" height="120" fill="#ffffff"/>%s</mask>' % (mid, holes)
    )
    parts = [group(_legs(frame, dead) + _antennae(frame, dead), attrs='mask="url(#%s)"' % mid)]
    shade_attrs = 'fill="url(#%s)"' % gid
    outline_attrs = 'fill="none" stroke="%s" stroke-width="%s"' % (OUTLINE, f(BODY_W))
    for kind, args in _body_parts(squash):
        parts.append(_shape(kind, args, shade_attrs))
    # wing cases: the centre seam and a soft sheen on each wing
    parts.append('<path d="M6 0 L-40 0" stroke="%s" stroke-width="2.4" stroke-linecap="round"/>' % OUTLINE)
    parts.append('<path d="M2 -5 Q-14 -16 -30 -10" fill="none" stroke="#ffffff" stroke-opacity="0.45" stroke-width="3" stroke-linecap="round"/>')
    parts.append('<path d="M2 5 Q-14 16 -30 10" fill="none" stroke="#000000" stroke-opacity="0.18" stroke-width="3" stroke-linecap="round"/>')
    # thorax band
    parts.append('<path d="M18 -14 Q10 0 18 14" fill="none" stroke="%s" stroke-width="2.2" stroke-opacity="0.8"/>' % OUTLINE)
    for kind, args in _body_parts(squash):
        parts.append(_shape(kind, args, outline_attrs))
    parts += _eyes(dead, 33.0 / squash ** 0.5)
    if dead:
        parts.append('<path d="M-22 -8 l6 5 l-4 6 M-4 10 l5 -4 l3 6" fill="none" stroke="%s" stroke-width="2.4" stroke-linecap="round"/>' % OUTLINE)
    svg.add(group(parts, transform="translate(%s %s) rotate(%s)" % (f(C), f(C), f(-theta))))
    return str(svg)


def overlay_svg(direction, frame, dead=False):
    svg = Svg(SIZE, SIZE)
    theta = _heading(direction)
    squash = SQUASH if dead else 1.0
    body = "#f4f4f4"
    parts = []
    if dead:
        # a flat splat under the squashed body, tinted with the same kind colour
        parts.append(ellipse(-6, 0, 44, 36, 'fill="#dcdcdc" fill-opacity="0.6"'))
        for x, y, r in ((-46, 20, 6), (30, -30, 5), (-30, -38, 4.5), (38, 26, 4), (-52, -8, 3.5)):
            parts.append(circle(x, y, r, 'fill="#dcdcdc" fill-opacity="0.8"'))
    for kind, args in _body_parts(squash):
        parts.append(_shape(kind, args, 'fill="%s" stroke="%s" stroke-width="%s"' % (body, body, f(BODY_W * 0.5))))
    svg.add(group(parts, transform="translate(%s %s) rotate(%s)" % (f(C), f(C), f(-theta))))
    return str(svg)


def frames():
    jobs = {}
    for d in range(1, 10):
        for n in range(1, 5):
            jobs["zerb_mo%d_%04d.png" % (d, n)] = (outline_svg(d, n), SIZE, SIZE)
            jobs["zerb_co%d_%04d.png" % (d, n)] = (overlay_svg(d, n), SIZE, SIZE)
        jobs["zerb_mo%d_d_0001.png" % d] = (outline_svg(d, 2, dead=True), SIZE, SIZE)
        jobs["zerb_mo%d_d_0002.png" % d] = (overlay_svg(d, 2, dead=True), SIZE, SIZE)
    return jobs
