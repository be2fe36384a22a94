#!/usr/bin/env python3
"""The sending side of a station's LAN link: the real LanLink library, bound through its exports as
the main program binds it, in a station folder of its own, with its transfer server running.

    link_client.py LIBRARY HOME send ADDRESS FOLDER FILE   sends FILE as a new one-file job
    link_client.py LIBRARY HOME sites ADDRESS FOLDER       asks ADDRESS for the remote sites list
    link_client.py LIBRARY HOME job ADDRESS FOLDER COUNT FILE...
                                                           sends COUNT jobs of the FILEs, as the
                                                           sending road does: SendFile for each
                                                           file to a station entry, the first
                                                           opening the job and the last closing
                                                           it, and a job that fails dropped once
                                                           it has a number

Prints one JSON object: the result the library gave and how long the call took; for jobs, the
results of each job's calls, one job a line.
"""

import ctypes
import json
import os
import socket
import struct
import sys
import time

RECORD = 752
PROGRESS = ctypes.CFUNCTYPE(ctypes.c_int, ctypes.c_char_p, ctypes.c_ulong, ctypes.c_ulong,
                            ctypes.c_int)
NEW_JOB = -1


def station_entry(address, folder):
    """A queue of the station at `address` as the station list holds it."""
    entry = bytearray(RECORD)
    struct.pack_into("<II4s33s260s", entry, 0, 0, 1, socket.inet_aton(address), b"PLOTA",
                     folder.encode())
    entry[324:354] = b"Shared".ljust(30, b"\0")
    return bytes(entry)


def send_jobs(link, address, folder, count, files):
    """The calls of the sending road for each job, and what each gave."""
    link.SendFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int]
    link.SetProgressFun.restype = ctypes.c_void_p
    link.SetProgressFun.argtypes = [PROGRESS, ctypes.c_int]
    watcher = PROGRESS(lambda path, sent, size, context: 1)
    entry = station_entry(address, folder)
    for _ in range(count):
        started, identifier, calls = time.monotonic(), NEW_JOB, []
        for path in files:
            link.SetProgressFun(watcher, 0)
            job = -identifier if path is files[-1] else identifier
            result = link.SendFile(os.path.abspath(path).encode(), entry, job)
            calls.append([job, result])
            if result < 0:
                break
            identifier = result
        else:
            identifier = NEW_JOB  # the job is whole
        if identifier != NEW_JOB:
            calls.append([identifier, link.SendFile(None, entry, identifier)])
        print(json.dumps({"calls": calls, "seconds": round(time.monotonic() - started, 1)}),
              flush=True)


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
    elif command == "job":
        send_jobs(link, address, folder, int(rest[0]), rest[1:])
        os._exit(0)
    else:
        result = link.RequestWebList(address.encode(), folder.encode())
    print(json.dumps({"result": result, "seconds": round(time.monotonic() - started, 1)}),
          flush=True)
    os._exit(0)  # the link's threads are not for this script to end


if __name__ == "__main__":
    sys.exit(main())
