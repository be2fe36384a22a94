#!/usr/bin/env python3
"""A second station's LAN link: the real LanLink library, bound through its exports as the main
program binds it, in a station folder of its own. It waits until it lists STATION's queue QUEUE,
tries the send passwords given, and sends FILE... to the queue as one job.

    link_station.py LIBRARY HOME STATION QUEUE --passwords P... --send FILE... [--settle S]
                    [--sites FOLDER]

With --settle it waits S seconds once the queue is listed, and reads the entry again: what another
station heard meanwhile may claim it. With --sites it also asks the listed station for the remote
sites list into FOLDER with SendInfoRequest.

Prints one JSON object: the entry as listed, the access level of each password, the job number,
the address that a rival claiming the entry's name is heard from (0 for none), the sites request's
result.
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
    parser.add_argument("--settle", type=float, default=0)
    parser.add_argument("--sites")
    args = parser.parse_args()

    os.environ["SHOPFLOOR_HOME"] = args.home
    link = ctypes.CDLL(args.library, mode=os.RTLD_LOCAL)
    link.SetInformation.restype = ctypes.c_void_p
    link.SetInformation.argtypes = [ctypes.c_char_p]
    link.CopyStationEntry.argtypes = [ctypes.c_int, ctypes.c_char_p]
    link.CheckAccess.argtypes = [ctypes.c_char_p, ctypes.c_char_p]
    link.SendFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int]
    link.StationRival.restype = ctypes.c_uint32
    link.SendInfoRequest.argtypes = [ctypes.c_char_p, ctypes.c_char_p]

    own = bytearray(RECORD)
    struct.pack_into("<I", own, 8, 1)
    own[NAME] = b"PLOTB".ljust(33, b"\0")
    struct.pack_into("<i", own, 320, 1)
    if not link.SetInformation(bytes(own)):
        raise SystemExit("the LAN link did not start")

    buffer = ctypes.create_string_buffer(RECORD)

    def listed():
        for index in range(1, ENTRIES):
            if not link.CopyStationEntry(index, buffer):
                break
            record = buffer.raw
            if text(record[NAME]) == args.station and text(record[QUEUE_NAME]) == args.queue:
                return index, record
        return None, None

    (index, entry), end = listed(), time.monotonic() + 30
    while entry is None and time.monotonic() < end:
        time.sleep(0.2)
        index, entry = listed()
    if entry is None:
        print(json.dumps({"listed": False}))
        return
    if args.settle:
        print(json.dumps({"listed": True, "settling": args.settle}), flush=True)
        time.sleep(args.settle)
        index, entry = listed()
    rival = link.StationRival(index)
    access = {password: link.CheckAccess(entry, password.encode()) for password in args.passwords}
    job = -1
    for index, path in enumerate(args.send):
        job = link.SendFile(os.path.abspath(path).encode(), entry,
                            -job if index == len(args.send) - 1 else job)
        if job < 0:
            break
    sites = None
    if args.sites:
        request = bytearray(272)
        struct.pack_into("<II", request, 0, 4, 1)
        request[12:12 + len(args.sites)] = args.sites.encode()
        dotted = ".".join(str(part) for part in entry[ADDRESS])
        sites = link.SendInfoRequest(bytes(request), dotted.encode())
    print(json.dumps({"listed": True, "address": list(entry[ADDRESS]), "access": access,
                      "job": job, "rival": list(struct.pack("<I", rival)), "sites": sites}))


if __name__ == "__main__":
    sys.exit(main())
