#!/usr/bin/python3
"""Draws Ombrisk's window background, background.png: an opaque 928 x 928 8-bit RGB picture that
the editor shows at half size.

A night sky with an eclipsed sun over a ridge and still water, ripples spreading on the water, the
product name above, and a calm dark control panel over the lower third (rows 592 to 916), where the
editor places its captions, sliders, read-outs and the pass-through button.

Needs numpy and Pillow (Debian: python3-numpy, python3-pil) and the URW base 35 fonts
(fonts-urw-base35). Run it from anywhere; it writes background.png beside itself. The output is the
same on every run (fixed random seed).
"""

import os

import numpy as np
from PIL import Image, ImageDraw, ImageFilter, ImageFont

SIZE = 928
HERE = os.path.dirname(os.path.abspath(__file__))
FONT_DIR = "/usr/share/fonts/opentype/urw-base35"
TITLE_FONT = os.path.join(FONT_DIR, "URWGothic-Demi.otf")
SMALL_FONT = os.path.join(FONT_DIR, "URWGothic-Book.otf")

# Scene geometry, in picture pixels.
SUN_CENTRE = (464.0, 286.0)
SUN_RADIUS = 84.0
HORIZON = 520.0
PANEL = (16, 592, 912, 916)          # left, top, right, bottom
PANEL_RADIUS = 22
# Where the editor's slider text boxes land (80 x 20 at half size, right end of each slider row).
READOUTS = [(744, 632, 904, 672), (744, 710, 904, 750)]

CORAL = np.array([255, 127, 80], dtype=np.float64)
AZURE = np.array([240, 255, 255], dtype=np.float64)
EMBER = np.array([255, 186, 128], dtype=np.float64)
HAZE = np.array([120, 170, 215], dtype=np.float64)

rng = np.random.default_rng(928)
ys, xs = np.mgrid[0:SIZE, 0:SIZE].astype(np.float64)


def lerp(a, b, t):
    t = np.clip(t, 0.0, 1.0)[..., None]
    return a * (1.0 - t) + b * t


def sky():
    top = np.array([7, 10, 22], dtype=np.float64)
    low = np.array([24, 30, 54], dtype=np.float64)
    return lerp(top, low, (ys / HORIZON) ** 1.6)


def corona_light(x, y):
    """Light of the eclipsed sun at (x, y): a thin coral rim, warm inner streamers, a blue haze."""
    dx, dy = x - SUN_CENTRE[0], y - SUN_CENTRE[1]
    r = np.hypot(dx, dy)
    theta = np.arctan2(dy, dx)
    outside = np.clip((r - SUN_RADIUS) / 1.5 + 0.5, 0.0, 1.0)
    d = np.maximum(r - SUN_RADIUS, 0.0)

    streamers = (1.0
                 + 0.30 * np.sin(5.0 * theta + 0.7)
                 + 0.20 * np.sin(9.0 * theta + 2.1)
                 + 0.12 * np.sin(17.0 * theta + 4.0)
                 + 0.08 * np.sin(29.0 * theta + 1.3))
    inner = np.exp(-d / 26.0) * 1.15 * streamers
    outer = np.exp(-d / 120.0) * 0.42 * (0.8 + 0.2 * streamers)
    rim = np.exp(-((r - SUN_RADIUS) / 2.2) ** 2) * 0.9

    light = (EMBER * inner[..., None] * 0.85
             + HAZE * outer[..., None]
             + CORAL * rim[..., None])
    return light * outside[..., None], outside


def sun_disc(image, outside):
    """The moon's dark disc with a faint limb glow."""
    dx, dy = xs - SUN_CENTRE[0], ys - SUN_CENTRE[1]
    r = np.hypot(dx, dy) / SUN_RADIUS
    disc = np.array([8, 10, 18], dtype=np.float64) + np.array([10, 12, 22]) * (r ** 6)[..., None]
    inside = 1.0 - outside
    return image * outside[..., None] + disc * inside[..., None]


def stars(image):
    count = 260
    sx = rng.uniform(0, SIZE, count)
    sy = rng.uniform(0, HORIZON - 30, count)
    bright = rng.uniform(0.15, 1.0, count) ** 2.2
    sigma = rng.uniform(0.55, 1.1, count)
    field = np.zeros((SIZE, SIZE))
    for x0, y0, b, s in zip(sx, sy, bright, sigma):
        dist = np.hypot(x0 - SUN_CENTRE[0], y0 - SUN_CENTRE[1])
        if dist < SUN_RADIUS * 2.2:
            continue
        x_lo, x_hi = int(max(x0 - 4, 0)), int(min(x0 + 5, SIZE))
        y_lo, y_hi = int(max(y0 - 4, 0)), int(min(y0 + 5, SIZE))
        gx = xs[y_lo:y_hi, x_lo:x_hi] + 0.5 - x0
        gy = ys[y_lo:y_hi, x_lo:x_hi] + 0.5 - y0
        field[y_lo:y_hi, x_lo:x_hi] += b * np.exp(-(gx ** 2 + gy ** 2) / (2 * s * s))
    tint = np.array([205, 225, 255], dtype=np.float64)
    return image + tint * np.clip(field, 0, 1)[..., None] * 0.9


def ridge_height(x):
    return (HORIZON - 18.0
            - 22.0 * np.exp(-((x - 150.0) / 120.0) ** 2)
            - 34.0 * np.exp(-((x - 760.0) / 150.0) ** 2)
            - 6.0 * np.sin(x / 23.0) * np.sin(x / 61.0)
            - 3.0 * np.sin(x / 7.3 + 1.0))


def ridge(image):
    top = ridge_height(xs[0])
    cover = np.clip(ys - top[None, :] + 0.5, 0.0, 1.0) * (ys < HORIZON)
    rock = lerp(np.array([12, 14, 24.0]), np.array([7, 8, 14.0]), (ys - 440.0) / 80.0)
    # The ridge's crest catches a little of the corona.
    crest = np.exp(-((ys - top[None, :]) / 2.0) ** 2) * np.exp(-np.abs(xs - SUN_CENTRE[0]) / 260.0)
    rock = rock + CORAL * 0.10 * crest[..., None]
    return image * (1 - cover[..., None]) + rock * cover[..., None]


def water(image, clear_sky):
    below = ys >= HORIZON
    depth = np.clip(ys - HORIZON, 0, None)
    # The sky mirrored at the horizon, squashed and darkened.
    mirror_y = np.clip(HORIZON - depth * 2.2, 0, SIZE - 1).astype(int)
    reflected = clear_sky[mirror_y, xs.astype(int)] * 0.45
    deep = np.array([6, 9, 16], dtype=np.float64)
    surface = lerp(reflected, deep, np.clip(depth / 80.0, 0, 1) * 0.55)

    # The corona's glitter path: broken horizontal streaks in a column below the sun.
    column = np.exp(-np.abs(xs - SUN_CENTRE[0]) / (38.0 + depth * 0.9))
    waves = np.sin(depth * 1.3 + 1.5 * np.sin(xs / 17.0)) * (0.55 + 0.45 * np.sin(xs / 9.0 + depth * 0.4))
    streaks = np.clip(waves, 0, 1) ** 3
    glitter = column * streaks * np.exp(-depth / 45.0)
    surface = surface + EMBER * 1.1 * glitter[..., None] + HAZE * 0.10 * (column * np.exp(-depth / 40.0))[..., None]

    # Ripples spreading from a point on the water, fading as they widen.
    cx, cy = SUN_CENTRE[0], HORIZON + 40.0
    re = np.hypot((xs - cx) / 1.0, (ys - cy) / 0.16)
    rings = np.zeros_like(re)
    for k in range(1, 9):
        radius = 42.0 * k ** 1.12
        width = 1.3 + 0.25 * k
        rings += np.exp(-((re - radius) / width) ** 2) * np.exp(-radius / 190.0)
    surface = surface + (AZURE * 0.22 + CORAL * 0.08) * rings[..., None]
    # Shoreline glint under the ridge.
    glint = np.exp(-((ys - HORIZON - 1.0) / 1.2) ** 2) * np.exp(-np.abs(xs - SUN_CENTRE[0]) / 140.0)
    surface = surface + CORAL * 0.25 * glint[..., None]
    return np.where(below[..., None], surface, image)


def vignette(image):
    r = np.hypot((xs - SIZE / 2) / (SIZE / 2), (ys - SIZE * 0.42) / (SIZE / 2))
    return image * (1.0 - 0.28 * np.clip(r - 0.55, 0, 1) ** 1.5)[..., None]


def rounded_mask(box, radius, supersample=4):
    left, top, right, bottom = box
    big = Image.new("L", (SIZE * supersample, SIZE * supersample), 0)
    ImageDraw.Draw(big).rounded_rectangle(
        [left * supersample, top * supersample, right * supersample - 1, bottom * supersample - 1],
        radius=radius * supersample, fill=255)
    return np.asarray(big.resize((SIZE, SIZE), Image.LANCZOS), dtype=np.float64) / 255.0


def blurred(mask, radius):
    img = Image.fromarray(np.clip(mask * 255, 0, 255).astype(np.uint8))
    return np.asarray(img.filter(ImageFilter.GaussianBlur(radius)), dtype=np.float64) / 255.0


def panel(image):
    body = rounded_mask(PANEL, PANEL_RADIUS)
    left, top, right, bottom = PANEL
    inset = rounded_mask((left + 2, top + 2, right - 2, bottom - 2), PANEL_RADIUS - 2)

    shadow = blurred(rounded_mask((left, top + 6, right, bottom + 6), PANEL_RADIUS), 10)
    image = image * (1.0 - 0.65 * shadow)[..., None]

    fill = lerp(np.array([22, 26, 37.0]), np.array([12, 14, 21.0]), (ys - top) / (bottom - top))
    # A faint brushed grain, too fine to distract from the controls.
    grain = rng.normal(0.0, 1.0, (SIZE, SIZE))
    streak = np.repeat(rng.normal(0.0, 1.0, (SIZE, 1)), SIZE, axis=1)
    fill = fill + (0.6 * grain + 0.8 * streak)[..., None]

    border_top = np.array([96, 106, 128.0])
    border_low = np.array([40, 46, 60.0])
    border = lerp(border_top, border_low, (ys - top) / 40.0)
    edge = body - inset
    image = image * (1 - body[..., None]) + fill * inset[..., None] + border * edge[..., None]

    # A thin coral line under the panel's top edge, the product's accent colour.
    accent = np.exp(-((ys - (top + 9.0)) / 0.8) ** 2) * np.clip(1.0 - np.abs(xs - 464.0) / 330.0, 0, 1) ** 0.8
    image = image + CORAL * 0.35 * accent[..., None] * inset[..., None]

    for box in READOUTS:
        well = rounded_mask(box, 8)
        well_inset = rounded_mask((box[0] + 1, box[1] + 2, box[2] - 1, box[3] - 1), 7)
        lip = well - well_inset
        image = (image * (1 - well[..., None])
                 + np.array([5, 6, 10.0]) * well_inset[..., None]
                 + np.array([2, 3, 6.0]) * np.clip(lip, 0, 1)[..., None])
        # Lower lip catches light.
        under = rounded_mask((box[0], box[1] + 2, box[2], box[3] + 2), 8) - well
        image = image + np.array([34, 38, 50.0]) * np.clip(under, 0, 1)[..., None]
    return image


def spaced_text(text, font_path, size, spacing):
    font = ImageFont.truetype(font_path, size)
    widths = [font.getlength(ch) for ch in text]
    total = sum(widths) + spacing * (len(text) - 1)
    return font, widths, total


def draw_spaced(mask_draw, text, font, widths, x, y, spacing):
    for ch, w in zip(text, widths):
        mask_draw.text((x, y), ch, font=font, fill=255)
        x += w + spacing


def text_mask(text, font_path, size, spacing, centre_x=None, left=None, top=0.0):
    font, widths, total = spaced_text(text, font_path, size, spacing)
    x = centre_x - total / 2 if centre_x is not None else left
    mask = Image.new("L", (SIZE, SIZE), 0)
    draw_spaced(ImageDraw.Draw(mask), text, font, widths, x, top, spacing)
    return np.asarray(mask, dtype=np.float64) / 255.0


def lettering(image):
    title = text_mask("OMBRISK", TITLE_FONT, 66, 22, centre_x=SIZE / 2 + 11, top=38)
    glow = blurred(title, 9)
    image = image + HAZE * 0.55 * glow[..., None]
    image = image * (1 - title[..., None]) + np.array([232, 244, 250.0]) * title[..., None]

    subtitle = text_mask("STEREO REVERB", SMALL_FONT, 21, 9, centre_x=SIZE / 2 + 4.5, top=116)
    image = image * (1 - subtitle[..., None]) + CORAL * subtitle[..., None]

    maker = text_mask("KESTRUNE", TITLE_FONT, 20, 7, left=56, top=871)
    image = image * (1 - 0.8 * maker[..., None]) + np.array([132, 146, 168.0]) * 0.8 * maker[..., None]
    return image


def frame(image):
    edge = np.minimum(np.minimum(xs, SIZE - 1 - xs), np.minimum(ys, SIZE - 1 - ys))
    light = np.exp(-edge / 1.2) * 26.0
    return image + light[..., None]


def main():
    clear_sky = sky()
    corona, outside = corona_light(xs, ys)
    image = stars(clear_sky)
    image = image + corona
    image = sun_disc(image, outside)
    image = ridge(image)
    image = water(image, clear_sky)
    image = vignette(image)
    image = panel(image)
    image = lettering(image)
    image = frame(image)
    # A little noise keeps the gradients from banding; no pixel is ever pure black.
    image = image + rng.uniform(-1.2, 1.2, image.shape)
    pixels = np.clip(np.rint(image), 3, 255).astype(np.uint8)
    Image.fromarray(pixels, "RGB").save(os.path.join(HERE, "background.png"), optimize=True)


if __name__ == "__main__":
    main()
