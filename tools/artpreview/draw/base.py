import math
import os

OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "layouts", "art")

INK = "#2B2A33"
WHITE = "#FFFFFF"
GOLD = "#F6C445"
GOLD_DARK = "#B98115"
GOLD_LIGHT = "#FBE08A"
CREAM = "#FFF3D6"
CREAM_DARK = "#EAD7AC"
PAPER_LINE = "#E3CFA0"
GREEN_NOTE = "#8AD29E"
GREEN_NOTE_DARK = "#4FA56C"
GREEN_OK = "#45B26B"
GREEN_OK_DARK = "#2C8A4E"
RED_SOFT = "#F49B8F"
RED = "#E25742"
RED_DARK = "#A83A29"
BLUE_SOFT = "#8CC8EA"
PURPLE_SOFT = "#C9AEE0"
GREY_SOFT = "#CBD2DC"
GREY_LIGHT = "#F4F6FA"
TAN = "#DDA870"
TAN_DARK = "#B9814A"
SKIN = "#FFE2C4"

BODY = "#3A3946"
BODY_DARK = "#24232C"
BODY_LIGHT = "#4C4B5A"
BODY_KEY = "#5C5B6B"
LCD = "#A6DA8A"
LCD_DARK = "#7FBF68"
LCD_INK = "#1F4A2A"

PLAYER = {
    "red": ("#E25742", "#762A1F"),
    "green": ("#167D46", "#0B3F23"),
    "blue": ("#1E7893", "#0E3B4A"),
    "purple": ("#8B67A4", "#4C395B"),
    "yellow": ("#927D20", "#4E4210"),
    "grey": ("#757675", "#423E3D"),
}

SW = 8


def _attrs(kw):
    parts = []
    for k, v in kw.items():
        if v is None:
            continue
        k = k.rstrip("_").replace("_", "-")
        if isinstance(v, float):
            v = f"{v:.2f}".rstrip("0").rstrip(".")
        parts.append(f'{k}="{v}"')
    return " ".join(parts)


def el(tag, **kw):
    return f"<{tag} {_attrs(kw)}/>"


def rect(x, y, w, h, rx=0, **kw):
    return el("rect", x=x, y=y, width=w, height=h, rx=rx if rx else None, **kw)


def circle(cx, cy, r, **kw):
    return el("circle", cx=cx, cy=cy, r=r, **kw)


def ellipse(cx, cy, rx, ry, **kw):
    return el("ellipse", cx=cx, cy=cy, rx=rx, ry=ry, **kw)


def path(d, **kw):
    return el("path", d=d, **kw)


def poly(points, **kw):
    pts = " ".join(f"{fmt(x)},{fmt(y)}" for x, y in points)
    return el("polygon", points=pts, **kw)


def fmt(v):
    if isinstance(v, float):
        return f"{v:.2f}".rstrip("0").rstrip(".")
    return str(v)


def g(children, **kw):
    return f"<g {_attrs(kw)}>" + "".join(children) + "</g>"


def outlined(**kw):
    base = dict(stroke=INK, stroke_width=SW, stroke_linejoin="round", stroke_linecap="round")
    base.update(kw)
    return base


def line_style(color=INK, width=SW, **kw):
    base = dict(fill="none", stroke=color, stroke_width=width, stroke_linecap="round", stroke_linejoin="round")
    base.update(kw)
    return base


_defs_counter = [0]


class Svg:
    def __init__(self, name, w, h):
        self.name = name
        self.w = w
        self.h = h
        self.defs = []
        self.body = []

    def add(self, *items):
        self.body.extend(items)
        return self

    def linear(self, stops, x1, y1, x2, y2):
        gid = f"{self.name}_g{len(self.defs)}"
        st = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                     for o, c, a in [(s + (None,))[:3] for s in stops])
        self.defs.append(f'<linearGradient id="{gid}" gradientUnits="userSpaceOnUse" x1="{fmt(x1)}" y1="{fmt(y1)}" '
                         f'x2="{fmt(x2)}" y2="{fmt(y2)}">{st}</linearGradient>')
        return f"url(#{gid})"

    def radial(self, stops, cx, cy, r):
        gid = f"{self.name}_g{len(self.defs)}"
        st = "".join(f'<stop offset="{o}" stop-color="{c}"' + (f' stop-opacity="{a}"' if a is not None else "") + "/>"
                     for o, c, a in [(s + (None,))[:3] for s in stops])
        self.defs.append(f'<radialGradient id="{gid}" gradientUnits="userSpaceOnUse" cx="{fmt(cx)}" cy="{fmt(cy)}" '
                         f'r="{fmt(r)}">{st}</radialGradient>')
        return f"url(#{gid})"

    def text(self):
        out = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{self.w}" height="{self.h}" viewBox="0 0 {self.w} {self.h}">']
        if self.defs:
            out.append("<defs>" + "".join(self.defs) + "</defs>")
        out.extend(self.body)
        out.append("</svg>")
        return "\n".join(out) + "\n"

    def save(self):
        with open(os.path.join(OUT, self.name + ".svg"), "w") as f:
            f.write(self.text())
        REGISTRY.append((self.name, self.w, self.h))


REGISTRY = []


def zigzag(x0, x1, y, teeth, depth):
    """Points of a zigzag edge from x1 back to x0 (for closing a shape going right-to-left)."""
    pts = []
    step = (x1 - x0) / teeth
    for i in range(teeth, -1, -1):
        x = x0 + i * step
        pts.append((x, y))
        if i > 0:
            pts.append((x - step / 2, y + depth))
    return pts


def dollar(cx, cy, s, color, width):
    """A dollar sign drawn as strokes, s = half height."""
    k = s / 14.4
    def p(dx, dy):
        return f"{fmt(cx + dx * k)} {fmt(cy + dy * k)}"
    d = (f"M{p(9, -8.1)} C{p(7.2, -13.5)} {p(3.6, -14.4)} {p(0, -14.4)} C{p(-5.4, -14.4)} {p(-9, -11.7)} {p(-9, -7.2)} "
         f"C{p(-9, 1.8)} {p(9, -1.8)} {p(9, 7.2)} C{p(9, 12.6)} {p(4.5, 14.4)} {p(0, 14.4)} C{p(-5.4, 14.4)} {p(-9, 11.7)} {p(-9.9, 7.2)}")
    return (path(d, **line_style(color, width))
            + path(f"M{p(0, -19.8)} L{p(0, 19.8)}", **line_style(color, width)))
