import math

from base import *


def pins():
    for name, (col, off) in PLAYER.items():
        s = Svg(f"pin_{name}", 112, 112)
        s.add(circle(56, 60, 46, fill=INK, fill_opacity=0.25))
        s.add(circle(56, 54, 46, fill=col, **outlined()))
        s.add(path("M30 46 A28 28 0 0 1 52 26", **line_style(WHITE, 8, stroke_opacity=0.55)))
        s.save()
        s = Svg(f"pin_{name}_disabled", 112, 112)
        s.add(circle(56, 54, 46, fill=off, **outlined(stroke_opacity=0.6)))
        s.add(path("M34 76 L78 32", **line_style(WHITE, 6, stroke_opacity=0.22)))
        s.save()
    s = Svg("pin_tint", 112, 112)
    s.add(circle(56, 54, 46, fill=WHITE, **outlined(stroke="#D2D2D2")))
    s.save()


def pill_button(name, w, h, face, lip, highlight=True, glyph=None):
    s = Svg(name, w, h)
    r = (h - 30) / 2
    s.add(rect(4, 4, w - 8, h - 8, r + 2, fill=lip, **outlined()))
    s.add(rect(4, 4, w - 8, h - 22, r, fill=face, **outlined()))
    if highlight:
        s.add(path(f"M{r + 10} 18 H{w - r - 10}", **line_style(WHITE, 6, stroke_opacity=0.45)))
    if glyph:
        s.add(glyph)
    s.save()


BUTTONS = {
    "primary": (GREEN_OK, GREEN_OK_DARK),
    "secondary": (WHITE, GREY_SOFT),
    "danger": (RED, RED_DARK),
    "gold": (GOLD, GOLD_DARK),
}


def buttons():
    for kind, (face, lip) in BUTTONS.items():
        pill_button(f"button_{kind}", 480, 120, face, lip)
        pill_button(f"button_{kind}_small", 300, 104, face, lip)
    # Tint versions: white face, light-grey lip, a light-grey outline; the tint gives the colour.
    for name, w, h in (("button_tint", 480, 120), ("button_tint_small", 300, 104)):
        s = Svg(name, w, h)
        r = (h - 30) / 2
        s.add(rect(4, 4, w - 8, h - 8, r + 2, fill="#C8C8C8", **outlined(stroke="#B4B4B4")))
        s.add(rect(4, 4, w - 8, h - 22, r, fill=WHITE, **outlined(stroke="#B4B4B4")))
        s.save()
    for name, face, lip in (("button_round", WHITE, GREY_SOFT), ("button_round_gold", GOLD, GOLD_DARK),
                            ("button_round_dark", BODY_LIGHT, BODY_DARK)):
        s = Svg(name, 128, 128)
        s.add(circle(64, 68, 56, fill=lip, **outlined()))
        s.add(circle(64, 58, 52, fill=face, **outlined()))
        s.add(path("M30 52 A36 36 0 0 1 58 28", **line_style(WHITE, 6, stroke_opacity=0.5)))
        s.save()


def key(name, face, lip, glyph=None):
    w, h = 180, 112
    s = Svg(name, w, h)
    s.add(rect(4, 4, w - 8, h - 8, 28, fill=lip, **outlined()))
    s.add(rect(4, 4, w - 8, h - 22, 26, fill=face, **outlined()))
    s.add(path("M30 18 H150", **line_style(WHITE, 6, stroke_opacity=0.5)))
    if glyph:
        s.add(glyph)
    s.save()


def keys():
    key("keypad_key", WHITE, GREY_SOFT)
    key("keypad_key_ok", GREEN_OK, GREEN_OK_DARK,
        path("M66 48 L84 64 L116 32", **line_style(WHITE, 12)))
    key("keypad_key_back", RED_SOFT, "#D7766A",
        path("M64 26 H124 Q132 26 132 34 V62 Q132 70 124 70 H64 L44 48 Z", fill=WHITE, **outlined(stroke_width=7))
        + path("M84 38 L104 58 M104 38 L84 58", **line_style(INK, 7)))
    # Amount display above the keypad.
    s = Svg("keypad_display", 600, 140)
    s.add(rect(4, 4, 592, 132, 28, fill=BODY_DARK, **outlined()))
    s.add(rect(20, 20, 560, 100, 16, fill=s.linear([(0, "#B5E39A"), (1, LCD)], 0, 20, 0, 120)))
    s.add(path("M40 34 H200", **line_style(WHITE, 6, stroke_opacity=0.35)))
    s.save()


def panels():
    for name, w, h in (("panel_popup", 640, 960), ("panel_popup_medium", 640, 720), ("panel_popup_small", 640, 480)):
        s = Svg(name, w, h)
        s.add(rect(4, 16, w - 8, h - 20, 44, fill=INK, fill_opacity=0.3))
        s.add(rect(4, 4, w - 8, h - 20, 44, fill=WHITE, **outlined()))
        s.save()
    for name, col in (("panel_header", GOLD), ("panel_header_green", GREEN_OK), ("panel_header_red", RED)):
        s = Svg(name, 640, 150)
        s.add(path("M4 146 V48 Q4 4 48 4 H592 Q636 4 636 48 V146 Z", fill=col, **outlined()))
        s.add(path("M52 22 H588", **line_style(WHITE, 6, stroke_opacity=0.45)))
        s.save()
    s = Svg("panel_row", 600, 104)
    s.add(rect(4, 4, 592, 96, 24, fill=GREY_LIGHT, stroke=GREY_SOFT, stroke_width=6))
    s.save()
    s = Svg("overlay_dim", 720, 1560)
    s.add(rect(0, 0, 720, 1560, fill="#1A1920", fill_opacity=0.62))
    s.save()


def paper_shape(w, h, teeth=13, depth=22):
    pts = [(4, 4), (w - 4, 4)] + [(w - 4, h - depth - 4)] + zigzag(4, w - 4, h - depth - 4, teeth, depth)
    return pts


def papers():
    w, h = 520, 760
    for name in ("paper_receipt", "paper_refusal"):
        s = Svg(name, w, h)
        pts = paper_shape(w, h)
        s.add(poly([(x, y + 8) for x, y in pts], fill=INK, fill_opacity=0.18))
        s.add(poly(pts, fill=CREAM, **outlined()))
        s.add(rect(8, 8, w - 16, 26, fill=CREAM_DARK))
        s.add(path(f"M40 {h - 96} H{w - 40}", **line_style(PAPER_LINE, 5, stroke_dasharray="14 12")))
        if name == "paper_refusal":
            st = g([
                rect(-190, -62, 380, 124, 22, fill=RED, fill_opacity=0.08, stroke=RED, stroke_width=8),
                rect(-176, -48, 352, 96, 14, fill="none", stroke=RED, stroke_width=3, stroke_opacity=0.7),
            ], transform=f"translate({w / 2} 120) rotate(-4)")
            s.add(st)
        s.save()
    # The gift receipt: the same paper, long enough for the receiver and five givers.
    w, h = 520, 900
    s = Svg("paper_receipt_long", w, h)
    pts = paper_shape(w, h)
    s.add(poly([(x, y + 8) for x, y in pts], fill=INK, fill_opacity=0.18))
    s.add(poly(pts, fill=CREAM, **outlined()))
    s.add(rect(8, 8, w - 16, 26, fill=CREAM_DARK))
    s.add(path(f"M40 {h - 96} H{w - 40}", **line_style(PAPER_LINE, 5, stroke_dasharray="14 12")))
    s.save()
    s = Svg("paper_button", 400, 104)
    s.add(rect(4, 4, 392, 96, 22, fill=PAPER_LINE, **outlined(stroke_width=6)))
    s.add(rect(4, 4, 392, 84, 20, fill="#FFFBF0", **outlined(stroke_width=6)))
    s.save()
    # A narrow strip for the statement: same paper, stretchable in height.
    s = Svg("paper_strip", 520, 200)
    s.add(rect(4, 0, 512, 200, fill=CREAM))
    s.add(path("M4 0 V200 M516 0 V200", **line_style(INK, 8, stroke_linecap="butt")))
    s.save()


def dots_arrows_markers():
    s = Svg("page_dot_on", 32, 32)
    s.add(circle(16, 16, 12, fill=GOLD, stroke=INK, stroke_width=4))
    s.save()
    s = Svg("page_dot_off", 32, 32)
    s.add(circle(16, 16, 10, fill=GREY_SOFT, stroke=INK, stroke_width=4, stroke_opacity=0.35))
    s.save()
    for name, d in (("arrow_left", "M72 40 L46 64 L72 88"), ("arrow_right", "M56 40 L82 64 L56 88")):
        s = Svg(name, 128, 128)
        s.add(circle(64, 68, 56, fill=GREY_SOFT, **outlined()))
        s.add(circle(64, 58, 52, fill=WHITE, **outlined()))
        s.add(path(d.replace("64 ", "58 ").replace("88", "82").replace("40", "34"), **line_style(INK, 12)))
        s.save()
    s = Svg("marker_on", 64, 28)
    s.add(rect(4, 4, 56, 20, 10, fill=GOLD, stroke=INK, stroke_width=4))
    s.save()
    s = Svg("marker_off", 28, 28)
    s.add(circle(14, 14, 10, fill=WHITE, fill_opacity=0.55, stroke=INK, stroke_width=4, stroke_opacity=0.4))
    s.save()


def toggles():
    for name, face in (("toggle_bg_on", GREEN_OK), ("toggle_bg_off", GREY_SOFT)):
        s = Svg(name, 176, 96)
        s.add(rect(4, 4, 168, 88, 44, fill=face, **outlined()))
        s.add(rect(16, 14, 144, 14, 7, fill=INK, fill_opacity=0.12))
        s.save()
    s = Svg("toggle_knob_on", 80, 80)
    s.add(circle(40, 44, 32, fill=INK, fill_opacity=0.25))
    s.add(circle(40, 40, 32, fill=WHITE, **outlined()))
    s.add(path("M27 41 L36 50 L53 31", **line_style(GREEN_OK, 8)))
    s.save()
    s = Svg("toggle_knob_off", 80, 80)
    s.add(circle(40, 44, 32, fill=INK, fill_opacity=0.25))
    s.add(circle(40, 40, 32, fill=WHITE, **outlined()))
    s.add(path("M30 30 L50 50 M50 30 L30 50", **line_style(GREY_SOFT, 8)))
    s.save()


def all_ui():
    pins()
    buttons()
    keys()
    panels()
    papers()
    dots_arrows_markers()
    toggles()


def extras():
    # Menu tile for the table's operations: an icon and a caption sit on it.
    s = Svg("button_tile", 320, 240)
    s.add(rect(4, 4, 312, 232, 36, fill=GREY_SOFT, **outlined()))
    s.add(rect(4, 4, 312, 216, 34, fill=WHITE, **outlined()))
    s.add(path("M44 20 H276", **line_style(GREY_LIGHT, 6)))
    s.save()
    s = Svg("button_tile_tint", 320, 240)
    s.add(rect(4, 4, 312, 232, 36, fill="#C8C8C8", **outlined(stroke="#B4B4B4")))
    s.add(rect(4, 4, 312, 216, 34, fill=WHITE, **outlined(stroke="#B4B4B4")))
    s.save()
    # Text field.
    s = Svg("input_field", 600, 112)
    s.add(rect(4, 4, 592, 104, 24, fill=WHITE, **outlined()))
    s.add(rect(14, 14, 572, 12, 6, fill=INK, fill_opacity=0.08))
    s.save()
    # Slider.
    s = Svg("slider_track", 520, 40)
    s.add(rect(4, 4, 512, 32, 16, fill=GREY_SOFT, **outlined(stroke_width=6)))
    s.save()
    s = Svg("slider_fill", 520, 40)
    s.add(rect(4, 4, 512, 32, 16, fill=GREEN_OK, **outlined(stroke_width=6)))
    s.add(path("M22 14 H498", **line_style(WHITE, 4, stroke_opacity=0.4)))
    s.save()
    s = Svg("slider_knob", 72, 72)
    s.add(circle(36, 40, 30, fill=INK, fill_opacity=0.25))
    s.add(circle(36, 36, 30, fill=GOLD, **outlined(stroke_width=6)))
    s.add(path("M22 30 A16 16 0 0 1 34 20", **line_style(WHITE, 5, stroke_opacity=0.6)))
    s.save()
    # Ribbon behind a title (the winner's name).
    s = Svg("title_ribbon", 640, 150)
    s.add(poly([(4, 40), (110, 40), (110, 130), (4, 130), (40, 85)], fill=GOLD_DARK, **outlined()))
    s.add(poly([(636, 40), (530, 40), (530, 130), (636, 130), (600, 85)], fill=GOLD_DARK, **outlined()))
    s.add(poly([(80, 116), (110, 130), (110, 112)], fill=INK))
    s.add(poly([(560, 116), (530, 130), (530, 112)], fill=INK))
    s.add(rect(80, 10, 480, 106, 14, fill=GOLD, **outlined()))
    s.add(path("M104 28 H536", **line_style(WHITE, 6, stroke_opacity=0.5)))
    s.save()
    # Confetti to lay over a result popup.
    import random
    rnd = random.Random(11)
    s = Svg("confetti", 720, 420)
    cols = [p[0] for p in PLAYER.values()] + [GOLD, GOLD, BLUE_SOFT, RED_SOFT]
    for i in range(46):
        x = rnd.uniform(20, 700)
        y = rnd.uniform(20, 400)
        c = rnd.choice(cols)
        a = rnd.uniform(0, 180)
        if i % 3 == 0:
            s.add(circle(fmt(x), fmt(y), fmt(rnd.uniform(6, 10)), fill=c))
        else:
            s.add(rect(-10, -5, 20, 10, 3, fill=c, transform=f"translate({fmt(x)} {fmt(y)}) rotate({fmt(a)})"))
    s.save()


_old_all = all_ui


def symbols():
    # One shape per player colour, white on a 100 x 100 box, tinted white or black on the colour.
    s = Svg("symbol_circle", 100, 100)
    s.add(circle(50, 50, 34, fill=WHITE))
    s.save()
    s = Svg("symbol_square", 100, 100)
    s.add(rect(19, 19, 62, 62, 6, fill=WHITE))
    s.save()
    s = Svg("symbol_triangle", 100, 100)
    s.add(poly([(50, 12), (90, 82), (10, 82)], fill=WHITE))
    s.save()
    s = Svg("symbol_diamond", 100, 100)
    s.add(poly([(50, 8), (88, 50), (50, 92), (12, 50)], fill=WHITE))
    s.save()
    star = []
    for i in range(10):
        r = 44 if i % 2 == 0 else 19
        a = math.radians(-90 + 36 * i)
        star.append((round(50 + r * math.cos(a), 2), round(54 + r * math.sin(a), 2)))
    s = Svg("symbol_star", 100, 100)
    s.add(poly(star, fill=WHITE))
    s.save()
    s = Svg("symbol_cross", 100, 100)
    s.add(path("M22 22 L78 78 M78 22 L22 78", fill="none", stroke=WHITE, stroke_width=20, stroke_linecap="round"))
    s.save()


def all_ui():
    _old_all()
    extras()
    symbols()
