#!/usr/bin/env python3
"""RGBA PNG and BMP files for the content steps, with the standard library only.

  pngio.py rgba <in.png> <out.png>        re-encode as 8-bit RGBA, non-interlaced, no extra chunks
  pngio.py fill <w> <h> <rrggbbaa> <out.png>  a flat picture
  pngio.py bmp <in.png> <out.bmp>         32-bit BMP with an alpha mask (the window icon)
  pngio.py size <in.png> <w> <h>          fail unless the picture is w x h
The engine takes only 8-bit RGBA non-interlaced PNG, so every shipped picture passes through here.
"""
import struct
import sys
import zlib


def read_png(path):
    """(width, height, rows of RGBA bytes) of an 8-bit non-interlaced RGB or RGBA PNG."""
    with open(path, 'rb') as f:
        data = f.read()
    if data[:8] != b'\x89PNG\r\n\x1a\n':
        raise SystemExit(f'{path}: not a PNG file')
    pos, idat, header = 8, b'', None
    while pos < len(data):
        length, kind = struct.unpack('>I4s', data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b'IHDR':
            header = struct.unpack('>IIBBBBB', body)
        elif kind == b'IDAT':
            idat += body
        elif kind == b'IEND':
            break
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise SystemExit(f'{path}: depth {depth}, colour type {colour}, interlace {interlace}: not supported')
    channels = 4 if colour == 6 else 3
    stride = width * channels
    raw = zlib.decompress(idat)
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        kind = raw[start]
        line = bytearray(raw[start + 1:start + 1 + stride])
        for i in range(stride):
            left = line[i - channels] if i >= channels else 0
            up = previous[i]
            corner = previous[i - channels] if i >= channels else 0
            if kind == 1:
                line[i] = (line[i] + left) & 0xFF
            elif kind == 2:
                line[i] = (line[i] + up) & 0xFF
            elif kind == 3:
                line[i] = (line[i] + ((left + up) >> 1)) & 0xFF
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                pred = left if pa <= pb and pa <= pc else (up if pb <= pc else corner)
                line[i] = (line[i] + pred) & 0xFF
        previous = line
        if channels == 3:
            line = bytearray(b''.join(bytes(line[x * 3:x * 3 + 3]) + b'\xff' for x in range(width)))
        rows.append(bytes(line))
    return width, height, rows


def write_png(path, width, height, rows):
    def chunk(kind, body):
        return struct.pack('>I', len(body)) + kind + body + struct.pack('>I', zlib.crc32(kind + body) & 0xFFFFFFFF)
    raw = b''.join(b'\x00' + row for row in rows)
    with open(path, 'wb') as f:
        f.write(b'\x89PNG\r\n\x1a\n')
        f.write(chunk(b'IHDR', struct.pack('>IIBBBBB', width, height, 8, 6, 0, 0, 0)))
        f.write(chunk(b'IDAT', zlib.compress(raw, 9)))
        f.write(chunk(b'IEND', b''))


def write_bmp(path, width, height, rows):
    # BITMAPV4HEADER with BI_BITFIELDS masks, bottom-up rows of BGRA.
    pixels = b''.join(bytes(b for x in range(width) for b in (row[4 * x + 2], row[4 * x + 1], row[4 * x], row[4 * x + 3]))
                      for row in reversed(rows))
    info = struct.pack('<IiiHHIIiiII', 108, width, height, 1, 32, 3, len(pixels), 2835, 2835, 0, 0)
    info += struct.pack('<IIII', 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000)
    info += b'BGRs' + bytes(36) + bytes(12)
    offset = 14 + len(info)
    with open(path, 'wb') as f:
        f.write(struct.pack('<2sIHHI', b'BM', offset + len(pixels), 0, 0, offset))
        f.write(info)
        f.write(pixels)


def main(argv):
    if len(argv) >= 4 and argv[1] == 'rgba':
        write_png(argv[3], *read_png(argv[2]))
    elif len(argv) >= 6 and argv[1] == 'fill':
        width, height, colour = int(argv[2]), int(argv[3]), bytes.fromhex(argv[4])
        write_png(argv[5], width, height, [colour * width] * height)
    elif len(argv) >= 4 and argv[1] == 'bmp':
        write_bmp(argv[3], *read_png(argv[2]))
    elif len(argv) >= 5 and argv[1] == 'size':
        width, height, _ = read_png(argv[2])
        if (width, height) != (int(argv[3]), int(argv[4])):
            raise SystemExit(f'{argv[2]}: {width}x{height}, wanted {argv[3]}x{argv[4]}')
    else:
        raise SystemExit(__doc__)


if __name__ == '__main__':
    main(sys.argv)
