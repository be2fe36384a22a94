#!/usr/bin/env python3
"""bench/lanlink/transfer_speed.py [--bin BIN] [--files 20] [--megabytes 500] [--scratch FOLDER]

Sends a job of 20 files, 500 MB in all, from one station to another's shared queue through the LAN
link, the two in network namespaces of their own on a veth pair, and the same bytes with socat over
the same link, one connection a file, into one file on the same disk. Prints both times, their ratio
(limit 1.3) and how much the receiving station's peak memory grew (limit 32 MB, whatever the size).
Both stations are the real LanLink library, bound through its exports as the main program binds it.
Needs root; exits nonzero when a limit is missed.
"""

import argparse
import ctypes
import json
import os
import socket
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[2]
STATION = struct.Struct("<Ii4s33s260s3sIIIi30s10s10s10s248s120s")
SHARE = struct.Struct("<260s30s2xIi10s10s10s2x")
TIME_LIMIT, MEMORY_LIMIT_MB = 1.3, 32
SOCAT_PORT = 9176


def station_record(name, address, folder):
    return STATION.pack(0, 0, address, name.encode(), folder.encode(), bytes(3), 0, 0, 0, 1, b"",
                        b"", b"", b"", bytes(248), bytes(120))


def peak_kilobytes():
    for line in Path("/proc/self/status").read_text().splitlines():
        if line.startswith("VmHWM:"):
            return int(line.split()[1])
    return 0


def bind(library, home, name):
    """The LAN link of a station in `home`, started with its own record."""
    os.environ["SHOPFLOOR_HOME"] = home
    link = ctypes.CDLL(library, mode=os.RTLD_LOCAL)
    link.SetInformation.restype = ctypes.c_void_p
    link.SetInformation.argtypes = [ctypes.c_char_p]
    link.SendFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int]
    link.SetQueueInformation.argtypes = [ctypes.c_char_p, ctypes.c_int]
    if not link.SetInformation(station_record(name, (1).to_bytes(4, "little"), "")):
        raise SystemExit("the LAN link did not start")
    return link


def receive(args):
    """The receiving station: shares a queue, and answers on stdin's end with its peak memory."""
    link = bind(args.library, args.home, "RECEIVER")
    share = SHARE.pack(args.queue.encode(), b"BENCH", 0x40, 1, b"", b"", b"")
    if link.SetQueueInformation(share, 1) != 1:
        raise SystemExit("the queue was not shared")
    print(json.dumps({"ready": peak_kilobytes()}), flush=True)
    sys.stdin.read()
    print(json.dumps({"peak": peak_kilobytes()}), flush=True)


def send(args):
    link = bind(args.library, args.home, "SENDER")
    entry = station_record("RECEIVER", socket.inet_aton(args.to), args.queue)
    files = sorted(Path(args.folder).iterdir())
    start, job = time.monotonic(), -1
    for index, file in enumerate(files):
        job = link.SendFile(str(file).encode(), entry, -job if index == len(files) - 1 else job)
        if job < 0:
            raise SystemExit(f"the transfer of {file} failed: {job}")
    print(json.dumps({"seconds": time.monotonic() - start, "job": abs(job)}), flush=True)


def run(*command, **options):
    return subprocess.run([str(part) for part in command], check=True, **options)


def bench(args):
    if os.geteuid() != 0:
        raise SystemExit("needs root, for the network namespaces")
    library = str(Path(args.bin).resolve() / "libLanLink.so")
    tag = os.getpid() % 100000
    receiver, sender = f"sfbr{tag}", f"sfbs{tag}"
    here, there = "10.66.0.1", "10.66.0.2"
    for namespace in receiver, sender:
        run("ip", "netns", "add", namespace)
    run("ip", "link", "add", f"r{tag}", "type", "veth", "peer", "name", f"s{tag}")
    for namespace, link, address in (receiver, f"r{tag}", here), (sender, f"s{tag}", there):
        run("ip", "link", "set", link, "netns", namespace)
        run("ip", "-n", namespace, "addr", "add", f"{address}/24", "brd", "+", "dev", link)
        run("ip", "-n", namespace, "link", "set", link, "up")
        run("ip", "-n", namespace, "link", "set", "lo", "up")
    try:
        with tempfile.TemporaryDirectory(prefix="lanlink-bench-", dir=args.scratch) as scratch:
            scratch = Path(scratch)
            files, queue = scratch / "job", scratch / "queue"
            files.mkdir()
            queue.mkdir()
            size = args.megabytes * 1024 * 1024 // args.files
            for number in range(args.files):
                (files / f"sheet{number:02}.tif").write_bytes(os.urandom(size))
            me = [sys.executable, __file__]

            socat_out = scratch / "socat.out"
            listener = subprocess.Popen(["ip", "netns", "exec", receiver, "socat", "-u",
                                         f"TCP-LISTEN:{SOCAT_PORT},reuseaddr,fork",
                                         f"OPEN:{socat_out},creat,append"])
            time.sleep(0.5)
            start = time.monotonic()
            for file in sorted(files.iterdir()):
                run("ip", "netns", "exec", sender, "socat", "-u", f"OPEN:{file}",
                    f"TCP:{here}:{SOCAT_PORT}")
            socat_seconds = time.monotonic() - start
            listener.terminate()
            listener.wait()
            socat_out.unlink()

            station = subprocess.Popen(
                ["ip", "netns", "exec", receiver, *me, "receive", library, str(scratch / "rhome"),
                 str(queue)], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
            ready = json.loads(station.stdout.readline())["ready"]
            sent = subprocess.run(["ip", "netns", "exec", sender, *me, "send", library,
                                   str(scratch / "shome"), str(queue), str(files), here],
                                  check=True, capture_output=True, text=True)
            ours = json.loads(sent.stdout)
            station.stdin.close()
            peak = json.loads(station.stdout.readline())["peak"]
            station.wait()
            arrived = queue / f"{ours['job']:08d}"
            whole = all((arrived / file.name).stat().st_size == size for file in files.iterdir())
    finally:
        for namespace in receiver, sender:
            subprocess.run(["ip", "netns", "del", namespace])

    ratio = ours["seconds"] / socat_seconds
    growth = (peak - ready) / 1024
    print(f"{args.files} files, {args.megabytes} MB: LAN link {ours['seconds']:.2f} s, socat "
          f"{socat_seconds:.2f} s, ratio {ratio:.2f} (limit {TIME_LIMIT}); receiver's peak memory "
          f"grew {growth:.1f} MB (limit {MEMORY_LIMIT_MB}); every file whole: {whole}")
    return 0 if whole and ratio <= TIME_LIMIT and growth <= MEMORY_LIMIT_MB else 1


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command")
    command = commands.add_parser("receive")
    for name in "library", "home", "queue":
        command.add_argument(name)
    command.set_defaults(run=receive)
    command = commands.add_parser("send")
    for name in "library", "home", "queue", "folder", "to":
        command.add_argument(name)
    command.set_defaults(run=send)
    parser.add_argument("--bin", default=str(ROOT / "build/bin"))
    parser.add_argument("--files", type=int, default=20)
    parser.add_argument("--megabytes", type=int, default=500)
    parser.add_argument("--scratch", default=None, help="the disk to write on; by default /tmp")
    args = parser.parse_args()
    return args.run(args) if args.command else bench(args)


if __name__ == "__main__":
    sys.exit(main())
