#!/usr/bin/env python3
"""Draws the program icon, a blue question mark of 32 x 32 pixels in 16 colours, and writes it
as resources/harrwerk.png (indexed, for Qt) and resources/harrwerk.ico (4 bits per pixel, for
Windows, with the other sizes Windows asks for), plus the same drawing at the other sizes of
the desktop's icon theme as resources/icons/SIZE.png. Run it again only to change the icon; the files are kept in the
repository."""

import math
import struct
import sys
import zlib
from pathlib import Path

SIZE = 32
# The standard 16-colour palette; index 0 stands for the transparent background.
PALETTE = [
    (0, 0, 0), (128, 0, 0), (0, 128, 0), (128, 128, 0),
    (0, 0, 128), (128, 0, 128), (0, 128, 128), (192, 192, 192),
    (128, 128, 128), (255, 0, 0), (0, 255, 0), (255, 255, 0),
    (0, 0, 255), (255, 0, 255), (0, 255, 255), (255, 255, 255),
]
TRANSPARENT, NAVY, BLUE, WHITE = 0, 4, 12, 15


THEME_SIZES = (16, 48, 64, 128, 256)


def inside_mark(x, y, scale):
    """Whether the pixel centre lies on the question mark (hook, stem or dot), drawn on a grid
    of 32 units at `scale` pixels a unit."""
    cx, cy = (x + 0.5) / scale, (y + 0.5) / scale
    # The hook: a thick ring around (16, 10.5), open at the lower left.
    distance = math.hypot(cx - 16, cy - 10.5)
    angle = math.degrees(math.atan2(cy - 10.5, cx - 16))  # 0 = right, 90 = down
    if 4.0 <= distance <= 8.5 and not (95 < angle < 200):
        return True
    # The stem from the ring's lower end down to the middle.
    if 14 <= cx <= 19 and 17 <= cy <= 22.5:
        return True
    # The dot.
    return math.hypot(cx - 16.5, cy - 27) <= 2.8


def draw(size=SIZE):
    scale = size / SIZE
    outline = max(1, round(scale))
    mark = [[inside_mark(x, y, scale) for x in range(size)] for y in range(size)]
    pixels = [[TRANSPARENT] * size for _ in range(size)]
    near = range(-outline, outline + 1)
    for y in range(size):
        for x in range(size):
            if mark[y][x]:
                pixels[y][x] = BLUE
            elif any(0 <= y + dy < size and 0 <= x + dx < size and mark[y + dy][x + dx]
                     for dy in near for dx in near):
                pixels[y][x] = NAVY  # a dark outline keeps the mark readable on any ground
    # A white highlight on the upper left of the hook.
    for y in range(size):
        for x in range(size):
            centre = ((x + 0.5) / scale - 14, (y + 0.5) / scale - 5)
            if pixels[y][x] == BLUE and math.hypot(*centre) <= 1.6:
                pixels[y][x] = WHITE
    return pixels


def png(pixels):
    size = len(pixels)
    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

    rows = b""
    for row in pixels:
        packed = bytes((row[i] << 4) | row[i + 1] for i in range(0, size, 2))
        rows += b"\x00" + packed
    header = struct.pack(">IIBBBBB", size, size, 4, 3, 0, 0, 0)
    palette = b"".join(bytes(c) for c in PALETTE)
    transparency = b"\x00"  # index 0 fully transparent, the rest opaque
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"PLTE", palette) +
            chunk(b"tRNS", transparency) + chunk(b"IDAT", zlib.compress(rows, 9)) +
            chunk(b"IEND", b""))


def bitmap_image(pixels):
    """One image of an icon file: 16 colours, bottom-up, with its transparency mask."""
    size = len(pixels)
    mask_row_bytes = (size + 31) // 32 * 4
    colour_rows = b""
    mask_rows = b""
    for row in reversed(pixels):  # bitmaps run bottom-up
        packed = bytes((row[i] << 4) | (row[i + 1] if i + 1 < size else 0)
                       for i in range(0, size, 2))
        colour_rows += packed + b"\x00" * (-len(packed) % 4)
        bits = 0
        for x in range(size):
            bits = (bits << 1) | (1 if row[x] == TRANSPARENT else 0)
        bits <<= mask_row_bytes * 8 - size
        mask_rows += bits.to_bytes(mask_row_bytes, "big")
    info = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 4, 0,
                       len(colour_rows) + len(mask_rows), 0, 0, 16, 0)
    palette = b"".join(bytes((b, g, r, 0)) for (r, g, b) in PALETTE)
    return info + palette + colour_rows + mask_rows


def ico(images):
    """An icon file of several sizes: (size, image bytes, bits per pixel) each. Windows picks
    the size the screen's resolution asks for; 256 pixels are kept as PNG, as Windows allows."""
    directory = struct.pack("<HHH", 0, 1, len(images))
    offset = 6 + 16 * len(images)
    entries = b""
    data = b""
    for size, image, bits in images:
        colours = 16 if bits == 4 else 0
        entries += struct.pack("<BBBBHHII", size % 256, size % 256, colours, 0, 1, bits,
                               len(image), offset + len(data))
        data += image
    return directory + entries + data


# The sizes of the Windows icon: the design's 32 pixels first, then what small and large icons
# need at 100, 125, 150 and 200 per cent, and Explorer's largest view.
ICON_SIZES = (32, 16, 20, 24, 40, 48, 64)


def main():
    folder = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).parent.parent / "resources"
    pixels = draw()
    (folder / "harrwerk.png").write_bytes(png(pixels))
    images = [(size, bitmap_image(pixels if size == SIZE else draw(size)), 4)
              for size in ICON_SIZES]
    images.append((256, png(draw(256)), 4))
    (folder / "harrwerk.ico").write_bytes(ico(images))
    (folder / "icons").mkdir(exist_ok=True)
    for size in THEME_SIZES:
        (folder / "icons" / f"{size}.png").write_bytes(png(draw(size)))


if __name__ == "__main__":
    main()
