#!/usr/bin/env python3
"""Draws the program icon and writes it as a Windows .ico file, or as the
PNG files of a Linux desktop's icon theme.

One image, 32 by 32 pixels in the 16 colours of the standard VGA palette,
with a transparency mask: a key at the top whose stem forks into two keys,
red for player 1 and blue for player 2.

    python3 scripts/make_icon.py [windows/base/keyforker.ico] [--preview]
    python3 scripts/make_icon.py --hicolor [dist/icons]

--hicolor writes <folder>/hicolor/<N>x<N>/apps/keyforker.png for each size
in PNG_SIZES: the same pixels, each drawn as a square of whole pixels, so
that the drawing stays sharp.

The output is byte-for-byte the same on every run, so the committed icons
can be checked against this script.
"""

import os
import struct
import sys
import zlib

SIZE = 32

# The 16 colours of the standard palette, in index order (red, green, blue).
PALETTE = [
    (0x00, 0x00, 0x00), (0x80, 0x00, 0x00), (0x00, 0x80, 0x00), (0x80, 0x80, 0x00),
    (0x00, 0x00, 0x80), (0x80, 0x00, 0x80), (0x00, 0x80, 0x80), (0xC0, 0xC0, 0xC0),
    (0x80, 0x80, 0x80), (0xFF, 0x00, 0x00), (0x00, 0xFF, 0x00), (0xFF, 0xFF, 0x00),
    (0x00, 0x00, 0xFF), (0xFF, 0x00, 0xFF), (0x00, 0xFF, 0xFF), (0xFF, 0xFF, 0xFF),
]
BLACK, DARK_RED, NAVY, SILVER, GREY = 0, 1, 4, 7, 8
RED, BLUE, WHITE = 9, 12, 15
CLEAR = None

# Letter K, 5 wide and 7 high, for the key at the top.
LETTER_K = [
    "#...#",
    "#..#.",
    "#.#..",
    "##...",
    "#.#..",
    "#..#.",
    "#...#",
]


def blank():
    return [[CLEAR] * SIZE for _ in range(SIZE)]


def put(img, x, y, colour):
    if 0 <= x < SIZE and 0 <= y < SIZE:
        img[y][x] = colour


def key_cap(img, left, top, width, height, face, light, shade):
    """A key seen from the front: black rim, lit top-left edge, shaded
    bottom-right edge and a flat face; the corners are cut off."""
    right, bottom = left + width - 1, top + height - 1
    for y in range(top, bottom + 1):
        for x in range(left, right + 1):
            corner = (x in (left, right)) and (y in (top, bottom))
            if corner:
                continue
            if x in (left, right) or y in (top, bottom):
                colour = BLACK
            elif x == right - 1 or y == bottom - 1 or y == bottom - 2:
                colour = shade
            elif x == left + 1 or y == top + 1:
                colour = light
            else:
                colour = face
            put(img, x, y, colour)


def stroke(img, points, colour):
    """Two pixels wide path through the given corner points."""
    for (x0, y0), (x1, y1) in zip(points, points[1:]):
        steps = max(abs(x1 - x0), abs(y1 - y0))
        for i in range(steps + 1):
            x = x0 + (x1 - x0) * i // steps
            y = y0 + (y1 - y0) * i // steps
            put(img, x, y, colour)
            put(img, x + 1, y, colour)


def draw():
    img = blank()
    # The typed key.
    key_cap(img, 9, 0, 14, 13, SILVER, WHITE, GREY)
    for row, line in enumerate(LETTER_K):
        for col, mark in enumerate(line):
            if mark == "#":
                put(img, 14 + col, 2 + row, BLACK)
    # The stem and its two branches.
    stroke(img, [(15, 13), (15, 16), (7, 20)], BLACK)
    stroke(img, [(15, 16), (23, 20)], BLACK)
    # The two players' keys.
    key_cap(img, 1, 20, 13, 12, RED, WHITE, DARK_RED)
    key_cap(img, 18, 20, 13, 12, BLUE, WHITE, NAVY)
    return img


def ico_bytes(img):
    rows_bottom_up = list(reversed(img))
    colour_rows = b""
    mask_rows = b""
    for row in rows_bottom_up:
        packed = bytearray()
        for x in range(0, SIZE, 2):
            hi = row[x] if row[x] is not None else 0
            lo = row[x + 1] if row[x + 1] is not None else 0
            packed.append(hi << 4 | lo)
        colour_rows += bytes(packed)
        bits = 0
        for x in range(SIZE):
            bits = bits << 1 | (1 if row[x] is None else 0)
        mask_rows += struct.pack(">I", bits)  # leftmost pixel is the top bit
    palette = b"".join(struct.pack("<BBBB", b, g, r, 0) for (r, g, b) in PALETTE)
    # The height in the bitmap header counts the colour image and the mask.
    header = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE * 2, 1, 4, 0,
                         len(colour_rows) + len(mask_rows), 0, 0, 0, 0)
    image = header + palette + colour_rows + mask_rows
    directory = struct.pack("<HHH", 0, 1, 1)
    entry = struct.pack("<BBBBHHII", SIZE, SIZE, 16, 0, 1, 4, len(image), 6 + 16)
    return directory + entry + image


PNG_SIZES = [32, 64, 128, 256]


def png_bytes(img, size):
    scale = size // SIZE
    rows = b""
    for row in img:
        line = bytearray([0])  # no filter
        for colour in row:
            pixel = bytes([0, 0, 0, 0]) if colour is None else bytes(PALETTE[colour]) + b"\xff"
            line += pixel * scale
        rows += bytes(line) * scale

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data +
                struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)  # 8-bit RGBA
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def write_hicolor(folder, img):
    for size in PNG_SIZES:
        apps = os.path.join(folder, "hicolor", "%dx%d" % (size, size), "apps")
        os.makedirs(apps, exist_ok=True)
        with open(os.path.join(apps, "keyforker.png"), "wb") as f:
            f.write(png_bytes(img, size))


def preview(img):
    for row in img:
        print("".join("." if c is None else "0123456789ABCDEF"[c] for c in row))


def main(argv):
    out = "windows/base/keyforker.ico"
    args = [a for a in argv if not a.startswith("--")]
    if args:
        out = args[0]
    img = draw()
    if "--preview" in argv:
        preview(img)
    if "--hicolor" in argv:
        write_hicolor(args[0] if args else "dist/icons", img)
        return
    with open(out, "wb") as f:
        f.write(ico_bytes(img))


if __name__ == "__main__":
    main(sys.argv[1:])
