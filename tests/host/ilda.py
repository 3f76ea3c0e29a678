"""A small reader for ILDA laser image files (formats 0, 1, 2, 4 and 5).

An ILDA file is a run of sections. Each starts with a 32-byte header: "ILDA", three reserved bytes,
the format byte, an 8-byte name, an 8-byte company name, then big-endian u16 record count, frame
number and frame count, a projector byte and a reserved byte. A section with no records ends the
file. Point records hold signed big-endian 16-bit coordinates (0 at the centre, y pointing up) and a
status byte (bit 6: blanked, bit 7: last point), followed by either an index into the colour
palette (formats 0 and 1) or true colour as blue, green, red bytes (formats 4 and 5). Formats 0 and
4 carry a z coordinate, which a flat display ignores. Format 2 sections replace the palette.

read_frames() gives each frame as a list of points (x, y, r, g, b): x and y in 0..1 with y pointing
down, colours in 0..1, blanked points black.
"""

import struct

HEADER = struct.Struct(">4s3xB8s8sHHHBx")

# The standard 64-colour ILDA palette: red to yellow, green, cyan, blue, magenta, white and back
# towards red.
DEFAULT_PALETTE = [
    (255, 0, 0), (255, 16, 0), (255, 32, 0), (255, 48, 0), (255, 64, 0), (255, 80, 0), (255, 96, 0), (255, 112, 0),
    (255, 128, 0), (255, 144, 0), (255, 160, 0), (255, 176, 0), (255, 192, 0), (255, 208, 0), (255, 224, 0), (255, 240, 0),
    (255, 255, 0), (224, 255, 0), (192, 255, 0), (160, 255, 0), (128, 255, 0), (96, 255, 0), (64, 255, 0), (32, 255, 0),
    (0, 255, 0), (0, 255, 36), (0, 255, 73), (0, 255, 109), (0, 255, 146), (0, 255, 182), (0, 255, 219), (0, 255, 255),
    (0, 227, 255), (0, 198, 255), (0, 170, 255), (0, 142, 255), (0, 113, 255), (0, 85, 255), (0, 56, 255), (0, 28, 255),
    (0, 0, 255), (32, 0, 255), (64, 0, 255), (96, 0, 255), (128, 0, 255), (160, 0, 255), (192, 0, 255), (224, 0, 255),
    (255, 0, 255), (255, 32, 255), (255, 64, 255), (255, 96, 255), (255, 128, 255), (255, 160, 255), (255, 192, 255), (255, 224, 255),
    (255, 255, 255), (255, 224, 224), (255, 192, 192), (255, 160, 160), (255, 128, 128), (255, 96, 96), (255, 64, 64), (255, 32, 32),
]

# format: (record layout, has a palette index)
POINT_FORMATS = {
    0: (struct.Struct(">hhhBB"), True),
    1: (struct.Struct(">hhBB"), True),
    4: (struct.Struct(">hhhBBBB"), False),
    5: (struct.Struct(">hhBBBB"), False),
}
PALETTE_RECORD = struct.Struct(">BBB")
BLANKED = 0x40


def _to_unit(x, y):
    """Maps ILDA coordinates (centre 0, y up) onto 0..1 with y down."""
    return (x + 32768) / 65535.0, (32767 - y) / 65535.0


def _point(fmt, fields, palette):
    if fmt in (0, 4):
        fields = fields[:2] + fields[3:]  # drop z
    x, y, status = fields[0], fields[1], fields[2]
    if POINT_FORMATS[fmt][1]:
        index = fields[3]
        r, g, b = palette[index] if index < len(palette) else (0, 0, 0)
    else:
        b, g, r = fields[3:6]
    if status & BLANKED:
        r = g = b = 0
    ux, uy = _to_unit(x, y)
    return (ux, uy, r / 255.0, g / 255.0, b / 255.0)


def parse_frames(data):
    """Parses the bytes of an ILDA file into a list of frames."""
    frames, palette, offset = [], list(DEFAULT_PALETTE), 0
    while offset + HEADER.size <= len(data):
        magic, fmt, _name, _company, count, _number, _total, _projector = HEADER.unpack_from(data, offset)
        if magic != b"ILDA":
            raise ValueError("not an ILDA section at byte %d" % offset)
        offset += HEADER.size
        if count == 0:
            break
        if fmt == 2:
            palette = [PALETTE_RECORD.unpack_from(data, offset + i * 3) for i in range(count)]
            offset += count * PALETTE_RECORD.size
            continue
        if fmt not in POINT_FORMATS:
            raise ValueError("unsupported ILDA format %d" % fmt)
        record = POINT_FORMATS[fmt][0]
        if offset + count * record.size > len(data):
            raise ValueError("truncated ILDA section")
        frames.append([_point(fmt, record.unpack_from(data, offset + i * record.size), palette) for i in range(count)])
        offset += count * record.size
    return frames


def read_frames(path):
    with open(path, "rb") as f:
        return parse_frames(f.read())
