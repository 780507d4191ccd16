"""Pixel images read from PNG files (8-bit RGBA or RGB) and from xwd screen
dumps (ZPixmap, 24 or 32 bits a pixel), as rows of 0xAARRGGBB integers."""

import struct
import zlib


class Image:
    def __init__(self, width, height, pixels):
        self.width = width
        self.height = height
        self.pixels = pixels  # row by row

    def pixel(self, x, y):
        return self.pixels[y * self.width + x]


def _unfilter(data, width, height, bpp):
    stride = width * bpp
    rows = []
    prev = bytearray(stride)
    pos = 0
    for _ in range(height):
        kind = data[pos]
        row = bytearray(data[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        for i in range(stride):
            left = row[i - bpp] if i >= bpp else 0
            up = prev[i]
            corner = prev[i - bpp] if i >= bpp else 0
            if kind == 1:
                row[i] = (row[i] + left) & 0xFF
            elif kind == 2:
                row[i] = (row[i] + up) & 0xFF
            elif kind == 3:
                row[i] = (row[i] + (left + up) // 2) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                row[i] = (row[i] + pred) & 0xFF
        rows.append(row)
        prev = row
    return rows


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path}: not a PNG file")
    pos = 8
    idat = b""
    width = height = depth = colour = 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 6) or interlace != 0:
                raise ValueError(f"{path}: PNG form {depth}/{colour}/{interlace} not read here")
        elif kind == b"IDAT":
            idat += body
        elif kind == b"IEND":
            break
    bpp = 4 if colour == 6 else 3
    pixels = []
    for row in _unfilter(zlib.decompress(idat), width, height, bpp):
        for x in range(width):
            r, g, b = row[x * bpp:x * bpp + 3]
            a = row[x * bpp + 3] if bpp == 4 else 255
            pixels.append((a << 24) | (r << 16) | (g << 8) | b)
    return Image(width, height, pixels)


def read_xwd(data):
    header = struct.unpack(">25I", data[:100])
    header_size, _, pixmap_format, depth, width, height = header[:6]
    byte_order, bits_per_pixel, bytes_per_line, ncolors = (
        header[7], header[11], header[12], header[19])
    if pixmap_format != 2 or bits_per_pixel not in (24, 32):
        raise ValueError(f"xwd form {pixmap_format}/{depth}/{bits_per_pixel} not read here")
    pos = header_size + ncolors * 12
    step = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    pixels = []
    for y in range(height):
        line = data[pos + y * bytes_per_line:pos + (y + 1) * bytes_per_line]
        for x in range(width):
            value = int.from_bytes(line[x * step:x * step + step], order)
            pixels.append(0xFF000000 | (value & 0xFFFFFF))
    return Image(width, height, pixels)


def channels(argb):
    return ((argb >> 24) & 0xFF, (argb >> 16) & 0xFF, (argb >> 8) & 0xFF, argb & 0xFF)


def over(src, dst):
    """src (straight ARGB) composed over an opaque dst."""
    sa = (src >> 24) & 0xFF
    out = 0xFF000000
    for shift in (16, 8, 0):
        s = (src >> shift) & 0xFF
        d = (dst >> shift) & 0xFF
        out |= ((s * sa + d * (255 - sa) + 127) // 255) << shift
    return out


def near(a, b, tolerance=2):
    return all(abs(x - y) <= tolerance for x, y in zip(channels(a), channels(b)))
