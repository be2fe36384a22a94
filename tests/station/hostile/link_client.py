#!/usr/bin/env python3
"""The sending side of a station's LAN link: the real LanLink library, bound through its exports as
the main program binds it, in a station folder of its own, with its transfer server running.

    link_client.py LIBRARY HOME send ADDRESS FOLDER FILE   sends FILE as a new one-file job
    link_client.py LIBRARY HOME sites ADDRESS FOLDER       asks ADDRESS for the remote sites list

Prints one JSON object: the result the library gave and how long the call took.
"""

import ctypes
import json
import os
import socket
import struct
import sys
import time

RECORD = 752


def main():
    library, home, command, address, folder, *rest = sys.argv[1:]
    os.environ["SHOPFLOOR_HOME"] = home
    link = ctypes.CDLL(library, mode=os.RTLD_LOCAL)
    link.SetInformation.restype = ctypes.c_void_p
    link.SetInformation.argtypes = [ctypes.c_char_p]
    link.StartServer.restype = ctypes.c_void_p
    link.TransferClient.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_uint32,
                                    ctypes.c_int, ctypes.c_int]
    link.RequestWebList.argtypes = [ctypes.c_char_p, ctypes.c_char_p]

    own = bytearray(RECORD)
    struct.pack_into("<I", own, 8, 1)
    own[12:45] = b"PLOTC".ljust(33, b"\0")
    if not link.SetInformation(bytes(own)) or not link.StartServer():
        raise SystemExit("the LAN link did not start")
    started = time.monotonic()
    if command == "send":
        stored = struct.unpack("<I", socket.inet_aton(address))[0]
        result = link.TransferClient(os.path.abspath(rest[0]).encode(), folder.encode(), stored,
                                     -1, 1)
    else:
        result = link.RequestWebList(address.encode(), folder.encode())
    print(json.dumps({"result": result, "seconds": round(time.monotonic() - started, 1)}),
          flush=True)
    os._exit(0)  # the link's threads are not for this script to end


if __name__ == "__main__":
    sys.exit(main())
