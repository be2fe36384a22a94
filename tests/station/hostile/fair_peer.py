#!/usr/bin/env python3
"""A station of the shop's LAN that keeps the job-file transfer as the wire describes it, however
slow or unlucky its link: one connection a file, a request line "COMMAND|JOB|FILE|SIZE|FOLDER",
the station's one-line answer, then the file's bytes until the connection ends. It shares no code
with the station. Every command prints JSON objects, one a line, and exits 0 unless its own socket
calls broke.

    fair_peer.py job HOST FOLDER FILE... [--rate B] [--stall FILE:AT:SECONDS] [--times N]
                                          [--source A]
        sends the files as one job (the first opens it, the last closes it), N jobs one after
        another; with --rate at B bytes a second, and with --stall silent for SECONDS once AT
        bytes of the FILE-th file (from 0) have gone. Per job: its number, each answer, how the
        files went and how long it took.
    fair_peer.py broken HOST FOLDER COUNT SIZE SENT [--source A]
        COUNT times, the first file of a new job (SIZE bytes announced) breaks off after the OK
        and SENT bytes: the connection ends early, or, every other time, is reset. The jobs that
        the station numbered.
    fair_peer.py relay LISTEN UPSTREAM CUTS SENT [--source A] [--rate B [--hold [--gate PATH]]]
        passes transfer connections from LISTEN to UPSTREAM (both "address:port"); the first CUTS
        files that open a job break off once SENT of their bytes went on: both ends are reset, as
        when the link between them drops. With --rate, a link of B bytes a second: each file's
        bytes go on at that pace, and the station's end comes back as it came, an end as an end
        and a reset as a reset; with --hold, a job's last file stops half-way, as a link that
        stalls, until the station ends it; with --gate, the held file's end reaches the sender
        only once PATH exists, as over a link slow to tell. It tells first that it listens, then,
        with --rate, each request as it begins and each file held, and one line for each
        connection as it ends.
"""

import argparse
import json
import socket
import struct
import threading
import time
from pathlib import Path

OK = b"OK "
REPLY_LONGEST = 100  # what the sender reads of the station's answer


def connect(host, port, source):
    return socket.create_connection((host, port), timeout=30,
                                    source_address=(source, 0) if source else None)


def reset(sock):
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    sock.close()


def read_reply(sock):
    reply = b""
    while not reply.endswith(b"\n") and len(reply) < REPLY_LONGEST:
        piece = sock.recv(1)
        if not piece:
            break
        reply += piece
    return reply.decode("latin-1")


def job_of(reply):
    return int(reply.split("jobid=")[1].split(")")[0]) if reply.startswith("OK ") else None


def line(command, job, path, size, folder):
    return f"{command}|{job}|{path}|{size}|{folder}\n".encode("latin-1")


def send_file(args, request, data, stall):
    """One file on a connection of its own; the answer, and how the bytes went."""
    sock = connect(args.host, 7654, args.source)
    try:
        sock.sendall(request)
        reply = read_reply(sock)
        if not reply.startswith("OK "):
            return reply, {"sent": 0, "end": "refused"}
        piece = max(1, args.rate // 8) if args.rate else 65536
        started, sent = time.monotonic(), 0
        paused = 0.0
        try:
            while sent < len(data):
                if stall and sent >= stall[0] and not paused:
                    time.sleep(stall[1])
                    paused = stall[1]
                chunk = data[sent:sent + piece]
                if stall and sent < stall[0]:
                    chunk = chunk[:stall[0] - sent]
                sock.sendall(chunk)
                sent += len(chunk)
                if args.rate:  # on a schedule, so that the pace holds on average
                    ahead = started + paused + sent / args.rate - time.monotonic()
                    if ahead > 0:
                        time.sleep(ahead)
            sock.shutdown(socket.SHUT_WR)
        except OSError as error:
            return reply, {"sent": sent, "end": f"the station ended it: {error}"}
        # The bytes are all on their way: the sender is done, and only looks how the station ends.
        sock.settimeout(10)
        try:
            end = "closed" if sock.recv(1) == b"" else "answered"
        except OSError as error:
            end = f"reset: {error}"
        return reply, {"sent": sent, "end": end}
    finally:
        sock.close()


def job(args):
    files = [Path(name).resolve() for name in args.files]
    stall = None
    if args.stall:
        index, at, seconds = args.stall.split(":")
        stall = (int(index), int(at), float(seconds))
    for _ in range(args.times):
        started, number, replies, ends = time.monotonic(), None, [], []
        for index, path in enumerate(files):
            data = path.read_bytes()
            if index == 0:
                command, field = "LOCK", "-1"
            else:
                command = "UNLOCK" if index == len(files) - 1 else "START"
                field = f"{number:08d}"
            reply, how = send_file(args, line(command, field, path, len(data), args.folder), data,
                                   stall[1:] if stall and stall[0] == index else None)
            replies.append(reply.strip())
            ends.append(how)
            if not reply.startswith("OK "):
                break
            number = number or job_of(reply)
        print(json.dumps({"job": number, "replies": replies, "files": ends,
                          "seconds": round(time.monotonic() - started, 1)}), flush=True)


def broken(args):
    jobs, ends = [], []
    path = "C:\\drawings\\broken.plt"
    for index in range(args.count):
        sock = connect(args.host, 7654, args.source)
        sock.sendall(line("LOCK", "-1", path, args.size, args.folder))
        reply = read_reply(sock)
        if not reply.startswith("OK "):
            sock.close()
            ends.append(f"refused: {reply.strip()[:80]}")
            continue
        jobs.append(job_of(reply))
        sock.sendall(b"x" * args.sent)
        time.sleep(0.2)  # the bytes are on the wire before the link goes
        if index % 2:
            reset(sock)
            ends.append("reset")
        else:
            sock.close()
            ends.append("ended early")
    print(json.dumps({"jobs": jobs, "ends": ends}), flush=True)


def pace(down, up, rate, told, hold, lock, gate=None):
    """Passes the sender's bytes on at `rate` a second, and the station's end back to the sender as
    it came; gives how the station ended: "end" or "reset". With `hold`, a job's last file stops
    half-way until the station ends it, and that end reaches the sender once `gate` exists."""
    ended = {}
    fields = told["line"].split("|")
    held = hold and fields[0] == "UNLOCK" and len(fields) > 3 and fields[3].isdigit()

    def told_late():
        until = time.monotonic() + 120
        while held and gate and not Path(gate).exists() and time.monotonic() < until:
            time.sleep(0.05)

    def back():
        try:
            while piece := up.recv(65536):
                down.sendall(piece)
            ended["by"] = "end"
            told_late()
            down.shutdown(socket.SHUT_WR)
        except OSError:
            ended["by"] = "reset"
            told_late()
            reset(down)

    up.settimeout(None)  # the station says nothing while a file arrives
    thread = threading.Thread(target=back, daemon=True)
    thread.start()
    started = time.monotonic()
    try:
        half = int(fields[3]) // 2 if held else 0
        while "by" not in ended:
            if held and told["passed"] >= half:
                with lock:
                    print(json.dumps({"held": told["line"]}), flush=True)
                thread.join(300)
                break
            wanted = min(65536, max(1, rate // 8))
            piece = down.recv(min(wanted, half - told["passed"]) if held else wanted)
            if not piece:
                up.shutdown(socket.SHUT_WR)
                break
            up.sendall(piece)
            told["passed"] += len(piece)
            ahead = started + told["passed"] / rate - time.monotonic()
            if ahead > 0:
                time.sleep(ahead)
    except OSError:
        pass
    thread.join(150)
    return ended.get("by")


def relay(args):
    listen_host, listen_port = args.listen.rsplit(":", 1)
    up_host, up_port = args.upstream.rsplit(":", 1)
    listener = socket.create_server((listen_host, int(listen_port)))
    cuts, lock = [args.cuts], threading.Lock()
    print(json.dumps({"listening": args.listen}), flush=True)

    def one(down):
        told = {"line": "", "reply": "", "passed": 0, "cut": False}
        up = None
        try:
            up = connect(up_host, int(up_port), args.source)
            request = b""
            while not request.endswith(b"\n") and (piece := down.recv(1)):
                request += piece
            told["line"] = request.decode("latin-1").strip()
            if args.rate:
                with lock:
                    print(json.dumps({"request": told["line"]}), flush=True)
            up.sendall(request)
            with lock:
                cut = request.startswith(b"LOCK|") and cuts[0] > 0
                cuts[0] -= cut
            if request.startswith(b"DELETE|"):
                up.shutdown(socket.SHUT_WR)
                told["reply"] = up.recv(REPLY_LONGEST).decode("latin-1")
                return
            reply = read_reply(up)
            told["reply"] = reply.strip()
            down.sendall(reply.encode("latin-1"))
            if not reply.startswith("OK "):
                return
            if args.rate:
                told["end"] = pace(down, up, args.rate, told, args.hold, lock, args.gate)
                return
            limit = args.sent if cut else None
            while limit is None or told["passed"] < limit:
                piece = down.recv(min(65536, limit - told["passed"]) if limit else 65536)
                if not piece:
                    break
                up.sendall(piece)
                told["passed"] += len(piece)
            if cut:
                time.sleep(0.2)
                told["cut"] = True
                reset(up)
                reset(down)
                up = down = None
                return
            up.shutdown(socket.SHUT_WR)
            up.settimeout(10)
            up.recv(1)
        except OSError as error:
            told["error"] = str(error)
        finally:
            for sock in (up, down):
                if sock:
                    sock.close()
            with lock:
                print(json.dumps(told), flush=True)

    while True:
        down, _ = listener.accept()
        # A small window keeps most of the file at the sender, which is then mid-file as it breaks.
        down.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
        threading.Thread(target=one, args=(down,), daemon=True).start()


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    command = commands.add_parser("job")
    command.add_argument("host")
    command.add_argument("folder")
    command.add_argument("files", nargs="+")
    command.add_argument("--rate", type=int, default=0)
    command.add_argument("--stall")
    command.add_argument("--times", type=int, default=1)
    command.add_argument("--source")
    command.set_defaults(run=job)
    command = commands.add_parser("broken")
    command.add_argument("host")
    command.add_argument("folder")
    command.add_argument("count", type=int)
    command.add_argument("size", type=int)
    command.add_argument("sent", type=int)
    command.add_argument("--source")
    command.set_defaults(run=broken)
    command = commands.add_parser("relay")
    command.add_argument("listen")
    command.add_argument("upstream")
    command.add_argument("cuts", type=int)
    command.add_argument("sent", type=int)
    command.add_argument("--source")
    command.add_argument("--rate", type=int, default=0)
    command.add_argument("--hold", action="store_true")
    command.add_argument("--gate")
    command.set_defaults(run=relay)
    args = parser.parse_args()
    args.run(args)


if __name__ == "__main__":
    main()
