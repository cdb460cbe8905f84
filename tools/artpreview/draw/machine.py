from base import *


def lcd(s, x, y, w, h, r=18):
    """Green display with a bezel-less face and a soft glare."""
    s.add(rect(x, y, w, h, r, fill=s.linear([(0, "#BDE6A2"), (1, LCD)], 0, y, 0, y + h)))
    s.add(path(f"M{x + w * 0.55} {y} L{x + w * 0.75} {y} L{x + w * 0.45} {y + h} L{x + w * 0.25} {y + h} Z",
               fill=WHITE, fill_opacity=0.10))
    s.add(path(f"M{x + 24} {y + 16} H{x + w * 0.35}", **line_style(WHITE, 6, stroke_opacity=0.4)))


def body_shell(s, w, h):
    s.add(rect(4, 18, w - 8, h - 22, 64, fill=INK, fill_opacity=0.3))
    s.add(rect(4, 4, w - 8, h - 22, 64, fill=s.linear([(0, "#444352"), (1, BODY)], 0, 0, 0, h), **outlined()))
    s.add(rect(18, 18, w - 36, h - 50, 52, fill="none", stroke=WHITE, stroke_width=4, stroke_opacity=0.08))


def slot(s, w):
    s.add(rect(70, 22, w - 140, 26, 13, fill=BODY_DARK, stroke="#17161C", stroke_width=4))
    s.add(path(f"M86 40 H{w - 86}", **line_style("#000000", 4, stroke_opacity=0.5)))


def display(s, x, y, w, h):
    s.add(rect(x, y, w, h, 34, fill=BODY_DARK, stroke="#17161C", stroke_width=4))
    lcd(s, x + 18, y + 18, w - 36, h - 36)
    # Status light.
    s.add(circle(x + w - 26, y + h + 22, 8, fill="#6FE08A", stroke="#17161C", stroke_width=3))


def reader_pad(s, x, y, w, h):
    s.add(rect(x, y, w, h, 32, fill=BODY_LIGHT, stroke="#17161C", stroke_width=4))
    s.add(rect(x + 10, y + 10, w - 20, 10, 5, fill="#000000", fill_opacity=0.12))


def keypad_look(s, x, y, w, rows=4):
    kw, kh, gap = 150, 40, 10
    gx = (w - 3 * kw) / 2
    for r in range(rows):
        for c in range(3):
            kx = x + c * (kw + gx)
            ky = y + r * (kh + gap)
            if r == rows - 1:
                face = (RED, GOLD, GREEN_OK)[c]
            else:
                face = BODY_KEY
            s.add(rect(kx, ky + 4, kw, kh, 12, fill="#17161C"))
            s.add(rect(kx, ky, kw, kh, 12, fill=face))
            s.add(path(f"M{kx + 16} {ky + 9} H{kx + kw - 16}", **line_style(WHITE, 4, stroke_opacity=0.22)))


def build():
    w, h = 600, 1000
    s = Svg("machine_body", w, h)
    body_shell(s, w, h)
    slot(s, w)
    display(s, 44, 80, 512, 300)
    reader_pad(s, 44, 424, 512, 336)
    keypad_look(s, 44, 784, 512)
    s.save()

    w, h = 600, 760
    s = Svg("machine_small", w, h)
    body_shell(s, w, h)
    slot(s, w)
    display(s, 44, 80, 512, 250)
    reader_pad(s, 44, 374, 512, 340)
    s.save()

    s = Svg("machine_display", 520, 280)
    display(s, 4, 4, 512, 240)
    s.save()

    s = Svg("machine_slot", 560, 64)
    s.add(rect(4, 4, 552, 56, 28, fill=BODY, **outlined()))
    s.add(rect(40, 22, 480, 20, 10, fill="#17161C"))
    s.save()

    s = Svg("machine_pad", 520, 340)
    reader_pad(s, 4, 4, 512, 332)
    s.save()

    # Dashed area where a card is laid; drawn light, for the dark pad.
    s = Svg("card_area", 480, 300)
    s.add(rect(6, 6, 468, 288, 30, fill=WHITE, fill_opacity=0.06, stroke=WHITE, stroke_width=6,
               stroke_opacity=0.75, stroke_dasharray="26 16"))
    cx, cy = 240, 150
    s.add(g([
        rect(-50, -80, 100, 160, 16, fill=WHITE, fill_opacity=0.14, stroke=WHITE, stroke_width=6, stroke_opacity=0.5),
        circle(-18, -40, 10, fill=WHITE, fill_opacity=0.5),
        circle(18, 40, 10, fill=WHITE, fill_opacity=0.5),
    ], transform=f"translate({cx} {cy}) rotate(90)"))
    s.save()
