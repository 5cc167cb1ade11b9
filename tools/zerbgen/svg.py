"""A small SVG writer with the game's shared cartoon style: palette, outline weight and top-left light."""

import math

OUTLINE = "#2a1f33"  # the one outline colour of every picture
OUTLINE_W = 4.0  # outline width in texture pixels (design points)
LIGHT = (-0.6, -0.8)  # light comes from the top-left (SVG y grows downwards)

PALETTE = {
    "white": "#f2f5fa",
    "steel": "#c9d3e0",
    "navy": "#3b4664",
    "blue": "#2f86de",
    "cyan": "#62f0ff",
    "red": "#e5483d",
    "darkred": "#8e2230",
    "yellow": "#ffd23f",
    "orange": "#ff9a2e",
    "green": "#5cc465",
    "darkgreen": "#2f7d45",
    "pink": "#ff6f91",
    "purple": "#8b5cf6",
    "brown": "#8a6a4f",
    "stone": "#a79a8c",
    "grass": "#7cc25a",
    "dirt": "#c8a46a",
    "cream": "#fff4d6",
}


def hex_rgb(color):
    color = color.lstrip("#")
    return tuple(int(color[i : i + 2], 16) for i in (0, 2, 4))


def rgb_hex(rgb):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(c)))) for c in rgb)


def mix(a, b, t):
    ra, rb = hex_rgb(a), hex_rgb(b)
    return rgb_hex([x + (y - x) * t for x, y in zip(ra, rb)])


def lighten(color, t):
    return mix(color, "#ffffff", t)


def darken(color, t):
    return mix(color, "#1a1020", t)


def f(value):
    """Short, stable number text."""
    text = "%.2f" % value
    text = text.rstrip("0").rstrip(".")
    return "0" if text in ("-0", "") else text


class Svg:
    """Collects gradient definitions and drawing elements; str() gives the document."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.defs = []
        self.body = []
        self._ids = 0

    def uid(self, prefix):
        self._ids += 1
        return "%s%d" % (prefix, self._ids)

    def add(self, element):
        self.body.append(element)

    def shade(self, base, light=0.45, dark=0.35, cx=None, cy=None, r=0.9):
        """Radial gradient lit from the top-left; returns a fill reference."""
        gid = self.uid("g")
        cx = 0.5 + LIGHT[0] * 0.3 if cx is None else cx
        cy = 0.5 + LIGHT[1] * 0.3 if cy is None else cy
        self.defs.append(
            '<radialGradient id="%s" cx="%s" cy="%s" r="%s" fx="%s" fy="%s">'
            '<stop offset="0" stop-color="%s"/><stop offset="0.55" stop-color="%s"/>'
            '<stop offset="1" stop-color="%s"/></radialGradient>'
            % (gid, f(cx), f(cy), f(r), f(cx), f(cy), lighten(base, light), base, darken(base, dark))
        )
        return "url(#%s)" % gid

    def linear(self, stops, x1=0, y1=0, x2=0, y2=1):
        gid = self.uid("l")
        parts = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a)) for o, c, a in stops)
        self.defs.append(
            '<linearGradient id="%s" x1="%s" y1="%s" x2="%s" y2="%s">%s</linearGradient>' % (gid, f(x1), f(y1), f(x2), f(y2), parts)
        )
        return "url(#%s)" % gid

    def radial(self, stops, cx=0.5, cy=0.5, r=0.5):
        gid = self.uid("r")
        parts = "".join('<stop offset="%s" stop-color="%s" stop-opacity="%s"/>' % (f(o), c, f(a)) for o, c, a in stops)
        self.defs.append('<radialGradient id="%s" cx="%s" cy="%s" r="%s">%s</radialGradient>' % (gid, f(cx), f(cy), f(r), parts))
        return "url(#%s)" % gid

    def blur(self, amount):
        fid = self.uid("b")
        self.defs.append(
            '<filter id="%s" x="-50%%" y="-50%%" width="200%%" height="200%%"><feGaussianBlur stdDeviation="%s"/></filter>'
            % (fid, f(amount))
        )
        return "url(#%s)" % fid

    def clip(self, element):
        cid = self.uid("c")
        self.defs.append('<clipPath id="%s">%s</clipPath>' % (cid, element))
        return "url(#%s)" % cid

    def __str__(self):
        return (
            '<svg xmlns="http://www.w3.org/2000/svg" width="%d" height="%d" viewBox="0 0 %d %d">'
            "<defs>%s</defs>%s</svg>" % (self.width, self.height, self.width, self.height, "".join(self.defs), "".join(self.body))
        )


def style(fill, stroke=OUTLINE, width=OUTLINE_W, extra=""):
    s = 'fill="%s"' % fill
    if stroke:
        s += ' stroke="%s" stroke-width="%s" stroke-linejoin="round" stroke-linecap="round"' % (stroke, f(width))
    return s + (" " + extra if extra else "")


def circle(cx, cy, r, attrs):
    return '<circle cx="%s" cy="%s" r="%s" %s/>' % (f(cx), f(cy), f(r), attrs)


def ellipse(cx, cy, rx, ry, attrs, rotate=0):
    t = ' transform="rotate(%s %s %s)"' % (f(rotate), f(cx), f(cy)) if rotate else ""
    return '<ellipse cx="%s" cy="%s" rx="%s" ry="%s" %s%s/>' % (f(cx), f(cy), f(abs(rx)), f(abs(ry)), attrs, t)


def rect(x, y, w, h, rx, attrs):
    return '<rect x="%s" y="%s" width="%s" height="%s" rx="%s" %s/>' % (f(x), f(y), f(w), f(h), f(rx), attrs)


def path(d, attrs):
    return '<path d="%s" %s/>' % (d, attrs)


def polygon(points, attrs):
    return '<polygon points="%s" %s/>' % (" ".join("%s,%s" % (f(x), f(y)) for x, y in points), attrs)


def line(x1, y1, x2, y2, attrs):
    return '<line x1="%s" y1="%s" x2="%s" y2="%s" %s/>' % (f(x1), f(y1), f(x2), f(y2), attrs)


def text(x, y, content, size, attrs, family="IPAGothic", weight="bold", anchor="middle"):
    return '<text x="%s" y="%s" font-family="%s" font-size="%s" font-weight="%s" text-anchor="%s" %s>%s</text>' % (
        f(x), f(y), family, f(size), weight, anchor, attrs, content.replace("&", "&amp;").replace("<", "&lt;")
    )


def group(children, transform="", attrs=""):
    t = ' transform="%s"' % transform if transform else ""
    a = " " + attrs if attrs else ""
    return "<g%s%s>%s</g>" % (t, a, "".join(children))


def tube(points, width, color, outline_w=OUTLINE_W):
    """A limb: a round-capped polyline with outline and a highlight on the lit side."""
    d = "M" + " L".join("%s %s" % (f(x), f(y)) for x, y in points)
    out = '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-linejoin="round"/>'
    hi = lighten(color, 0.5)
    shifted = "M" + " L".join("%s %s" % (f(x - width * 0.16), f(y - width * 0.16)) for x, y in points)
    return (
        out % (d, OUTLINE, f(width + 2 * outline_w))
        + out % (d, color, f(width))
        + '<path d="%s" fill="none" stroke="%s" stroke-width="%s" stroke-linecap="round" stroke-opacity="0.7"/>'
        % (shifted, hi, f(width * 0.3))
    )


def star_points(cx, cy, r_out, r_in, n=5, rotation=-90):
    points = []
    for i in range(n * 2):
        r = r_out if i % 2 == 0 else r_in
        a = math.radians(rotation + i * 180.0 / n)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def highlight(cx, cy, rx, ry, opacity=0.55, rotate=-30):
    """The glossy spot every rounded shape gets on its lit side."""
    return ellipse(cx, cy, rx, ry, 'fill="#ffffff" fill-opacity="%s"' % f(opacity), rotate)
