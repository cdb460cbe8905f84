import random
from base import *
from illus import coin, banknote_at, sparkle, star, hand_top, bolt, card_face


WOOD = ["#D6924E", "#CC8745", "#D99A58", "#C98243"]
WOOD_LINE = "#A8652F"
WOOD_GRAIN = "#B8743A"


def wood(s, x0, y0, w, h, plank=180, seed=7):
    rnd = random.Random(seed)
    n = int(math.ceil(w / plank))
    for i in range(n):
        x = x0 + i * plank
        s.add(rect(x, y0, plank, h, fill=WOOD[i % len(WOOD)]))
        # Grain: long gentle curves.
        for j in range(5):
            gx = x + 20 + j * (plank - 40) / 4 + rnd.uniform(-8, 8)
            amp = rnd.uniform(6, 14)
            segs = max(2, int(round(h / 260)))
            seg = h / segs
            d = f"M{fmt(gx)} {fmt(y0)}"
            for k in range(segs):
                sgn = 1 if (k + j) % 2 == 0 else -1
                d += f" q{fmt(sgn * amp)} {fmt(seg / 2)} 0 {fmt(seg)}"
            s.add(path(d, **line_style(WOOD_GRAIN, 3, stroke_opacity=0.35)))
        # A knot or two.
        for _ in range(2):
            kx = x + rnd.uniform(40, plank - 40)
            ky = y0 + rnd.uniform(80, h - 80)
            s.add(ellipse(fmt(kx), fmt(ky), 12, 22, fill="none", stroke=WOOD_GRAIN, stroke_width=4, stroke_opacity=0.45))
            s.add(ellipse(fmt(kx), fmt(ky), 4, 9, fill=WOOD_GRAIN, fill_opacity=0.5))
        if i > 0:
            s.add(path(f"M{x} {y0} V{y0 + h}", **line_style(WOOD_LINE, 5, stroke_linecap="butt")))
            s.add(path(f"M{x + 4} {y0} V{y0 + h}", **line_style("#E8B27A", 2, stroke_linecap="butt", stroke_opacity=0.6)))


def bg_table():
    s = Svg("bg_table", 720, 1560)
    wood(s, 0, 0, 720, 1560)
    s.add(rect(0, 0, 720, 1560, fill=s.radial([(0, "#FFE6B8", 0.28), (0.55, "#FFE6B8", 0.0), (1, "#5A2E10", 0.0)],
                                                 360, 700, 900)))
    s.add(rect(0, 0, 720, 1560, fill=s.radial([(0, "#4A250C", 0.0), (0.7, "#4A250C", 0.0), (1, "#4A250C", 0.35)],
                                                 360, 780, 900)))
    s.save()


def bg_menu():
    s = Svg("bg_menu", 720, 1560)
    s.add(rect(0, 0, 720, 1560, fill=s.linear([(0, "#FFC766"), (0.6, "#F7A24E"), (1, "#EE8A44")], 0, 0, 0, 1560)))
    cx, cy = 360, 560
    for i in range(18):
        a0 = math.radians(i * 20)
        a1 = math.radians(i * 20 + 10)
        R = 1500
        s.add(poly([(cx, cy), (cx + R * math.cos(a0), cy + R * math.sin(a0)), (cx + R * math.cos(a1), cy + R * math.sin(a1))],
                   fill=WHITE, fill_opacity=0.10))
    s.add(circle(cx, cy, 520, fill=s.radial([(0, "#FFF4D0", 0.55), (1, "#FFF4D0", 0.0)], cx, cy, 520)))
    # The table edge at the bottom.
    wood(s, 0, 1260, 720, 300, seed=3)
    s.add(rect(0, 1252, 720, 16, fill=WOOD_LINE))
    s.add(rect(0, 1260, 720, 300, fill=s.linear([(0, "#4A250C", 0.25), (0.3, "#4A250C", 0.0)], 0, 1260, 0, 1560)))
    # Floating money, low contrast so titles stay legible.
    deco = []
    for (x, y, r) in ((90, 170, 34), (640, 260, 28), (70, 820, 26), (655, 900, 36), (130, 1120, 22), (590, 1150, 24)):
        deco.append(coin(x, y, r, sw=6))
    deco.append(banknote_at(520, 60, 150, 80, sw=6, rot=18))
    deco.append(banknote_at(20, 420, 140, 74, sw=6, rot=-20))
    deco.append(banknote_at(560, 560, 140, 74, sw=6, rot=26))
    s.add(g(deco, opacity=0.55))
    for (x, y, r) in ((210, 110, 16), (520, 420, 12), (250, 980, 14), (470, 1060, 18), (60, 640, 12)):
        s.add(sparkle(x, y, r, WHITE, fill_opacity=0.8))
    s.save()


def bg_plain():
    # Warm gradient behind setup screens that put a lot of text on screen.
    s = Svg("bg_warm", 720, 1560)
    s.add(rect(0, 0, 720, 1560, fill=s.linear([(0, "#FFD27E"), (1, "#F49A4E")], 0, 0, 0, 1560)))
    for i in range(0, 1560, 120):
        s.add(path(f"M0 {i + 60} H720", **line_style(WHITE, 2, stroke_opacity=0.12)))
    s.save()


def minigame():
    s = Svg("minigame_coin", 150, 150)
    s.add(coin(75, 72, 56))
    s.add(sparkle(126, 26, 14, WHITE))
    s.add(sparkle(22, 120, 10, WHITE))
    s.save()

    s = Svg("minigame_bad", 150, 150)
    s.add(path("M96 38 Q108 18 126 22", **line_style(INK, 8)))
    s.add(sparkle(128, 20, 14, GOLD, stroke=RED, stroke_width=3))
    s.add(rect(82, 34, 26, 22, 6, fill=BODY_KEY, **outlined(stroke_width=6), transform="rotate(30 95 45)"))
    s.add(circle(68, 88, 50, fill=BODY, **outlined()))
    s.add(path("M40 72 A34 34 0 0 1 62 50", **line_style(WHITE, 7, stroke_opacity=0.35)))
    # An angry face makes it read as "bad" at a glance.
    s.add(path("M46 80 L60 86 M90 80 L76 86", **line_style(RED_SOFT, 6)))
    s.add(path("M52 112 Q68 100 84 112", **line_style(RED_SOFT, 6)))
    s.save()

    s = Svg("minigame_pop", 180, 180)
    for i in range(8):
        a = math.radians(i * 45)
        x1, y1 = 90 + 52 * math.cos(a), 90 + 52 * math.sin(a)
        x2, y2 = 90 + 82 * math.cos(a), 90 + 82 * math.sin(a)
        s.add(path(f"M{fmt(x1)} {fmt(y1)} L{fmt(x2)} {fmt(y2)}", **line_style(GOLD, 10)))
    s.save()

    s = Svg("timebar_frame", 620, 72)
    s.add(rect(4, 4, 612, 64, 32, fill=BODY_DARK, **outlined()))
    s.add(rect(20, 18, 580, 36, 18, fill="#000000", fill_opacity=0.3))
    s.save()

    # Laid over the bar: the frame's ring with the track's rounded hole, so a plain bar shows round ends.
    s = Svg("timebar_rim", 620, 72)
    s.add(path("M8 36 A28 28 0 0 1 36 8 H584 A28 28 0 0 1 612 36 A28 28 0 0 1 584 64 H36 A28 28 0 0 1 8 36 Z "
               "M38 18 A18 18 0 0 0 20 36 A18 18 0 0 0 38 54 H582 A18 18 0 0 0 600 36 A18 18 0 0 0 582 18 Z",
               fill=BODY_DARK, fill_rule="evenodd"))
    s.add(rect(4, 4, 612, 64, 32, fill="none", **outlined()))
    s.add(rect(20, 18, 580, 36, 18, fill="none", stroke="#000000", stroke_width=3, stroke_opacity=0.35))
    s.save()

    # The game clock beside the time left.
    s = Svg("minigame_clock", 96, 96)
    s.add(rect(40, 4, 16, 12, 4, fill=RED, **outlined(stroke_width=6)))
    s.add(circle(48, 54, 36, fill=WHITE, **outlined()))
    s.add(path("M48 54 V34 M48 54 L62 62", **line_style(INK, 7)))
    s.add(circle(48, 54, 5, fill=INK))
    s.save()

    s = Svg("timebar_fill", 580, 36)
    s.add(rect(0, 0, 580, 36, fill=WHITE))
    s.add(rect(0, 4, 580, 8, fill="#E6E6E6"))
    s.save()

    s = Svg("minigame_header", 720, 200)
    s.add(path("M0 0 H720 V160 Q720 196 684 196 H36 Q0 196 0 160 Z", fill=BODY, stroke=INK, stroke_width=SW))
    s.add(path("M40 20 H680", **line_style(WHITE, 4, stroke_opacity=0.1)))
    s.save()

    for name, c1, c2, ray in (("minigame_success_bg", "#FFE38A", "#F6B93B", WHITE),
                              ("minigame_fail_bg", "#D8E4F0", "#9FB3C8", WHITE)):
        s = Svg(name, 620, 620)
        s.add(rect(4, 16, 612, 600, 48, fill=INK, fill_opacity=0.3))
        s.add(rect(4, 4, 612, 600, 48, fill=s.radial([(0, c1), (1, c2)], 310, 260, 420), **outlined()))
        cx, cy = 310, 250
        for i in range(12):
            a0 = math.radians(i * 30 - 90)
            a1 = math.radians(i * 30 - 78)
            R = 236
            s.add(poly([(cx, cy), (cx + R * math.cos(a0), cy + R * math.sin(a0)), (cx + R * math.cos(a1), cy + R * math.sin(a1))],
                       fill=ray, fill_opacity=0.25 if name.endswith("success_bg") else 0.15))
        s.add(rect(4, 4, 612, 600, 48, fill="none", **outlined()))
        if name == "minigame_success_bg":
            for (x, y, r) in ((84, 84, 32), (536, 100, 26), (80, 500, 24), (540, 490, 32)):
                s.add(star(x, y, r, fill=WHITE))
        else:
            for (x, y) in ((110, 110), (500, 130)):
                s.add(cloud(x, y, 0.7))
        s.save()


def cloud(cx, cy, k):
    d = (f"M{fmt(cx - 60 * k)} {fmt(cy + 20 * k)} a{fmt(26 * k)} {fmt(26 * k)} 0 0 1 {fmt(10 * k)} {fmt(-46 * k)} "
         f"a{fmt(36 * k)} {fmt(36 * k)} 0 0 1 {fmt(66 * k)} {fmt(-10 * k)} a{fmt(28 * k)} {fmt(28 * k)} 0 0 1 {fmt(44 * k)} {fmt(56 * k)} Z")
    return path(d, fill=WHITE, **outlined(stroke_width=6))


def help_pictures():
    # Bonus coin game: a table with coins popping up, a tapping hand and the time bar.
    s = Svg("help_bonus_game", 480, 360)
    s.add(rect(4, 4, 472, 352, 36, fill=s.linear([(0, "#D99A58"), (1, "#C98243")], 0, 0, 0, 360), **outlined()))
    s.add(rect(28, 24, 424, 40, 20, fill=BODY_DARK, **outlined(stroke_width=6)))
    s.add(rect(40, 34, 260, 20, 10, fill=GREEN_OK))
    for (x, y, r) in ((110, 150, 40), (340, 130, 34), (250, 250, 38), (390, 280, 28)):
        s.add(coin(x, y, r, sw=6))
    s.add(g([path(d, **line_style(WHITE, 6)) for d in ("M-50 -34 l-14 -12", "M-40 -52 l-6 -18", "M-20 -58 l4 -18")],
            transform="translate(250 250)"))
    s.add(g([hand_top(0, 0, 0.62)], transform="translate(290 300) rotate(-20)"))
    s.save()

    # Unexpected-event cards: a fan of a face-down card and a lucky and an unlucky face.
    s = Svg("help_unexpected_cards", 480, 360)
    def mini_card(fill, frame, rot, tx, ty, kind):
        items = [rect(-80, -114, 160, 228, 18, fill=fill, **outlined(stroke_width=7))]
        if kind == "back":
            items.append(rect(-66, -100, 132, 200, 12, fill="none", stroke=GOLD, stroke_width=5))
            items.append(circle(0, 0, 44, fill=GOLD, **outlined(stroke_width=6)))
            items.append(path("M-16 -14 C-16 -36 16 -38 16 -16 C16 -2 0 0 0 14", **line_style(INK, 10)))
            items.append(circle(0, 30, 6, fill=INK))
        else:
            items.append(rect(-66, -72, 132, 172, 10, fill=WHITE, **outlined(stroke_width=5)))
            items.append(star(0, -94, 12, sw=4) if kind == "good" else bolt(0, -94, 0.5, sw=4))
            for j in range(4):
                items.append(path(f"M-48 {-46 + j * 26} H{40 - (j % 2) * 26}", **line_style(GREY_SOFT, 8)))
            items.append(rect(-48, 58, 96, 28, 14, fill=frame, **outlined(stroke_width=5)))
        return g(items, transform=f"translate({tx} {ty}) rotate({rot})")
    s.add(ellipse(240, 336, 190, 14, fill=INK, fill_opacity=0.2))
    s.add(mini_card(RED, RED, -16, 140, 190, "bad"))
    s.add(mini_card(GREEN_OK, GREEN_OK, 16, 340, 190, "good"))
    s.add(mini_card("#3E4FA3", None, 0, 240, 172, "back"))
    s.add(sparkle(60, 50, 18, GOLD))
    s.add(sparkle(420, 44, 14, GOLD))
    s.save()

    # Playing with cards versus choosing a colour, for the card-mode choice.
    s = Svg("help_with_card", 300, 300)
    s.add(circle(150, 150, 140, fill=BLUE_SOFT, **outlined()))
    tmp = Svg("_t", 1, 1)
    card_face(tmp, PLAYER["red"][0], ((118, 226), (172, 226)), sw=9)
    s.add(g(tmp.body, transform="translate(150 150) rotate(-12) scale(0.62) translate(-100 -160)"))
    s.save()

    s = Svg("help_with_colour", 300, 300)
    s.add(circle(150, 150, 140, fill=PURPLE_SOFT, **outlined()))
    pos = [(96, 104), (150, 104), (204, 104), (96, 170), (150, 170), (204, 170)]
    order = ["red", "green", "blue", "purple", "yellow", "grey"]
    for (x, y), n in zip(pos, order):
        s.add(circle(x, y, 24, fill=PLAYER[n][0], **outlined(stroke_width=6)))
    s.add(g([hand_top(0, 0, 0.55)], transform="translate(190 236) rotate(-15)"))
    s.save()


def build():
    bg_table()
    bg_menu()
    bg_plain()
    minigame()
    help_pictures()
