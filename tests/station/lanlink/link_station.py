#!/usr/bin/env python3
"""A second station's LAN link: the real LanLink library, bound through its exports as the main
program binds it, in a station folder of its own. It waits until it lists STATION's queue QUEUE,
tries the send passwords given, and sends FILE... to the queue as one job.

    link_station.py LIBRARY HOME STATION QUEUE --passwords P... --send FILE...

Prints one JSON object: the entry as listed, the access level of each password, the job number.
"""

import argparse
import ctypes
import json
import os
import struct
import sys
import time

RECORD = 752
ENTRIES = 100
NAME, QUEUE_NAME, ADDRESS = slice(12, 45), slice(324, 354), slice(8, 12)


def text(field):
    return field.split(b"\0", 1)[0].decode("latin-1")


def main():
    parser = argparse.ArgumentParser()
    for name in "library", "home", "station", "queue":
        parser.add_argument(name)
    parser.add_argument("--passwords", nargs="*", default=[])
    parser.add_argument("--send", nargs="*", default=[])
    args = parser.parse_args()

    os.environ["SHOPFLOOR_HOME"] = args.home
    link = ctypes.CDLL(args.library, mode=os.RTLD_LOCAL)
    link.SetInformation.restype = ctypes.c_void_p
    link.SetInformation.argtypes = [ctypes.c_char_p]
    link.CopyStationEntry.argtypes = [ctypes.c_int, ctypes.c_char_p]
    link.CheckAccess.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    link.SendFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int]

    own = bytearray(RECORD)
    struct.pack_into("<I", own, 8, 1)
    own[NAME] = b"PLOTB".ljust(33, b"\0")
    struct.pack_into("<i", own, 320, 1)
    if not link.SetInformation(bytes(own)):
        raise SystemExit("the LAN link did not start")

    entry, end = None, time.monotonic() + 30
    buffer = ctypes.create_string_buffer(RECORD)
    while entry is None and time.monotonic() < end:
        for index in range(1, ENTRIES):
            if not link.CopyStationEntry(index, buffer):
                break
            record = buffer.raw
            if text(record[NAME]) == args.station and text(record[QUEUE_NAME]) == args.queue:
                entry = record
        time.sleep(0.2)
    if entry is None:
        print(json.dumps({"listed": False}))
        return
    access = {password: link.CheckAccess(entry, password.encode()) for password in args.passwords}
    job = -1
    for index, path in enumerate(args.send):
        job = link.SendFile(os.path.abspath(path).encode(), entry,
                            -job if index == len(args.send) - 1 else job)
        if job < 0:
            break
    print(json.dumps({"listed": True, "address": list(entry[ADDRESS]), "access": access,
                      "job": job}))


if __name__ == "__main__":
    sys.exit(main())
