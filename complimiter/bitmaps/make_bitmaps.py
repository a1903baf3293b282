#!/usr/bin/python3
"""Draws Lumaverd's three editor bitmaps and writes them as BMP files beside this script.

    101 knob_strip.bmp  7095 x 55, 32 bits: 129 knob frames of 55 x 55, frame k at value k / 128
    111 background.bmp   550 x 170, 24 bits: the whole window
    113 led.bmp           20 x 16, 24 bits: a toggle's light, on

The editor copies the knob frames (55 x 54) and the light over the background at fixed places, so
the panel under those places only changes from row to row, and each knob frame and the light carry
the panel's own pixels around their shapes.

Needs Debian's python3-numpy, python3-pil and fonts-dejavu-core / fonts-dejavu-extra.
Run: python3 make_bitmaps.py
"""

import math
import os

import numpy as np
from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = "/usr/share/fonts/truetype/dejavu/"

WIDTH, HEIGHT = 550, 170
KNOB_SIZE = 55
KNOB_FRAMES = 129
KNOB_ROW_TOP = 56
KNOB_LEFTS = [14, 74, 134, 368, 428, 488]
KNOB_NAMES = ["ATTACK", "RELEASE", "OUTPUT", "RATIO", "THRESHOLD", "DEPTH"]
LIGHT_SIZE = (20, 16)
LIGHT_TOP = 131
LIGHT_LEFTS = [154, 385, 503]
LIGHT_NAMES = ["AUTO", "LIMITER", "SOFTCLIP"]
METER_LEFT, METER_WIDTH = 18, 79
METER_TOPS = [126, 135, 144]
METER_NAMES = ["IN", "GR", "OUT"]
DISPLAY = (229, 33, 326, 128)  # left, top, right, bottom of the read-out window
LINK = (2, 161, 106, 170)

# Colours (red, green, blue)
PANEL_TOP = np.array([52, 60, 72], float)
PANEL_BOTTOM = np.array([33, 39, 48], float)
ENGRAVE_DARK = np.array([18, 22, 28], float)
ENGRAVE_LIGHT = np.array([74, 84, 98], float)
LABEL = (176, 188, 202)
TITLE = (232, 238, 244)
SUBTITLE = (132, 146, 162)
ACCENT = np.array([79, 214, 160], float)
ACCENT_TEXT = (96, 214, 168)
TRACK = np.array([17, 21, 27], float)
DISPLAY_TOP = np.array([214, 224, 234], float)
DISPLAY_BOTTOM = np.array([192, 205, 218], float)


def font(name, size):
    return ImageFont.truetype(FONTS + name, size)


def panel_rows():
    """The panel's colour per row: a soft vertical shade with a fine brushed grain."""
    rng = np.random.default_rng(1701)
    grain = np.convolve(rng.normal(0.0, 1.0, HEIGHT + 4), [0.25, 0.5, 0.25], mode="same")[2:-2]
    t = np.linspace(0.0, 1.0, HEIGHT)[:, None]
    rows = PANEL_TOP * (1 - t) + PANEL_BOTTOM * t + grain[:, None] * 1.6
    return rows  # HEIGHT x 3


def coverage(distance):
    """Anti-aliased coverage of a shape from its signed distance in pixels (inside below 0)."""
    return np.clip(0.5 - distance, 0.0, 1.0)


def over(image, colour, alpha):
    """Paints a colour (one colour, or one per pixel) over the image with the given alpha."""
    alpha = np.clip(alpha, 0.0, 1.0)[..., None]
    image[...] = image * (1 - alpha) + np.asarray(colour, float) * alpha


def pixel_grid(width, height, left=0.0, top=0.0):
    ys, xs = np.mgrid[0:height, 0:width].astype(float)
    return xs + 0.5 - left, ys + 0.5 - top


def rounded_rect_distance(x, y, left, top, right, bottom, radius):
    cx, cy = (left + right) / 2, (top + bottom) / 2
    hx, hy = (right - left) / 2 - radius, (bottom - top) / 2 - radius
    qx, qy = np.abs(x - cx) - hx, np.abs(y - cy) - hy
    outside = np.hypot(np.maximum(qx, 0), np.maximum(qy, 0))
    inside = np.minimum(np.maximum(qx, qy), 0)
    return outside + inside - radius


def vertical_gradient(y, top, bottom, top_colour, bottom_colour):
    t = np.clip((y - top) / max(bottom - top, 1e-6), 0, 1)[..., None]
    return top_colour * (1 - t) + bottom_colour * t


# ---------------------------------------------------------------------------------------------
# Knob


KNOB_CENTRE = (27.5, 27.5)
SWEEP_START = -135.0  # degrees clockwise from straight up
SWEEP = 270.0
RING_RADIUS = 23.5
RING_WIDTH = 3.0
BODY_RADIUS = 17.0


def arc_distance(x, y, centre, radius, width, start, end):
    """Signed distance to an arc with round ends, angles in degrees clockwise from up."""
    dx, dy = x - centre[0], y - centre[1]
    angle = np.degrees(np.arctan2(dx, -dy))
    inside = (angle >= start) & (angle <= end)
    ring = np.abs(np.hypot(dx, dy) - radius) - width / 2
    ends = []
    for a in (start, end):
        ex = centre[0] + radius * math.sin(math.radians(a))
        ey = centre[1] - radius * math.cos(math.radians(a))
        ends.append(np.hypot(x - ex, y - ey) - width / 2)
    return np.where(inside, ring, np.minimum(ends[0], ends[1]))


def segment_distance(x, y, a, b, width):
    px, py = x - a[0], y - a[1]
    bx, by = b[0] - a[0], b[1] - a[1]
    h = np.clip((px * bx + py * by) / (bx * bx + by * by), 0, 1)
    return np.hypot(px - bx * h, py - by * h) - width / 2


def knob_frame(value, panel):
    """One 55 x 55 frame for a value 0..1 over the panel rows under the knobs."""
    size = KNOB_SIZE
    image = np.repeat(panel[KNOB_ROW_TOP:KNOB_ROW_TOP + size][:, None, :], size, axis=1).copy()
    x, y = pixel_grid(size, size)
    cx, cy = KNOB_CENTRE
    r = np.hypot(x - cx, y - cy)

    # The scale: a dark groove over the whole sweep, lit from its start to the value.
    over(image, ENGRAVE_LIGHT, coverage(arc_distance(x, y + 0.8, KNOB_CENTRE, RING_RADIUS, RING_WIDTH + 1.2,
                                                     SWEEP_START, SWEEP_START + SWEEP)) * 0.35)
    over(image, TRACK, coverage(arc_distance(x, y, KNOB_CENTRE, RING_RADIUS, RING_WIDTH + 1.0,
                                             SWEEP_START, SWEEP_START + SWEEP)))
    if value > 0:
        end = SWEEP_START + SWEEP * value
        glow = arc_distance(x, y, KNOB_CENTRE, RING_RADIUS, RING_WIDTH, SWEEP_START, end)
        over(image, ACCENT, np.clip(1.0 - (glow + 0.5) / 3.0, 0, 1) ** 2 * 0.35)
        over(image, ACCENT, coverage(glow))
        over(image, np.array([200, 255, 230], float),
             coverage(arc_distance(x, y, KNOB_CENTRE, RING_RADIUS, 0.9, SWEEP_START, end)) * 0.45)

    # Soft shadow under the body.
    shadow = np.hypot(x - cx, y - cy - 1.8) - BODY_RADIUS
    over(image, np.zeros(3), np.clip(1 - (shadow + 0.5) / 4.0, 0, 1) ** 1.6 * 0.55)

    # Body: a brushed metal skirt with a bevelled edge and a darker cap.
    skirt = vertical_gradient(y, cy - BODY_RADIUS, cy + BODY_RADIUS,
                              np.array([118, 128, 141], float), np.array([44, 50, 59], float))
    over(image, skirt, coverage(r - BODY_RADIUS))
    over(image, np.array([22, 26, 32], float), coverage(np.abs(r - BODY_RADIUS + 0.5) - 0.5) * 0.8)
    theta = np.arctan2(y - cy, x - cx)
    sheen = 0.5 + 0.5 * np.cos(2 * (theta + math.radians(60)))
    cap = vertical_gradient(y, cy - 14, cy + 14, np.array([78, 87, 99], float), np.array([48, 55, 65], float))
    cap = cap + (sheen[..., None] * 18.0)
    over(image, np.array([30, 35, 42], float), coverage(r - 14.6))
    over(image, cap, coverage(r - 13.8))
    over(image, np.array([150, 160, 172], float), coverage(np.abs(r - 13.3) - 0.35) * np.clip(-(y - cy) / 14, 0, 1) * 0.6)

    # The pointer.
    angle = math.radians(SWEEP_START + SWEEP * value)
    direction = (math.sin(angle), -math.cos(angle))
    inner = (cx + direction[0] * 5.0, cy + direction[1] * 5.0)
    outer = (cx + direction[0] * 12.2, cy + direction[1] * 12.2)
    over(image, np.zeros(3), coverage(segment_distance(x, y - 0.7, inner, outer, 2.6)) * 0.4)
    over(image, np.array([236, 244, 248], float), coverage(segment_distance(x, y, inner, outer, 2.2)))
    return image


def knob_strip(panel):
    frames = [knob_frame(k / (KNOB_FRAMES - 1), panel) for k in range(KNOB_FRAMES)]
    return np.concatenate(frames, axis=1)


# ---------------------------------------------------------------------------------------------
# Toggle light


def light(lit, panel):
    width, height = LIGHT_SIZE
    image = np.repeat(panel[LIGHT_TOP:LIGHT_TOP + height][:, None, :], width, axis=1).copy()
    x, y = pixel_grid(width, height)

    # A square key: a dark frame, a raised face, and a lamp window in its middle.
    over(image, ENGRAVE_DARK, coverage(rounded_rect_distance(x, y, 0, 0, width, height, 2.5)))
    face = vertical_gradient(y, 1, height - 1, np.array([92, 102, 116], float), np.array([50, 57, 67], float))
    over(image, face, coverage(rounded_rect_distance(x, y, 1, 1, width - 1, height - 1, 2.0)))
    over(image, np.array([64, 72, 84], float), coverage(rounded_rect_distance(x, y, 2, 2.5, width - 2, height - 1.5, 1.5)))
    window = rounded_rect_distance(x, y, 5, 5, width - 5, height - 5, 1.5)
    over(image, np.array([14, 18, 22], float), coverage(rounded_rect_distance(x, y, 4, 4, width - 4, height - 4, 2.0)))
    if lit:
        lamp = vertical_gradient(y, 5, height - 5, np.array([176, 255, 222], float), np.array([60, 206, 150], float))
        over(image, lamp, coverage(window))
        over(image, ACCENT, np.clip(1 - (rounded_rect_distance(x, y, 5, 5, width - 5, height - 5, 1.5) + 0.5) / 3.5,
                                     0, 1) ** 2 * 0.45 * (window > 0))
        over(image, np.array([255, 255, 255], float), coverage(rounded_rect_distance(x, y, 6, 5.6, width - 6, 7.2, 0.8)) * 0.6)
    else:
        lamp = vertical_gradient(y, 5, height - 5, np.array([34, 58, 50], float), np.array([24, 40, 35], float))
        over(image, lamp, coverage(window))
        over(image, np.array([120, 140, 134], float), coverage(rounded_rect_distance(x, y, 6, 5.6, width - 6, 6.6, 0.5)) * 0.25)
    return image


# ---------------------------------------------------------------------------------------------
# Background


def engraved_line(image, x0, x1, y):
    image[y, x0:x1] = image[y, x0:x1] * 0.35 + ENGRAVE_DARK * 0.65
    image[y + 1, x0:x1] = image[y + 1, x0:x1] * 0.7 + ENGRAVE_LIGHT * 0.3


def background(panel):
    image = np.repeat(panel[:, None, :], WIDTH, axis=1).copy()
    x, y = pixel_grid(WIDTH, HEIGHT)

    # Header band with an engraved rule under it.
    over(image, np.array([20, 24, 30], float), (y < 29) * 0.35)
    engraved_line(image, 0, WIDTH, 29)

    # Section rules over the two knob groups.
    engraved_line(image, 14, 189, 38)
    engraved_line(image, 368, 543, 38)

    # Read-out window: a dark bezel around a pale display.
    left, top, right, bottom = DISPLAY
    over(image, ENGRAVE_LIGHT, coverage(rounded_rect_distance(x, y - 1, left - 3, top - 3, right + 3, bottom + 3, 5)) * 0.5)
    over(image, np.array([12, 15, 19], float), coverage(rounded_rect_distance(x, y, left - 3, top - 3, right + 3, bottom + 3, 5)))
    over(image, vertical_gradient(y, top, bottom, DISPLAY_TOP, DISPLAY_BOTTOM),
         coverage(rounded_rect_distance(x, y, left, top, right, bottom, 3)))
    inner = rounded_rect_distance(x, y, left, top, right, bottom, 3)
    over(image, np.array([60, 72, 92], float), np.clip(1 - (-inner) / 3.0, 0, 1) * (inner < 0) * 0.35)
    over(image, np.array([255, 255, 255], float), coverage(rounded_rect_distance(x, y, left + 3, top + 1.5, right - 3, top + 2.5, 0.5)) * 0.25)

    # Meter well with three dark tracks.
    over(image, ENGRAVE_LIGHT, coverage(rounded_rect_distance(x, y - 1, 12, 121, 101, 151, 4)) * 0.45)
    over(image, np.array([16, 19, 24], float), coverage(rounded_rect_distance(x, y, 12, 121, 101, 151, 4)))
    for top in METER_TOPS:
        over(image, np.array([33, 39, 48], float), coverage(rounded_rect_distance(x, y, METER_LEFT - 1, top - 1,
                                                                              METER_LEFT + METER_WIDTH + 1, top + 4, 1)))
        over(image, TRACK, coverage(rounded_rect_distance(x, y, METER_LEFT, top, METER_LEFT + METER_WIDTH, top + 3, 0.5)))
    # Scale marks between the tracks at the peak bars' -20, -12, -6 and -3 dBFS.
    for level_db in (-20, -12, -6, -3):
        peak = 10 ** (level_db / 20)
        mark = METER_LEFT + int(79 * math.atan(2 * peak))
        for top in (131, 140):
            image[top:top + 2, mark] = image[top:top + 2, mark] * 0.4 + np.array([90, 102, 118]) * 0.6

    # The toggles' keys, dark.
    off = light(False, panel)
    for left in LIGHT_LEFTS:
        image[LIGHT_TOP:LIGHT_TOP + LIGHT_SIZE[1], left:left + LIGHT_SIZE[0]] = off

    return image


def draw_text(canvas, position, text, face, fill, anchor="la", spacing=0.0):
    """Text with optional letter spacing; anchor as in PIL (horizontal l/m/r, vertical a/m/s)."""
    draw = ImageDraw.Draw(canvas)
    if spacing == 0.0:
        draw.text(position, text, font=face, fill=fill, anchor=anchor)
        return
    widths = [face.getlength(c) for c in text]
    total = sum(widths) + spacing * (len(text) - 1)
    x0 = position[0] - {"l": 0, "m": total / 2, "r": total}[anchor[0]]
    for c, w in zip(text, widths):
        draw.text((x0, position[1]), c, font=face, fill=fill, anchor="l" + anchor[1])
        x0 += w + spacing


def engraved_text(canvas, position, text, face, fill, anchor="la", spacing=0.0):
    x, y = position
    draw_text(canvas, (x, y + 1), text, face, (16, 19, 24), anchor, spacing)
    draw_text(canvas, position, text, face, fill, anchor, spacing)


def label_background(canvas):
    title = font("DejaVuSans-Bold.ttf", 17)
    tagline = font("DejaVuSansCondensed.ttf", 10)
    maker = font("DejaVuSans-Bold.ttf", 11)
    small = font("DejaVuSansCondensed-Bold.ttf", 8)
    tiny = font("DejaVuSansCondensed-Bold.ttf", 7)
    link = font("DejaVuSansCondensed.ttf", 8)

    engraved_text(canvas, (14, 15), "LUMAVERD", title, TITLE, "lm", 1.6)
    title_end = 14 + sum(title.getlength(c) for c in "LUMAVERD") + 1.6 * 7
    draw = ImageDraw.Draw(canvas)
    draw.rectangle((title_end + 8, 9, title_end + 9, 22), fill=tuple(int(c) for c in ACCENT))
    engraved_text(canvas, (title_end + 17, 16), "COMPRESSOR  /  LIMITER", tagline, SUBTITLE, "lm", 0.6)
    engraved_text(canvas, (536, 15), "KESTRUNE", maker, (158, 170, 184), "rm", 2.0)

    for left, name in zip(KNOB_LEFTS, KNOB_NAMES):
        engraved_text(canvas, (left + 27.5, 49), name, small, LABEL, "mm", 0.8)
    for left, name in zip(LIGHT_LEFTS, LIGHT_NAMES):
        engraved_text(canvas, (left + 10, 153), name, tiny, LABEL, "mm", 0.6)
    for top, name in zip(METER_TOPS, METER_NAMES):
        engraved_text(canvas, (104, top + 1.5), name, tiny, LABEL, "lm", 0.5)

    address = "kestrune.example"
    engraved_text(canvas, (5, 165), address, link, ACCENT_TEXT, "lm", 0.3)
    address_end = 5 + sum(link.getlength(c) for c in address) + 0.3 * (len(address) - 1)
    draw.text((address_end + 3, 164.5), "\u203a", font=font("DejaVuSans-Bold.ttf", 9), fill=ACCENT_TEXT, anchor="lm")


def to_image(array):
    return Image.fromarray(np.clip(np.rint(array), 0, 255).astype(np.uint8), "RGB")


def main():
    panel = panel_rows()

    strip = to_image(knob_strip(panel)).convert("RGBA")  # 32 bits, opaque
    assert strip.size == (KNOB_SIZE * KNOB_FRAMES, KNOB_SIZE)
    strip.save(os.path.join(HERE, "knob_strip.bmp"))

    canvas = to_image(background(panel))
    label_background(canvas)
    assert canvas.size == (WIDTH, HEIGHT)
    canvas.save(os.path.join(HERE, "background.bmp"))

    lamp = to_image(light(True, panel))
    assert lamp.size == LIGHT_SIZE
    lamp.save(os.path.join(HERE, "led.bmp"))


if __name__ == "__main__":
    main()
