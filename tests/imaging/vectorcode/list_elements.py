"""Lists the elements of a format-401 vector-code file, one a line.

It shares nothing with the library, and goes by the table of the number code, bit by bit.
"""
import struct
import sys

data = open(sys.argv[1], "rb").read()
start, at = 341, 0


def bits(count):
    global at
    value = 0
    for _ in range(count):
        value = value * 2 + (data[start + at // 8] >> (7 - at % 8) & 1)
        at += 1
    return value


def number():
    free_bits = {"10": 0, "111": 1, "1101": 2, "11001": 3, "110001": 4}
    prefix = ""
    while prefix not in free_bits and prefix not in ("0", "110000"):
        prefix += str(bits(1))
    if prefix == "0":
        return 0
    count = free_bits.get(prefix, 5)
    while prefix == "110000" and bits(1) == 0:
        count += 1
    magnitude = (1 << count) + bits(count)
    return -magnitude if bits(1) else magnitude


def words(count):
    return [bits(16) | bits(16) << 16 for _ in range(count)]


while True:
    up, dx, dy = bits(1), number(), number()
    if not up or dx or dy:
        print("move" if up else "line", dx, dy)
        continue
    code, operand = bits(4), number()
    if code == 15:
        break
    if code in (0, 1):
        print(("polygon", "pen")[code], operand)
    elif code in (2, 3, 4):
        print(("color", "width", "effect")[code - 2], operand, number())
    elif code in (5, 8):
        rows = words(128) if code == 8 else [row for row in words(32) for _ in "ab"] * 2
        print("pattern", operand, *(rows[i] for i in (0, 1, 2, 64, 127)))
    else:
        assert bits(16 - at % 16) == 0
        start, at = start + at // 8, 0
        print(("raster", "rtl")[code - 6], operand, data[start + operand - 1])
        start += operand + (struct.unpack_from("<I", data, start + 56)[0] if code == 6 else 0)
