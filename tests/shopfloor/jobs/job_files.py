"""Reads and builds job files without any of the program's code.

    job_files.py show FILE
    job_files.py make FILE VERSION HEADER_LENGTH DRAWING...     "+" before a drawing: a member
"""
import os
import struct
import sys

MARKER = 0xED34FC8C


def text(field):
    return field.split(b"\0")[0].decode()


def show(path):
    with open(path, "rb") as file:
        def words(count):
            return struct.unpack(f"<{count}I", file.read(4 * count))

        marker, version, header_length = words(3)
        assert marker == MARKER
        header = file.read(header_length)
        (settings_length,) = words(1)
        file.read(settings_length + (4096 if version == 998 else 0))
        print(version, header_length, settings_length, text(header[80:160]), *words(10))
        for _ in range(sum(words(2))):
            length, member = words(2)
            record = file.read(length - 4)
            copies, kind = (struct.unpack_from("<i", record, at)[0] for at in (64, 148))
            name = text(record[452:712]).replace(os.getcwd(), "HERE")
            sheet = [f"sheet={text(file.read(2328)[4:264])}"] if version == 998 else []
            print(length, member, name, kind, copies, *sheet)
        assert file.read() == b""


def record(version, name):
    fields = bytearray(1064)
    struct.pack_into("<i", fields, 64, 7)
    fields[140] = 1
    path = name.lstrip("+").encode()
    fields[452:452 + len(path)] = path
    if version == 103:
        fields = fields[:192] + fields[452:972]
    elif version not in (104, 105, 998, 999):
        fields = fields[:976]
    sheet = b"\0\0\0\0A-101".ljust(2328, b"\0") if version in (998, 999) else b""
    return struct.pack("<II", len(fields) + 4, name.startswith("+")) + fields + sheet


def make(path, version, header_length, names):
    data = struct.pack("<II", MARKER, version)
    if version > 100:
        header = bytearray(header_length)
        header[80:84] = b"Acme"
        struct.pack_into("<ii", header, 2112, 1, 2)
        if header_length == 5872:
            struct.pack_into("<4I", header, 5856, 0, 1, 0, 9)
        elif header_length >= 7656:
            struct.pack_into("<i", header, 5856 + 36, 4)
        data += struct.pack("<I", header_length) + header + struct.pack("<I", 888) + bytes(888)
    if version in (998, 999):
        data += b"\xA5" * 4096
    members = sum(name.startswith("+") for name in names)
    data += struct.pack("<12I", *range(61, 71), len(names) - members, members)
    with open(path, "wb") as file:
        file.write(data + b"".join(record(version, name) for name in names))


if sys.argv[1] == "show":
    show(sys.argv[2])
else:
    make(sys.argv[2], int(sys.argv[3]), int(sys.argv[4]), sys.argv[5:])
