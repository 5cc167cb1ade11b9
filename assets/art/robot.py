"""The player's robot: a round-headed little rock-thrower, drawn in 9 facings from a simple 3-D model.

Facing 1 looks at the viewer (down the screen), 5 looks right, 9 shows the back (up the screen); the
left half of the circle is the game's mirror image of these. The attack pose lifts both arms to hold
the rock that floats beside the head.
"""

import math

from zerbgen.svg import (
    OUTLINE,
    Svg,
    circle,
    darken,
    ellipse,
    group,
    highlight,
    lighten,
    path,
    rect,
    style,
    tube,
)

W, H = 140, 190
CX = 70.0

SCHEMES = {
    "normal": {"body": "#eef2f8", "accent": "#2f86de", "dark": "#3b4664", "eye": "#62f0ff", "visor": "#1f2a44"},
    "red": {"body": "#e84a3f", "accent": "#ffcf3a", "dark": "#6d1b26", "eye": "#fff27a", "visor": "#2b1420"},
}


def _az(phi, beta):
    """Screen x factor and depth of a point at body angle beta when the robot faces phi (degrees)."""
    a = math.radians(phi + beta)
    return math.sin(a), math.cos(a)


def robot_svg(frame, attack=False, scheme="normal", dead=False):
    c = SCHEMES[scheme]
    svg = Svg(W, H)
    phi = (frame - 1) * 22.5
    body_fill = svg.shade(c["body"], light=0.6, dark=0.32)
    accent_fill = svg.shade(c["accent"], light=0.45, dark=0.3)
    dark_fill = svg.shade(c["dark"], light=0.35, dark=0.3)

    if dead:
        return _dead_svg(svg, c, body_fill, accent_fill, dark_fill)

    # ground shadow
    svg.add(ellipse(CX, 180, 40, 8, 'fill="#000000" fill-opacity="0.22"'))

    back, front = [], []

    # legs (short and stubby, left/right of the hips)
    for beta in (-90, 90):
        sx, depth = _az(phi, beta)
        x = CX + 17 * sx
        leg = tube([(x, 150), (x, 168)], 16, c["dark"])
        boot = ellipse(x + 5 * math.sin(math.radians(phi)), 172, 14, 8, style(dark_fill))
        (back if depth < -0.05 else front).append(leg + boot)

    # arms: tubes from the shoulders, hands as round mittens
    for beta in (-90, 90):
        sx, depth = _az(phi, beta)
        shoulder = (CX + 38 * sx, 112)
        fwd = math.sin(math.radians(phi))  # profile views push the hands forwards
        if attack:
            elbow = (CX + 48 * sx + 6 * fwd, 88)
            hand = (CX + 40 * sx + 14 * fwd, 56)
        else:
            elbow = (CX + 44 * sx + 3 * fwd, 126)
            hand = (CX + 42 * sx + 8 * fwd, 142)
        arm = tube([shoulder, elbow, hand], 12, c["body"])
        mitt = circle(hand[0], hand[1], 10, style(accent_fill)) + highlight(hand[0] - 3, hand[1] - 4, 4, 2.5)
        (back if depth < 0 else front).append(arm + mitt)

    # antenna stands on the head, a little behind its top
    for part in back:
        svg.add(part)

    # torso: a rounded barrel with a belly panel on the front and a vent on the back
    svg.add(rect(CX - 36, 96, 72, 58, 26, style(body_fill)))
    sx, depth = _az(phi, 0)
    if depth > 0.05:
        pw = 34 * (0.3 + 0.7 * depth)
        px = CX + 22 * sx
        svg.add(rect(px - pw / 2, 108, pw, 32, 10, style(accent_fill, width=3)))
        svg.add(circle(px, 124, 5 * (0.4 + 0.6 * depth), 'fill="%s"' % lighten(c["accent"], 0.7)))
    if depth < -0.05:
        pw = 40 * (0.3 - 0.7 * depth)
        px = CX + 24 * sx
        svg.add(rect(px - pw / 2, 104, pw, 40, 9, style(dark_fill, width=3)))
        for k in range(3):
            svg.add(rect(px - pw / 2 + 5, 112 + k * 9, max(2, pw - 10), 3, 1.5, 'fill="%s"' % lighten(c["dark"], 0.35)))
    svg.add(highlight(CX - 18, 108, 10, 5, 0.5))
    # belt
    svg.add(path("M%s 144 Q%s 152 %s 144" % (CX - 34, CX, CX + 34), 'fill="none" stroke="%s" stroke-width="3"' % OUTLINE))

    # neck
    svg.add(rect(CX - 12, 88, 24, 12, 4, style(dark_fill, width=3)))

    # antenna (behind the head when seen from the front it still pokes out above)
    ax = CX - 6 * math.sin(math.radians(phi))
    svg.add(path("M%s 26 L%s 8" % (ax, ax + 3), 'stroke="%s" stroke-width="7" stroke-linecap="round"' % OUTLINE))
    svg.add(path("M%s 26 L%s 8" % (ax, ax + 3), 'stroke="%s" stroke-width="3" stroke-linecap="round"' % c["dark"]))
    svg.add(circle(ax + 3, 8, 6.5, style(svg.shade(c["accent"]), width=3)))

    # head: a big dome
    head_clip = svg.clip(circle(CX, 56, 42, ""))
    svg.add(circle(CX, 56, 42, style(body_fill)))
    # side bolts (ears)
    for beta in (-90, 90):
        bx, bdepth = _az(phi, beta)
        if bdepth > -0.6:
            ex = CX + 42 * bx
            svg.add(ellipse(ex, 60, 6 + 3 * abs(bdepth), 10, style(accent_fill, width=3)))
    # visor band and eyes on the front half
    vx, vdepth = _az(phi, 0)
    if vdepth > -0.35:
        vw = 36 * (0.45 + 0.55 * max(0.0, vdepth))
        vcx = CX + 26 * vx
        visor = ellipse(vcx, 58, vw, 20, style(svg.shade(c["visor"], light=0.3, dark=0.2), width=3.5))
        eyes = []
        for beta in (-24, 24):
            ex, edepth = _az(phi, beta)
            if edepth > 0.1:
                exx = CX + 34 * ex
                ew = 7 * (0.35 + 0.65 * edepth)
                glow = ellipse(exx, 58, ew + 4, 13, 'fill="%s" fill-opacity="0.35"' % c["eye"])
                if attack:
                    eye = path(
                        "M%s 52 L%s 56 L%s 66 L%s 66 Z" % (exx - ew, exx + ew, exx + ew, exx - ew),
                        'fill="%s"' % c["eye"],
                    )
                    brow_dir = -1 if beta < 0 else 1
                    eye += path(
                        "M%s %s L%s %s" % (exx - ew - 2, 47 + 3 * brow_dir, exx + ew + 2, 47 - 3 * brow_dir),
                        'stroke="%s" stroke-width="3.5" stroke-linecap="round"' % c["eye"],
                    )
                else:
                    eye = ellipse(exx, 58, ew, 9, 'fill="%s"' % c["eye"]) + ellipse(
                        exx - ew * 0.3, 54, ew * 0.35, 3, 'fill="#ffffff"'
                    )
                eyes.append(glow + eye)
        svg.add(group([visor] + eyes, attrs='clip-path="%s"' % head_clip))
        # visor shine
        svg.add(highlight(vcx - vw * 0.45, 47, vw * 0.25, 3.5, 0.35, -10))
    else:
        # back of the head: a hatch
        hx = CX + 26 * vx
        svg.add(ellipse(hx, 58, 16 * (0.4 - 0.6 * vdepth), 16, style(accent_fill, width=3)))
        svg.add(circle(hx, 58, 3, 'fill="%s"' % OUTLINE))
    svg.add(highlight(CX - 18, 32, 13, 7, 0.6))

    for part in front:
        svg.add(part)
    return str(svg)


def _dead_svg(svg, c, body_fill, accent_fill, dark_fill):
    """The broken robot: slumped, cracked, eyes crossed out, smoking."""
    grey = "#8c93a3"
    svg.add(ellipse(CX, 180, 48, 9, 'fill="#000000" fill-opacity="0.25"'))
    # scattered bolts and a fallen arm
    svg.add(tube([(24, 170), (40, 160)], 11, darken(c["body"], 0.25)))
    svg.add(circle(20, 172, 9, style(accent_fill)))
    svg.add(circle(118, 174, 5, style(dark_fill, width=3)))
    svg.add(circle(104, 178, 4, style(dark_fill, width=3)))
    # torso sunk down
    svg.add(rect(CX - 38, 122, 76, 52, 24, style(body_fill)))
    svg.add(path("M%s 130 L%s 142 L%s 148 L%s 160" % (CX + 8, CX + 2, CX + 12, CX + 4), 'fill="none" stroke="%s" stroke-width="3"' % OUTLINE))
    svg.add(rect(CX - 14, 132, 26, 22, 8, style(accent_fill, width=3)))
    # head tilted on the torso
    head = [
        circle(CX, 86, 40, style(body_fill)),
        ellipse(CX, 90, 30, 17, style(svg.shade(c["visor"], light=0.2, dark=0.2), width=3.5)),
        path("M%s 82 l12 12 M%s 82 l-12 12" % (CX - 20, CX - 8), 'stroke="%s" stroke-width="4" stroke-linecap="round"' % grey),
        path("M%s 82 l12 12 M%s 82 l-12 12" % (CX + 8, CX + 20), 'stroke="%s" stroke-width="4" stroke-linecap="round"' % grey),
        path("M%s 52 L%s 66 L%s 70 L%s 84" % (CX + 10, CX + 4, CX + 14, CX + 8), 'fill="none" stroke="%s" stroke-width="3"' % OUTLINE),
        highlight(CX - 16, 64, 11, 6, 0.5),
        # bent antenna
        path("M%s 48 Q%s 30 %s 34" % (CX - 6, CX - 20, CX - 30), 'fill="none" stroke="%s" stroke-width="5" stroke-linecap="round"' % OUTLINE),
        circle(CX - 31, 35, 5.5, style(svg.shade(grey), width=3)),
    ]
    svg.add(group(head, transform="rotate(-14 %s 100)" % CX))
    # smoke puffs
    for x, y, r, o in ((92, 40, 14, 0.55), (106, 22, 11, 0.45), (96, 8, 8, 0.35)):
        svg.add(circle(x, y, r, 'fill="#7d7f8c" fill-opacity="%s"' % o))
    return str(svg)


def frames():
    """{frame name: (svg, w, h)} for the robot sheet (and the home screen's two standing pictures)."""
    jobs = {}
    for scheme, suffix in (("normal", ""), ("red", "_red")):
        for n in range(1, 10):
            jobs["robo_n%s_%04d.png" % (suffix, n)] = (robot_svg(n, False, scheme), W, H)
            jobs["robo_a%s_%04d.png" % (suffix, n)] = (robot_svg(n, True, scheme), W, H)
    jobs["robo_dead.png"] = (robot_svg(1, scheme="normal", dead=True), W, H)
    jobs["robo_red_dead.png"] = (robot_svg(1, scheme="red", dead=True), W, H)
    return jobs
