"""Image files written byte by byte for the tool tests, each the smallest file its format allows for the size asked,
and `file` (libmagic) as the independent reader of what an image file is and how large."""

import os
import re
import struct
import subprocess
import zlib


def png(width, height, pixel=b"\xc8\x1e\x1e", noise=False):
    """An RGB PNG of one colour, or of random pixels that no encoder can make smaller."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    if noise:
        raw = b"".join(b"\0" + os.urandom(width * 3) for _ in range(height))
    else:
        raw = (b"\0" + pixel * width) * height
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 1)) + chunk(b"IEND", b""))


def _segment(marker, payload):
    return bytes([0xFF, marker]) + struct.pack(">H", len(payload) + 2) + payload


def flat_jpeg(width, height, orientation=None):
    """A grey baseline JPEG whose blocks hold no detail: with a one-code Huffman table for each of the DC and AC
    tables, every block is two zero bits. `orientation` adds an Exif segment with that orientation tag."""
    exif = b""
    if orientation is not None:
        tiff = b"MM\0\x2a" + struct.pack(">IHHHIHHI", 8, 1, 0x0112, 3, 1, orientation, 0, 0)
        exif = _segment(0xE1, b"Exif\0\0" + tiff)
    one_code = bytes([1] + [0] * 15)
    bits = 2 * -(-width // 8) * -(-height // 8)
    data = bytes(bits // 8) + (bytes([0xFF >> (bits % 8)]) if bits % 8 else b"")
    return (b"\xff\xd8" + exif + _segment(0xDB, b"\0" + bytes([1] * 64))
            + _segment(0xC0, struct.pack(">BHHB", 8, height, width, 1) + b"\x01\x11\x00")
            + _segment(0xC4, b"\x00" + one_code + b"\x00") + _segment(0xC4, b"\x10" + one_code + b"\x00")
            + _segment(0xDA, b"\x01\x01\x00\x00\x3f\x00") + data + b"\xff\xd9")


def gif(width, height, frames):
    """A GIF of red (colour 0) and blue (colour 1), one full frame per entry of `frames`. The LZW stream clears its
    table every two pixels, so that every code keeps three bits and 16 pixels take 9 bytes."""
    assert width * height % 16 == 0

    def frame(colour):
        codes = [4, colour, colour] * 8
        unit = sum(code << (3 * n) for n, code in enumerate(codes)).to_bytes(9, "little")
        data = unit * (width * height // 16) + b"\x05"
        blocks = b"".join(bytes([len(data[at:at + 255])]) + data[at:at + 255] for at in range(0, len(data), 255))
        return (b"\x21\xf9\x04\x00\x0a\x00\x00\x00" + b"\x2c" + struct.pack("<HHHHB", 0, 0, width, height, 0)
                + b"\x02" + blocks + b"\x00")

    return (b"GIF89a" + struct.pack("<HHBBB", width, height, 0xF0, 0, 0) + b"\xff\x00\x00\x00\x00\xff"
            + b"".join(frame(colour) for colour in frames) + b"\x3b")


def bmp(width, height):
    """A 24-bit Windows bitmap of one colour: an image, but none of the four formats the agent sends."""
    row = b"\x40\x80\xc0" * width + bytes(-(width * 3) % 4)
    pixels = row * height
    return (b"BM" + struct.pack("<IHHI", 54 + len(pixels), 0, 0, 54)
            + struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0) + pixels)


def described(data, folder):
    """(format, width, height) of image bytes as `file` reads them: "PNG", "JPEG" or "GIF"."""
    path = os.path.join(folder, "described")
    with open(path, "wb") as out:
        out.write(data)
    text = subprocess.run(["file", "-b", path], check=True, capture_output=True, text=True).stdout
    size = re.search(r"precision \d+, (\d+)x(\d+)", text) or re.search(r"(\d+) x (\d+)", text)
    if not size:
        raise AssertionError(f"file gives no size in {text!r}")
    return text.split()[0], int(size[1]), int(size[2])
