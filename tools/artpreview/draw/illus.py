from base import *


def coin(cx, cy, r, sw=SW, shine=True):
    """A gold coin face centred at (cx, cy)."""
    out = [circle(cx, cy + r * 0.1, r, fill=GOLD_DARK, **outlined(stroke_width=sw)),
           circle(cx, cy, r, fill=GOLD, **outlined(stroke_width=sw)),
           circle(cx, cy, r * 0.72, fill="none", stroke=GOLD_DARK, stroke_width=max(3, sw * 0.6), stroke_opacity=0.6)]
    out.append(dollar(cx, cy, r * 0.42, GOLD_DARK, max(4, sw * 0.9)))
    if shine:
        a0, a1 = math.radians(200), math.radians(250)
        rr = r * 0.84
        out.append(path(f"M{fmt(cx + rr * math.cos(a0))} {fmt(cy + rr * math.sin(a0))} "
                        f"A{fmt(rr)} {fmt(rr)} 0 0 1 {fmt(cx + rr * math.cos(a1))} {fmt(cy + rr * math.sin(a1))}",
                        **line_style(WHITE, max(4, sw * 0.75), stroke_opacity=0.7)))
    return "".join(out)


def coin_edge(cx, cy, rx, ry, thick, sw=SW):
    """A coin seen from the side, for stacks: top ellipse at cy."""
    d = (f"M{fmt(cx - rx)} {fmt(cy)} V{fmt(cy + thick)} A{fmt(rx)} {fmt(ry)} 0 0 0 {fmt(cx + rx)} {fmt(cy + thick)} "
         f"V{fmt(cy)} Z")
    return (path(d, fill=GOLD_DARK, **outlined(stroke_width=sw))
            + ellipse(cx, cy, rx, ry, fill=GOLD, **outlined(stroke_width=sw)))


def banknote_at(x, y, w, h, sw=SW, rot=0):
    cx, cy = x + w / 2, y + h / 2
    items = [
        rect(x, y, w, h, h * 0.12, fill=GREEN_NOTE, **outlined(stroke_width=sw)),
        rect(x + h * 0.12, y + h * 0.12, w - h * 0.24, h - h * 0.24, h * 0.08, fill="none",
             stroke=GREEN_NOTE_DARK, stroke_width=max(3, sw * 0.6)),
        ellipse(cx, cy, h * 0.3, h * 0.3, fill="#D8F2DF", **outlined(stroke_width=sw)),
        dollar(cx, cy, h * 0.15, GREEN_NOTE_DARK, max(3, sw * 0.7)),
        circle(x + h * 0.34, cy, h * 0.09, fill=GREEN_NOTE_DARK),
        circle(x + w - h * 0.34, cy, h * 0.09, fill=GREEN_NOTE_DARK),
    ]
    if rot:
        return g(items, transform=f"rotate({rot} {fmt(cx)} {fmt(cy)})")
    return "".join(items)


def sparkle(cx, cy, r, color=WHITE, **kw):
    d = (f"M{fmt(cx)} {fmt(cy - r)} Q{fmt(cx)} {fmt(cy)} {fmt(cx + r)} {fmt(cy)} Q{fmt(cx)} {fmt(cy)} {fmt(cx)} {fmt(cy + r)} "
         f"Q{fmt(cx)} {fmt(cy)} {fmt(cx - r)} {fmt(cy)} Q{fmt(cx)} {fmt(cy)} {fmt(cx)} {fmt(cy - r)} Z")
    return path(d, fill=color, **kw)


def mini_machine(cx, cy, scale, face=True, wink=False):
    """The machine character of the logo, centred, width 200*scale."""
    k = scale
    def R(x, y, w, h, r, **kw):
        return rect(fmt(cx + x * k), fmt(cy + y * k), fmt(w * k), fmt(h * k), fmt(r * k), **kw)
    sw = SW
    items = [
        R(-100, -150, 200, 300, 34, fill=BODY, **outlined(stroke_width=sw)),
        R(-78, -126, 156, 112, 18, fill=LCD, stroke="#17161C", stroke_width=sw * 0.75),
    ]
    # Keys: three rows, bottom row coloured.
    for r in range(3):
        for c in range(3):
            col = (RED, GOLD, GREEN_OK)[c] if r == 2 else BODY_KEY
            items.append(R(-76 + c * 56, 10 + r * 40, 40, 26, 8, fill=col))
    if face:
        ey = -80
        if wink:
            items.append(path(f"M{fmt(cx - 40 * k)} {fmt(cy + ey * k)} q{fmt(12 * k)} {fmt(-10 * k)} {fmt(24 * k)} 0",
                              **line_style(LCD_INK, 9 * k)))
        else:
            items.append(ellipse(fmt(cx - 28 * k), fmt(cy + ey * k), fmt(8 * k), fmt(11 * k), fill=LCD_INK))
        items.append(ellipse(fmt(cx + 28 * k), fmt(cy + ey * k), fmt(8 * k), fmt(11 * k), fill=LCD_INK))
        items.append(path(f"M{fmt(cx - 30 * k)} {fmt(cy - 52 * k)} Q{fmt(cx)} {fmt(cy - 26 * k)} {fmt(cx + 30 * k)} {fmt(cy - 52 * k)}",
                          **line_style(LCD_INK, 9 * k)))
        items.append(circle(fmt(cx - 52 * k), fmt(cy - 56 * k), fmt(9 * k), fill="#F49B8F", fill_opacity=0.7))
        items.append(circle(fmt(cx + 52 * k), fmt(cy - 56 * k), fmt(9 * k), fill="#F49B8F", fill_opacity=0.7))
    return "".join(items)


def receipt_up(x, y, w, h, sw=SW):
    """A receipt standing up out of a slot; (x, y) top-left, zigzag at the top."""
    teeth = max(3, int(w / 22))
    step = w / teeth
    pts = [(x, y + h), (x, y + 10)]
    for i in range(teeth):
        pts.append((x + i * step + step / 2, y))
        pts.append((x + (i + 1) * step, y + 10))
    pts.append((x + w, y + h))
    lines = "".join(path(f"M{fmt(x + 16)} {fmt(y + 34 + i * 24)} H{fmt(x + w - 16 - (i % 2) * 30)}",
                         **line_style(PAPER_LINE, 7)) for i in range(int((h - 40) / 24)))
    return poly(pts, fill=CREAM, **outlined(stroke_width=sw)) + lines


def logos():
    # Main pose: machine with a receipt, a banknote behind, a coin in front.
    for name, coin_dy, wink, rec_h, tilt in (("logo_maquininha", 0, False, 100, -6),
                                             ("logo_maquininha_pose_up", -70, False, 110, 4),
                                             ("logo_maquininha_pose_wink", -20, True, 90, -10)):
        s = Svg(name, 400, 400)
        s.add(ellipse(200, 372, 150, 16, fill=INK, fill_opacity=0.2))
        s.add(banknote_at(40, 150, 190, 100, rot=-24))
        mach = [receipt_up(138, 44 - rec_h + 70 + 10, 124, rec_h + 40), mini_machine(200, 214, 0.98, wink=wink)]
        s.add(g(mach, transform=f"rotate({tilt} 200 360)"))
        s.add(coin(312, 300 + coin_dy, 52))
        if coin_dy:
            s.add(sparkle(356, 222 + coin_dy, 16, GOLD_LIGHT))
            by = 300 + coin_dy + 70
            s.add(path(f"M284 {by} l-8 10 M312 {by + 4} v12 M340 {by} l8 10", **line_style(INK, 6, stroke_opacity=0.5)))
        s.add(sparkle(70, 90, 18, GOLD))
        s.add(sparkle(345, 80, 12, GOLD))
        s.save()


def money_pieces():
    s = Svg("coin_gold", 200, 200)
    s.add(coin(100, 96, 84))
    s.save()

    s = Svg("banknote", 320, 180)
    s.add(rect(12, 20, 300, 150, 18, fill=INK, fill_opacity=0.2))
    s.add(banknote_at(6, 8, 300, 150))
    s.save()

    s = Svg("banknote_stack", 320, 220)
    s.add(banknote_at(20, 50, 280, 140, rot=-8))
    s.add(banknote_at(20, 60, 280, 140, rot=4))
    s.add(banknote_at(20, 66, 280, 140))
    s.save()

    s = Svg("coin_stack", 240, 240)
    s.add(ellipse(120, 222, 104, 12, fill=INK, fill_opacity=0.2))
    for i in range(5):
        s.add(coin_edge(70, 190 - i * 22, 50, 18, 18))
    for i in range(3):
        s.add(coin_edge(168, 190 - i * 22, 50, 18, 18))
    s.add(coin(160, 70, 46))
    s.add(sparkle(48, 40, 16, GOLD))
    s.save()


def gift_box_at(s, cx, by, w, hgt, sw=SW):
    x = cx - w / 2
    lid_h = hgt * 0.24
    top = by - hgt
    s.add(rect(x + 10, top + lid_h, w - 20, hgt - lid_h, 14, fill=RED_SOFT, **outlined(stroke_width=sw)))
    s.add(rect(x, top, w, lid_h, 12, fill=RED_SOFT, **outlined(stroke_width=sw)))
    rw = w * 0.16
    s.add(rect(cx - rw / 2, top + lid_h, rw, hgt - lid_h, 0, fill=GOLD, **outlined(stroke_width=sw, stroke_linecap="butt")))
    s.add(rect(cx - rw / 2, top, rw, lid_h, 0, fill=GOLD, **outlined(stroke_width=sw, stroke_linecap="butt")))
    # Bow.
    s.add(path(f"M{fmt(cx)} {fmt(top)} C{fmt(cx - w * 0.2)} {fmt(top - hgt * 0.42)} {fmt(cx - w * 0.42)} {fmt(top - hgt * 0.16)} "
               f"{fmt(cx - w * 0.28)} {fmt(top - 2)} Z", fill=GOLD, **outlined(stroke_width=sw)))
    s.add(path(f"M{fmt(cx)} {fmt(top)} C{fmt(cx + w * 0.2)} {fmt(top - hgt * 0.42)} {fmt(cx + w * 0.42)} {fmt(top - hgt * 0.16)} "
               f"{fmt(cx + w * 0.28)} {fmt(top - 2)} Z", fill=GOLD, **outlined(stroke_width=sw)))
    s.add(circle(cx, top - 2, w * 0.06, fill=GOLD_DARK, **outlined(stroke_width=sw)))


def other_pieces():
    s = Svg("gift_box", 240, 240)
    s.add(ellipse(120, 222, 96, 12, fill=INK, fill_opacity=0.2))
    gift_box_at(s, 120, 214, 180, 150)
    s.add(sparkle(30, 60, 16, GOLD))
    s.add(sparkle(214, 40, 12, GOLD))
    s.save()

    s = Svg("salary_bag", 240, 240)
    s.add(ellipse(120, 224, 92, 12, fill=INK, fill_opacity=0.2))
    s.add(path("M92 66 C60 96 26 140 30 178 C34 212 70 220 120 220 C170 220 206 212 210 178 C214 140 180 96 148 66 Z",
               fill=TAN, **outlined()))
    s.add(path("M92 66 L74 30 Q96 42 108 28 Q120 44 132 28 Q144 42 166 30 L148 66 Z", fill=TAN, **outlined()))
    s.add(path("M86 68 Q120 80 154 68", **line_style(TAN_DARK, 12)))
    s.add(path("M86 68 Q120 80 154 68", **line_style(INK, 6)))
    s.add(coin(120, 154, 40, sw=7))
    s.add(path("M52 150 Q50 176 64 196", **line_style(WHITE, 7, stroke_opacity=0.45)))
    s.save()

    s = Svg("bank_building", 320, 280)
    s.add(ellipse(160, 262, 144, 12, fill=INK, fill_opacity=0.2))
    s.add(rect(20, 226, 280, 30, 8, fill=GREY_SOFT, **outlined()))
    s.add(rect(40, 204, 240, 26, 6, fill=GREY_LIGHT, **outlined()))
    for i in range(4):
        x = 60 + i * 58
        s.add(rect(x, 112, 28, 92, 4, fill=WHITE, **outlined()))
    s.add(rect(36, 96, 248, 22, 6, fill=GREY_LIGHT, **outlined()))
    s.add(path("M24 96 L160 18 L296 96 Z", fill=GREY_SOFT, **outlined()))
    s.add(coin(160, 66, 22, sw=6, shine=False))
    s.save()

    s = Svg("trophy", 240, 240)
    s.add(ellipse(120, 226, 80, 10, fill=INK, fill_opacity=0.2))
    s.add(path("M64 44 C20 44 20 108 78 112 M176 44 C220 44 220 108 162 112", **line_style(INK, 12)))
    s.add(path("M64 44 C20 44 20 108 78 112 M176 44 C220 44 220 108 162 112", **line_style(GOLD, 5)))
    s.add(path("M60 30 H180 V80 C180 124 152 148 120 148 C88 148 60 124 60 80 Z", fill=GOLD, **outlined()))
    s.add(rect(104, 146, 32, 34, 0, fill=GOLD_DARK, **outlined()))
    s.add(rect(72, 178, 96, 40, 10, fill=TAN_DARK, **outlined()))
    s.add(rect(92, 190, 56, 14, 4, fill=GOLD_LIGHT))
    s.add(path("M82 50 V84 Q84 112 104 126", **line_style(WHITE, 8, stroke_opacity=0.55)))
    s.add(sparkle(36, 24, 14, GOLD))
    s.add(sparkle(210, 150, 12, GOLD))
    s.save()


def player_cards():
    # Dot pairs (card coordinates, y down): where the conductive dots sit for each colour.
    dots = {
        "red": ((118, 226), (172, 226)),
        "blue": ((28, 226), (82, 226)),
        "green": ((56, 190), (56, 262)),
        "purple": ((144, 190), (144, 262)),
        "yellow": ((34, 262), (84, 196)),
        "grey": ((166, 262), (116, 196)),
    }
    for name, (col, off) in PLAYER.items():
        s = Svg(f"player_card_{name}", 200, 320)
        card_face(s, col, dots[name])
        s.save()
    s = Svg("player_card_tint", 200, 320)
    s.add(rect(4, 4, 192, 312, 24, fill=WHITE, stroke="#C8C8C8", stroke_width=SW))
    s.add(circle(100, 92, 46, fill="#E8E8E8"))
    for x, y in ((100, 196), (100, 262)):
        s.add(circle(x, y, 16, fill="#B8B8B8"))
    s.save()


def card_face(s, col, pair, sw=SW):
    s.add(rect(4, 4, 192, 312, 24, fill=col, **outlined(stroke_width=sw)))
    s.add(rect(18, 18, 164, 284, 14, fill="none", stroke=WHITE, stroke_width=4, stroke_opacity=0.35))
    s.add(circle(100, 92, 50, fill=WHITE, fill_opacity=0.92, **outlined(stroke_width=6)))
    s.add(mini_machine(100, 96, 0.24, face=True))
    for x, y in pair:
        s.add(circle(x, y, 17, fill="#9A9AA2", **outlined(stroke_width=5)))
        s.add(circle(x, y, 8, fill=INK))


def hand_top(cx, cy, k=1.0, sw=SW):
    """An open hand seen from above, palm centred at (cx, cy), fingers up; width about 150*k."""
    def P(x, y):
        return f"{fmt(cx + x * k)} {fmt(cy + y * k)}"
    fingers = [(-45, -40, 22, 78), (-16, -58, 24, 96), (14, -56, 24, 92), (42, -36, 22, 70)]
    out = []
    for fx, fy, fw, fh in fingers:
        out.append(rect(fmt(cx + (fx - fw / 2) * k), fmt(cy + (fy - fh) * k + 30 * k), fmt(fw * k), fmt(fh * k),
                        fmt(fw * k / 2), fill=SKIN, **outlined(stroke_width=sw)))
    out.append(path(f"M{P(-60, -6)} C{P(-62, 40)} {P(-40, 70)} {P(0, 70)} C{P(40, 70)} {P(62, 40)} {P(58, -6)} "
                    f"C{P(56, -26)} {P(-58, -26)} {P(-60, -6)} Z", fill=SKIN, **outlined(stroke_width=sw)))
    out.append(path(f"M{P(-56, 10)} C{P(-80, 0)} {P(-104, -20)} {P(-96, -34)} C{P(-88, -46)} {P(-70, -30)} {P(-52, -18)}",
                    fill=SKIN, **outlined(stroke_width=sw)))
    out.append(path(f"M{P(-20, 40)} Q{P(0, 50)} {P(22, 40)}", **line_style("#E8B98F", 5 * k + 1)))
    return "".join(out)


def hint_pieces():
    s = Svg("card_dots_hint", 420, 420)
    # The machine pad with its dashed area.
    s.add(rect(20, 150, 380, 250, 32, fill=BODY_LIGHT, **outlined()))
    s.add(rect(48, 176, 324, 198, 22, fill="none", stroke=WHITE, stroke_width=6, stroke_opacity=0.75,
               stroke_dasharray="22 14"))
    # The card laid onto it, the hand pressing it flat.
    s.add(g([rect(-128, -80, 256, 160, 20, fill="none", stroke=WHITE, stroke_width=5, stroke_opacity=0.35)],
            transform="translate(210 282)"))
    tmp = Svg("_tmp", 1, 1)
    card_face(tmp, PLAYER["blue"][0], ((28, 226), (82, 226)), sw=9)
    s.add(g(tmp.body, transform="translate(206 262) rotate(90) scale(0.8) translate(-100 -160)"))
    for x, y in ((153, 204), (153, 248)):
        s.add(path(f"M{x - 24} {y - 14} A28 28 0 0 0 {x - 24} {y + 14}", **line_style(GOLD, 5)))
        s.add(path(f"M{x - 36} {y - 22} A42 42 0 0 0 {x - 36} {y + 22}", **line_style(GOLD, 5, stroke_opacity=0.6)))
    s.add(g([hand_top(0, 0, 0.9)], transform="translate(300 250) rotate(-60)"))
    s.add(path("M110 40 V110 M90 90 L110 112 L130 90", **line_style(INK, 10)))
    s.add(path("M310 40 V110 M290 90 L310 112 L330 90", **line_style(INK, 10)))
    s.save()

    s = Svg("card_unexpected_back", 560, 800)
    s.add(rect(4, 16, 552, 780, 44, fill=INK, fill_opacity=0.3))
    s.add(rect(4, 4, 552, 780, 44, fill="#3E4FA3", **outlined()))
    s.add(rect(30, 30, 500, 728, 28, fill="none", stroke=GOLD, stroke_width=8))
    for i in range(-8, 9):
        x = 280 + i * 70
        s.add(path(f"M{x} 46 L{x + 35} 81 L{x} 116 L{x - 35} 81 Z", fill=WHITE, fill_opacity=0.08))
        s.add(path(f"M{x} 672 L{x + 35} 707 L{x} 742 L{x - 35} 707 Z", fill=WHITE, fill_opacity=0.08))
    s.add(path("M46 46 H514 V742 H46 Z", fill="none"))
    s.add(circle(280, 400, 150, fill="#5566BF", stroke=GOLD, stroke_width=8))
    s.add(circle(280, 396, 110, fill=GOLD, **outlined()))
    s.add(path("M244 356 C244 312 316 306 316 352 C316 384 280 386 280 420", **line_style(INK, 22)))
    s.add(circle(280, 464, 13, fill=INK))
    for (x, y, r) in ((110, 180, 22), (450, 210, 16), (120, 620, 16), (440, 600, 22)):
        s.add(sparkle(x, y, r, GOLD))
    s.save()

    for name, frame, light, deco in (("card_unexpected_front_good", GREEN_OK, "#E9F7EE", "good"),
                                     ("card_unexpected_front_bad", RED, "#FCEAE7", "bad")):
        s = Svg(name, 560, 800)
        s.add(rect(4, 16, 552, 780, 44, fill=INK, fill_opacity=0.3))
        s.add(rect(4, 4, 552, 780, 44, fill=frame, **outlined()))
        s.add(rect(28, 150, 504, 610, 26, fill=WHITE, **outlined(stroke_width=6)))
        s.add(rect(52, 560, 456, 110, 20, fill=light, stroke=frame, stroke_width=4, stroke_dasharray="16 10"))
        if deco == "good":
            for (x, y, r) in ((60, 76, 24), (500, 76, 24)):
                s.add(star(x, y, r))
        else:
            for x in (60, 500):
                s.add(bolt(x, 76, 1.0))
        s.save()


def star(cx, cy, r, fill=GOLD, sw=6):
    pts = []
    for i in range(10):
        a = math.radians(-90 + i * 36)
        rr = r if i % 2 == 0 else r * 0.48
        pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
    return poly(pts, fill=fill, **outlined(stroke_width=sw))


def bolt(cx, cy, k, fill=GOLD, sw=6):
    pts = [(4, -30), (-16, 4), (-2, 4), (-8, 30), (16, -6), (2, -6), (10, -30)]
    return poly([(cx + x * k, cy + y * k) for x, y in pts], fill=fill, **outlined(stroke_width=sw))


def build():
    logos()
    money_pieces()
    other_pieces()
    player_cards()
    hint_pieces()
