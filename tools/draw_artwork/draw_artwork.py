#!/usr/bin/env python3
"""Draws the editor's pictures as plain 24-bit BMP files, and its desktop icon as PNG files.

The pictures are compiled into the editor as Qt resources; the icon, one file per size, goes
to the desktop's icon theme when the editor is installed. Run this program again after
changing it and commit both the program and the pictures it writes:

    tools/draw_artwork/draw_artwork.py [output directory, default assets/]

Only the Python standard library is used, so the pictures can be redrawn anywhere.

The keys on the two panel pictures sit inside the areas the editor uses for the selection
marker and for mouse hits. Those areas are given in window coordinates; the picture's own
coordinates are the window coordinates minus the picture's place in the window.
"""

import struct
import sys
import zlib
from pathlib import Path

# A pixel font for the few words the pictures carry: 7 rows above the baseline, and two more
# for the small letters that reach below it; most glyphs are 5 pixels wide.
GLYPHS = {
    "0": ["01110", "10001", "10011", "10101", "11001", "10001", "01110"],
    "1": ["00100", "01100", "00100", "00100", "00100", "00100", "01110"],
    "2": ["01110", "10001", "00001", "00010", "00100", "01000", "11111"],
    "3": ["11111", "00010", "00100", "00010", "00001", "10001", "01110"],
    "4": ["00010", "00110", "01010", "10010", "11111", "00010", "00010"],
    "5": ["11111", "10000", "11110", "00001", "00001", "10001", "01110"],
    "6": ["00110", "01000", "10000", "11110", "10001", "10001", "01110"],
    "7": ["11111", "00001", "00010", "00100", "01000", "01000", "01000"],
    "8": ["01110", "10001", "10001", "01110", "10001", "10001", "01110"],
    "9": ["01110", "10001", "10001", "01111", "00001", "00010", "01100"],
    "A": ["01110", "10001", "10001", "11111", "10001", "10001", "10001"],
    "D": ["11100", "10010", "10001", "10001", "10001", "10010", "11100"],
    "E": ["11111", "10000", "10000", "11110", "10000", "10000", "11111"],
    "I": ["01110", "00100", "00100", "00100", "00100", "00100", "01110"],
    "K": ["10001", "10010", "10100", "11000", "10100", "10010", "10001"],
    "L": ["10000", "10000", "10000", "10000", "10000", "10000", "11111"],
    "M": ["10001", "11011", "10101", "10101", "10001", "10001", "10001"],
    "N": ["10001", "10001", "11001", "10101", "10011", "10001", "10001"],
    "O": ["01110", "10001", "10001", "10001", "10001", "10001", "01110"],
    "P": ["11110", "10001", "10001", "11110", "10000", "10000", "10000"],
    "Q": ["01110", "10001", "10001", "10001", "10101", "10010", "01101"],
    "R": ["11110", "10001", "10001", "11110", "10100", "10010", "10001"],
    "S": ["01111", "10000", "10000", "01110", "00001", "00001", "11110"],
    "T": ["11111", "00100", "00100", "00100", "00100", "00100", "00100"],
    "V": ["10001", "10001", "10001", "10001", "10001", "01010", "00100"],
    "X": ["10001", "10001", "01010", "00100", "01010", "10001", "10001"],
    "Y": ["10001", "10001", "01010", "00100", "00100", "00100", "00100"],
    "Z": ["11111", "00001", "00010", "00100", "01000", "10000", "11111"],
    "-": ["00000", "00000", "00000", "11111", "00000", "00000", "00000"],
    ".": ["00000", "00000", "00000", "00000", "00000", "01100", "01100"],
    " ": ["00000"] * 7,
    "B": ["11110", "10001", "10001", "11110", "10001", "10001", "11110"],
    "C": ["01110", "10001", "10000", "10000", "10000", "10001", "01110"],
    "F": ["11111", "10000", "10000", "11110", "10000", "10000", "10000"],
    "G": ["01110", "10001", "10000", "10111", "10001", "10001", "01111"],
    "H": ["10001", "10001", "10001", "11111", "10001", "10001", "10001"],
    "J": ["00111", "00010", "00010", "00010", "00010", "10010", "01100"],
    "U": ["10001", "10001", "10001", "10001", "10001", "10001", "01110"],
    "W": ["10001", "10001", "10001", "10101", "10101", "10101", "01010"],
    "a": ["0000", "0000", "0110", "0001", "0111", "1001", "0111"],
    "b": ["1000", "1000", "1110", "1001", "1001", "1001", "1110"],
    "c": ["0000", "0000", "0111", "1000", "1000", "1000", "0111"],
    "d": ["0001", "0001", "0111", "1001", "1001", "1001", "0111"],
    "e": ["0000", "0000", "0110", "1001", "1111", "1000", "0111"],
    "f": ["011", "100", "111", "100", "100", "100", "100"],
    "g": ["0000", "0000", "0111", "1001", "1001", "1001", "0111", "0001", "0110"],
    "h": ["1000", "1000", "1110", "1001", "1001", "1001", "1001"],
    "i": ["1", "0", "1", "1", "1", "1", "1"],
    "j": ["001", "000", "001", "001", "001", "001", "001", "101", "010"],
    "k": ["1000", "1000", "1001", "1010", "1100", "1010", "1001"],
    "l": ["1"] * 7,
    "m": ["00000", "00000", "11010", "10101", "10101", "10101", "10101"],
    "n": ["0000", "0000", "1110", "1001", "1001", "1001", "1001"],
    "o": ["0000", "0000", "0110", "1001", "1001", "1001", "0110"],
    "p": ["0000", "0000", "1110", "1001", "1001", "1001", "1110", "1000", "1000"],
    "q": ["0000", "0000", "0111", "1001", "1001", "1001", "0111", "0001", "0001"],
    "r": ["0000", "0000", "1011", "1100", "1000", "1000", "1000"],
    "s": ["0000", "0000", "0111", "1000", "0110", "0001", "1110"],
    "t": ["010", "010", "111", "010", "010", "010", "001"],
    "u": ["0000", "0000", "1001", "1001", "1001", "1001", "0111"],
    "v": ["00000", "00000", "10001", "10001", "10001", "01010", "00100"],
    "w": ["00000", "00000", "10001", "10001", "10101", "10101", "01010"],
    "x": ["0000", "0000", "1001", "1001", "0110", "1001", "1001"],
    "y": ["0000", "0000", "1001", "1001", "1001", "1001", "0111", "0001", "0110"],
    "z": ["0000", "0000", "1111", "0001", "0110", "1000", "1111"],
    "`": ["10", "01", "00", "00", "00", "00", "00"],
    "=": ["00000", "00000", "11111", "00000", "11111", "00000", "00000"],
    "[": ["111", "100", "100", "100", "100", "100", "111"],
    "]": ["111", "001", "001", "001", "001", "001", "111"],
    "\\": ["10000", "10000", "01000", "00100", "00010", "00001", "00001"],
    "/": ["00001", "00001", "00010", "00100", "01000", "10000", "10000"],
    ";": ["00", "11", "11", "00", "11", "01", "10"],
    "'": ["1", "1", "1", "0", "0", "0", "0"],
    ",": ["00", "00", "00", "00", "11", "01", "10"],
    "\u2190": ["0001000", "0010000", "0100000", "1111111", "0100000", "0010000", "0001000"],
    "\u2192": ["0001000", "0000100", "0000010", "1111111", "0000010", "0000100", "0001000"],
    "\u2191": ["0001000", "0011100", "0101010", "1001001", "0001000", "0001000", "0001000"],
    "\u2193": ["0001000", "0001000", "0001000", "1001001", "0101010", "0011100", "0001000"],
    # The backspace key's long arrow.
    "\u27f5": ["0001000000000", "0010000000000", "0100000000000", "1111111111111",
                "0100000000000", "0010000000000", "0001000000000"],
}
GLYPH_HEIGHT = 7

# Colours (red, green, blue).
BODY = (52, 58, 68)
BODY_LIGHT = (104, 112, 126)
BODY_DARK = (26, 29, 35)
OUTLINE = (16, 18, 22)
PLATE = (38, 43, 51)
KEY_FACE_TOP = (238, 236, 228)
KEY_FACE_BOTTOM = (206, 204, 196)
KEY_LIGHT = (255, 255, 255)
KEY_SHADOW = (116, 116, 112)
KEY_TEXT = (32, 32, 36)
LCD_BEZEL = (22, 24, 28)
LCD_FACE = (150, 188, 118)
LCD_TEXT = (36, 58, 30)
BRAND = (226, 230, 236)
CAPTION = (176, 184, 196)
LED_RED = (220, 40, 32)
LED_GREEN = (60, 210, 80)
SCREW = (150, 154, 160)
SCREW_SLOT = (70, 72, 76)
MARKER_RING = (255, 96, 0)
MARKER_GLOW = (255, 200, 40)
# The marker's see-through colour: the editor shows what lies beneath wherever the marker
# has the colour of its bottom-left pixel.
SEE_THROUGH = (255, 0, 255)


class Canvas:
    def __init__(self, width, height, colour):
        self.width = width
        self.height = height
        self.pixels = [[colour] * width for _ in range(height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y][x] = colour

    def fill(self, x, y, w, h, colour):
        for yy in range(y, y + h):
            for xx in range(x, x + w):
                self.put(xx, yy, colour)

    def vertical_gradient(self, x, y, w, h, top, bottom):
        for row in range(h):
            t = row / max(1, h - 1)
            colour = tuple(round(a + (b - a) * t) for a, b in zip(top, bottom))
            self.fill(x, y + row, w, 1, colour)

    def bevel(self, x, y, w, h, light, dark, thickness=1):
        """Light top and left edges, dark bottom and right edges: a raised look; swap the
        colours for a sunken one."""
        for i in range(thickness):
            self.fill(x + i, y + i, w - 2 * i, 1, light)
            self.fill(x + i, y + i, 1, h - 2 * i, light)
            self.fill(x + i, y + h - 1 - i, w - 2 * i, 1, dark)
            self.fill(x + w - 1 - i, y + i, 1, h - 2 * i, dark)

    def outline(self, x, y, w, h, colour):
        self.bevel(x, y, w, h, colour, colour)

    def disc(self, cx, cy, radius, colour):
        for yy in range(cy - radius, cy + radius + 1):
            for xx in range(cx - radius, cx + radius + 1):
                if (xx - cx) ** 2 + (yy - cy) ** 2 <= radius * radius + radius:
                    self.put(xx, yy, colour)

    def text(self, x, y, words, colour, scale=1):
        left = x
        for char in words:
            glyph = GLYPHS[char]
            for row, bits in enumerate(glyph):
                for col, bit in enumerate(bits):
                    if bit == "1":
                        self.fill(left + col * scale, y + row * scale, scale, scale, colour)
            left += (len(glyph[0]) + 1) * scale

    def centred_text(self, x, y, w, h, words, colour, scale=1):
        tw = text_width(words, scale)
        th = GLYPH_HEIGHT * scale
        self.text(x + (w - tw) // 2, y + (h - th) // 2, words, colour, scale)

    def save(self, path):
        row_size = (self.width * 3 + 3) // 4 * 4
        image_size = row_size * self.height
        header = struct.pack("<2sIHHI", b"BM", 14 + 40 + image_size, 0, 0, 14 + 40)
        info = struct.pack("<IiiHHIIiiII", 40, self.width, self.height, 1, 24, 0, image_size,
                           2835, 2835, 0, 0)
        body = bytearray()
        for row in reversed(self.pixels):
            line = bytearray()
            for r, g, b in row:
                line += bytes((b, g, r))
            line += bytes(row_size - len(line))
            body += line
        Path(path).write_bytes(header + info + bytes(body))


    def save_png(self, path, clear):
        """Writes an RGBA PNG in which the colour `clear` is fully transparent."""
        raw = bytearray()
        for row in self.pixels:
            raw.append(0)
            for colour in row:
                raw += bytes(colour) + (b"\x00" if colour == clear else b"\xff")

        def chunk(kind, data):
            return (struct.pack(">I", len(data)) + kind + data
                    + struct.pack(">I", zlib.crc32(kind + data)))

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        Path(path).write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header)
                               + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                               + chunk(b"IEND", b""))


def text_width(words, scale=1):
    return (sum(len(GLYPHS[char][0]) + 1 for char in words) - 1) * scale


def draw_device_body(canvas):
    canvas.fill(0, 0, canvas.width, canvas.height, BODY)
    canvas.outline(0, 0, canvas.width, canvas.height, OUTLINE)
    canvas.bevel(1, 1, canvas.width - 2, canvas.height - 2, BODY_LIGHT, BODY_DARK, 2)
    for cx, cy in ((9, 9), (canvas.width - 10, 9), (9, canvas.height - 10),
                   (canvas.width - 10, canvas.height - 10)):
        canvas.disc(cx, cy, 3, SCREW)
        canvas.fill(cx - 2, cy, 5, 1, SCREW_SLOT)


def draw_display(canvas, x, y, w, h, words):
    canvas.fill(x, y, w, h, LCD_BEZEL)
    canvas.bevel(x, y, w, h, BODY_DARK, BODY_LIGHT)
    canvas.vertical_gradient(x + 3, y + 3, w - 6, h - 6, LCD_FACE,
                             tuple(c - 24 for c in LCD_FACE))
    canvas.centred_text(x + 3, y + 3, w - 6, h - 6, words, LCD_TEXT, 2)


def draw_plate(canvas, x, y, w, h):
    canvas.fill(x, y, w, h, PLATE)
    canvas.bevel(x, y, w, h, BODY_DARK, BODY_LIGHT)


def draw_key(canvas, x, y, w, h, label):
    canvas.vertical_gradient(x, y, w, h, KEY_FACE_TOP, KEY_FACE_BOTTOM)
    canvas.outline(x, y, w, h, OUTLINE)
    canvas.bevel(x + 1, y + 1, w - 2, h - 2, KEY_LIGHT, KEY_SHADOW, 2)
    canvas.centred_text(x, y, w, h, label, KEY_TEXT, 2)


def draw_led(canvas, cx, cy, colour, caption):
    canvas.disc(cx, cy, 4, OUTLINE)
    canvas.disc(cx, cy, 3, colour)
    canvas.put(cx - 1, cy - 1, (255, 255, 255))
    canvas.text(cx + 8, cy - 3, caption, CAPTION)


def key_cells(first_left, first_top, step_x, step_y, keys_per_column, count):
    """Window positions of the keys, numbered down each column and then across."""
    return [(first_left + step_x * (i // keys_per_column), first_top + step_y * (i % keys_per_column))
            for i in range(count)]


# Panel 5170: picture at 464, 0 in the window. Its 32 x 32 marker steps 42 across and 44 down
# from 498, 83, while the hit areas step 44 across and 42 down; a 24 x 24 key placed 4 pixels
# inside the marker lies inside both.
PANEL5170_ORIGIN = (464, 0)
PANEL5170_MARKERS = key_cells(498, 83, 42, 44, 3, 9)
PANEL5170_KEY_INSET = (4, 4)
PANEL5170_KEY_SIZE = (24, 24)

# Panel 6170: picture at 440, 24. Marker and hit areas coincide: 56 x 27, stepping 59 across
# and 30 down from 492, 76.
PANEL6170_ORIGIN = (440, 24)
PANEL6170_MARKERS = key_cells(492, 76, 59, 30, 4, 8)
PANEL6170_KEY_INSET = (4, 3)
PANEL6170_KEY_SIZE = (48, 21)


def draw_keys(canvas, origin, markers, inset, size):
    for number, (left, top) in enumerate(markers, start=1):
        x = left - origin[0] + inset[0]
        y = top - origin[1] + inset[1]
        draw_key(canvas, x, y, size[0], size[1], str(number))


def panel5170():
    canvas = Canvas(183, 285, BODY)
    draw_device_body(canvas)
    canvas.text(20, 12, "QTN", BRAND, 2)
    draw_led(canvas, 140, 18, LED_GREEN, "")
    draw_display(canvas, 30, 34, 123, 34, "ZR5 5170")
    draw_plate(canvas, 28, 77, 129, 133)
    draw_keys(canvas, PANEL5170_ORIGIN, PANEL5170_MARKERS, PANEL5170_KEY_INSET,
              PANEL5170_KEY_SIZE)
    draw_led(canvas, 48, 230, LED_RED, "R1")
    draw_led(canvas, 110, 230, LED_RED, "R2")
    canvas.centred_text(0, 250, canvas.width, 20, "MODEL 5170", CAPTION)
    return canvas


def panel6170():
    canvas = Canvas(219, 220, BODY)
    draw_device_body(canvas)
    canvas.text(20, 16, "QTN", BRAND, 2)
    draw_display(canvas, 70, 10, 98, 32, "6170")
    draw_plate(canvas, 47, 48, 126, 126)
    draw_keys(canvas, PANEL6170_ORIGIN, PANEL6170_MARKERS, PANEL6170_KEY_INSET,
              PANEL6170_KEY_SIZE)
    draw_led(canvas, 190, 26, LED_GREEN, "")
    canvas.centred_text(0, 182, canvas.width, 20, "ZR5 MODEL 6170", CAPTION)
    return canvas


def inside_rounded(x, y, left, top, size, radius):
    """Whether pixel x, y lies in the square of the given size with rounded corners."""
    return inside_rounded_rect(x, y, left, top, size, size, radius)


def inside_rounded_rect(x, y, left, top, width, height, radius):
    right = left + width - 1
    bottom = top + height - 1
    if not (left <= x <= right and top <= y <= bottom):
        return False
    cx = min(max(x, left + radius), right - radius)
    cy = min(max(y, top + radius), bottom - radius)
    return (x - cx) ** 2 + (y - cy) ** 2 <= radius * radius


def marker():
    """A ring with rounded corners; everything else, the corners included, is see-through."""
    size = 28
    canvas = Canvas(size, size, SEE_THROUGH)
    for y in range(size):
        for x in range(size):
            if not inside_rounded(x, y, 0, 0, size, 4):
                continue
            if not inside_rounded(x, y, 2, 2, size - 4, 2):
                canvas.put(x, y, MARKER_RING)
            elif not inside_rounded(x, y, 3, 3, size - 6, 1):
                canvas.put(x, y, MARKER_GLOW)
    return canvas


def cover():
    canvas = Canvas(388, 214, BODY)
    canvas.vertical_gradient(0, 0, 388, 214, (22, 42, 92), (70, 112, 178))
    canvas.bevel(0, 0, 388, 214, (140, 170, 220), (10, 20, 50), 2)
    # A small drawing of a key panel on the left.
    canvas.fill(30, 30, 110, 154, BODY)
    canvas.outline(30, 30, 110, 154, OUTLINE)
    canvas.bevel(31, 31, 108, 152, BODY_LIGHT, BODY_DARK, 2)
    draw_display(canvas, 42, 42, 86, 24, "ZR5")
    draw_plate(canvas, 42, 74, 86, 98)
    for i in range(9):
        draw_key(canvas, 48 + 27 * (i // 3), 80 + 30 * (i % 3), 22, 24, str(i + 1))
    canvas.text(168, 40, "ZR5", BRAND, 8)
    canvas.fill(168, 110, 192, 2, (150, 180, 230))
    canvas.text(168, 124, "KEY PANEL EDITOR", BRAND, 2)
    canvas.text(168, 150, "V2.0", CAPTION, 2)
    canvas.text(168, 176, "QTN MX40", CAPTION, 2)
    return canvas


def image1():
    canvas = Canvas(34, 34, BODY)
    canvas.outline(0, 0, 34, 34, OUTLINE)
    canvas.bevel(1, 1, 32, 32, BODY_LIGHT, BODY_DARK)
    for i in range(9):
        x = 5 + 9 * (i // 3)
        y = 5 + 9 * (i % 3)
        canvas.fill(x, y, 7, 7, KEY_FACE_BOTTOM)
        canvas.bevel(x, y, 7, 7, KEY_LIGHT, KEY_SHADOW)
    return canvas


def icon(size):
    """The panel seen from the front: a display above three rows of three keys. Drawn in
    fractions of `size`, so every size is drawn, not scaled."""
    canvas = Canvas(size, size, SEE_THROUGH)

    def at(fraction):
        return round(fraction * size)

    radius = max(2, at(0.12))
    body = (at(0.1), at(0.04), at(0.8), at(0.92))
    for y in range(size):
        for x in range(size):
            if inside_rounded_rect(x, y, *body, radius):
                edge = not inside_rounded_rect(x, y, body[0] + 1, body[1] + 1, body[2] - 2,
                                               body[3] - 2, max(1, radius - 1))
                canvas.put(x, y, OUTLINE if edge else BODY)
    draw_display_face(canvas, at(0.2), at(0.12), at(0.6), at(0.2))
    key = at(0.14)
    gap = at(0.05)
    left = (size - 3 * key - 2 * gap) // 2
    for i in range(9):
        x = left + (key + gap) * (i % 3)
        y = at(0.38) + (key + gap) * (i // 3)
        canvas.vertical_gradient(x, y, key, key, KEY_FACE_TOP, KEY_FACE_BOTTOM)
        canvas.outline(x, y, key, key, OUTLINE)
        if key >= 12:
            canvas.bevel(x + 1, y + 1, key - 2, key - 2, KEY_LIGHT, KEY_SHADOW, max(1, key // 12))
    return canvas


def draw_display_face(canvas, x, y, w, h):
    canvas.fill(x, y, w, h, LCD_BEZEL)
    canvas.vertical_gradient(x + 2, y + 2, w - 4, h - 4, LCD_FACE,
                             tuple(c - 24 for c in LCD_FACE))
    if h >= 24:
        canvas.centred_text(x, y, w, h, "ZR5", LCD_TEXT, max(1, h // 12))


# The desktop icon's sizes, each in the icon theme's folder of that size.
ICON_SIZES = (48, 128, 256)
ICON_NAME = "zr5-editor.png"

# The keyboard picker: grey keys on a light grey ground. Each key fills the rectangle of its X
# range and its row's Y range in the picker's hit map, so the one-pixel seams between keys,
# and the gaps between rows, show the ground. The first key of a row has no lower X bound
# there, row 1 no upper and row 6 no lower Y bound; on the picture they start one pixel in
# and end where the other rows do.
KEYBOARD_SIZE = (422, 170)
KB_GROUND = (224, 224, 224)
KB_FACE_TOP = (198, 198, 198)
KB_FACE_BOTTOM = (176, 176, 176)
KB_OUTLINE = (84, 84, 84)
KB_LIGHT = (244, 244, 244)
KB_SHADOW = (132, 132, 132)
KB_TEXT = (20, 20, 20)


def keys_in_step(first_left, labels, width=25, step=26):
    """Keys of the common width side by side, each label a capital and its small form (the
    same for keys that are not letters)."""
    return [(first_left + step * i, first_left + step * i + width - 1, label)
            for i, label in enumerate(labels)]


# Rows as (top, bottom, keys); a key is (left, right, label). The Print key and the blank key
# right of the up arrow are drawn but are no targets.
KEYBOARD_ROWS = [
    (2, 26, [(1, 25, "Esc"), (27, 52, "F1")]
     + keys_in_step(54, ["F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12"])
     + [(340, 380, "Pause"), (382, 420, "Print")]),
    (32, 56, [(1, 25, "`"), (27, 52, "1")]
     + keys_in_step(54, ["2", "3", "4", "5", "6", "7", "8", "9", "0", "-", "="])
     + [(340, 380, "\u27f5"), (382, 420, "Scroll")]),
    (60, 84, [(1, 42, "Tab")]
     + keys_in_step(44, ["Q", "W", "E", "R", "T", "Y", "U", "I", "O", "P", "[", "]", "\\"])
     + [(382, 420, "Home")]),
    (88, 112, [(1, 52, "Caps")]
     + keys_in_step(54, ["A", "S", "D", "F", "G", "H", "J", "K", "L", ";", "'"])
     + [(340, 380, "Enter"), (382, 420, "PgUp")]),
    (116, 140, [(1, 68, "Shift")]
     + keys_in_step(70, ["Z", "X", "C", "V", "B", "N", "M", ",", ".", "/", "\u2191", ""])
     + [(382, 420, "PgDn")]),
    (144, 168, [(1, 25, "Ctrl"), (27, 52, "Alt"), (54, 78, "Ins"), (80, 104, "Del"),
                (106, 302, "")]
     + keys_in_step(304, ["\u2190", "\u2193", "\u2192"])
     + [(382, 420, "End")]),
]


def draw_keyboard_key(canvas, left, top, right, bottom, label):
    w = right - left + 1
    h = bottom - top + 1
    canvas.vertical_gradient(left, top, w, h, KB_FACE_TOP, KB_FACE_BOTTOM)
    canvas.outline(left, top, w, h, KB_OUTLINE)
    canvas.bevel(left + 1, top + 1, w - 2, h - 2, KB_LIGHT, KB_SHADOW)
    if not label:
        return
    # One character is drawn large, a little above the middle so that the small letters'
    # tails stay on the key; words are drawn small.
    scale = 2 if len(label) == 1 else 1
    x = left + (w - text_width(label, scale)) // 2
    y = top + (h - GLYPH_HEIGHT * scale) // 2 - (scale - 1)
    canvas.text(x, y, label, KB_TEXT, scale)


def keyboard(small_letters):
    canvas = Canvas(*KEYBOARD_SIZE, KB_GROUND)
    for top, bottom, keys in KEYBOARD_ROWS:
        for left, right, label in keys:
            if small_letters and len(label) == 1 and label.isalpha():
                label = label.lower()
            draw_keyboard_key(canvas, left, top, right, bottom, label)
    return canvas


def keyboard_capitals():
    return keyboard(False)


def keyboard_small():
    return keyboard(True)


def case_icon():
    """The picker's switch between capital and small letters: a key reading A/a."""
    canvas = Canvas(25, 26, KB_GROUND)
    draw_keyboard_key(canvas, 0, 0, 24, 25, "")
    canvas.centred_text(0, 0, 25, 26, "A/a", KB_TEXT)
    return canvas


PICTURES = {
    "panel5170.bmp": panel5170,
    "panel6170.bmp": panel6170,
    "marker.bmp": marker,
    "cover.bmp": cover,
    "image1.bmp": image1,
    "keyboard_capitals.bmp": keyboard_capitals,
    "keyboard_small.bmp": keyboard_small,
    "case_icon.bmp": case_icon,
}


def main():
    default = Path(__file__).resolve().parents[2] / "assets"
    out = Path(sys.argv[1]) if len(sys.argv) > 1 else default
    out.mkdir(parents=True, exist_ok=True)
    for name, draw in PICTURES.items():
        draw().save(out / name)
        print(out / name)
    for size in ICON_SIZES:
        folder = out / "icons" / f"{size}x{size}"
        folder.mkdir(parents=True, exist_ok=True)
        icon(size).save_png(folder / ICON_NAME, SEE_THROUGH)
        print(folder / ICON_NAME)


if __name__ == "__main__":
    main()
