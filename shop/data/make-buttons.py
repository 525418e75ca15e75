#!/usr/bin/python3
"""Writes the sample shop's button images: a word in white on a coloured button, as GIF.

Run from this directory: ./make-buttons.py"""
import struct

# 5 x 7 glyphs of the letters the buttons use.
GLYPHS = {
    "C": [" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "],
    "T": ["#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "],
    "O": [" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "],
    "R": ["#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"],
    "a": ["     ", "     ", " ### ", "    #", " ####", "#   #", " ####"],
    "d": ["    #", "    #", " ## #", "#  ##", "#   #", "#   #", " ####"],
    "e": ["     ", "     ", " ### ", "#   #", "#####", "#    ", " ### "],
    "f": ["  ## ", " #  #", " #   ", "###  ", " #   ", " #   ", " #   "],
    "h": ["#    ", "#    ", "# ## ", "##  #", "#   #", "#   #", "#   #"],
    "i": ["  #  ", "     ", " ##  ", "  #  ", "  #  ", "  #  ", " ### "],
    "l": [" ##  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "],
    "n": ["     ", "     ", "# ## ", "##  #", "#   #", "#   #", "#   #"],
    "o": ["     ", "     ", " ### ", "#   #", "#   #", "#   #", " ### "],
    "r": ["     ", "     ", "# ## ", "##  #", "#    ", "#    ", "#    "],
    "s": ["     ", "     ", " ####", "#    ", " ### ", "    #", "#### "],
    "t": [" #   ", " #   ", "###  ", " #   ", " #   ", " #  #", "  ## "],
    "u": ["     ", "     ", "#   #", "#   #", "#   #", "#  ##", " ## #"],
}

BUTTONS = [  # file, word, width, colour
    ("graphics/refresh.gif", "Refresh", 64, (0x1a, 0x3d, 0x8c)),
    ("graphics/clear.gif", "Clear", 64, (0x9c, 0x1f, 0x1f)),
    ("graphics/continue.gif", "Continue", 64, (0x1f, 0x6e, 0x2b)),
    ("graphics/check.gif", "Order", 64, (0xb8, 0x6b, 0x00)),
    ("acme/pages/images/continue.gif", "Continue", 64, (0x4a, 0x2a, 0x7a)),
    ("acme/pages/images/cart.gif", "Cart", 48, (0x1a, 0x3d, 0x8c)),
    ("acme/pages/images/order.gif", "Order", 48, (0xb8, 0x6b, 0x00)),
    ("acme/pages/images/transfer.gif", "Transfer", 56, (0x1f, 0x6e, 0x2b)),
]
HEIGHT = 20


def pixels(word, width):
    """Rows of palette indexes: 0 the button, 1 the letters, 2 the edge."""
    rows = [[0] * width for _ in range(HEIGHT)]
    for x in range(width):
        rows[0][x] = rows[HEIGHT - 1][x] = 2
    for y in range(HEIGHT):
        rows[y][0] = rows[y][width - 1] = 2
    left = (width - (6 * len(word) - 1)) // 2
    top = (HEIGHT - 7) // 2
    for n, ch in enumerate(word):
        for y, line in enumerate(GLYPHS[ch]):
            for x, c in enumerate(line):
                if c == "#":
                    rows[top + y][left + 6 * n + x] = 1
    return rows


def lzw(indexes):
    """GIF image data with a 2-bit minimum code size, a clear code before every few codes so
    that every code stays 3 bits wide (no compression)."""
    clear, end = 4, 5
    codes = []
    for i, v in enumerate(indexes):
        if i % 2 == 0:
            codes.append(clear)
        codes.append(v)
    codes.append(end)
    bits, nbits, out = 0, 0, bytearray()
    for c in codes:
        bits |= c << nbits
        nbits += 3
        while nbits >= 8:
            out.append(bits & 0xff)
            bits >>= 8
            nbits -= 8
    if nbits:
        out.append(bits & 0xff)
    blocks = bytearray([2])
    for i in range(0, len(out), 255):
        chunk = out[i:i + 255]
        blocks += bytes([len(chunk)]) + chunk
    return bytes(blocks + b"\x00")


def gif(word, width, colour):
    palette = bytes(colour) + b"\xff\xff\xff" + b"\x20\x20\x20" + b"\x00\x00\x00"
    head = b"GIF89a" + struct.pack("<HHBBB", width, HEIGHT, 0xf1, 0, 0) + palette
    image = b"," + struct.pack("<HHHHB", 0, 0, width, HEIGHT, 0)
    flat = [v for row in pixels(word, width) for v in row]
    return head + image + lzw(flat) + b";"


def main():
    for path, word, width, colour in BUTTONS:
        with open(path, "wb") as f:
            f.write(gif(word, width, colour))


if __name__ == "__main__":
    main()
