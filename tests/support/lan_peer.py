#!/usr/bin/env python3
"""A station of the shop's LAN as an outsider sees it: it reads the UDP packets by their table,
and speaks the job transfer and the remote sites protocols over TCP, on both sides. It shares no
code with the station, so that it can tell when the station and its own idea of the wire disagree.

    lan_peer.py listen SECONDS [--port P] [--count N]   announcements heard, as JSON lines
    lan_peer.py status HOST [--port P]                   the answer to a status request
    lan_peer.py queues HOST [--port P]                   announcements sent for a queue request
    lan_peer.py send HOST FOLDER FILE... [--hold S] [--go PATH] [--source ADDRESS]
                                                         one job, first file to last; its number
    lan_peer.py info HOST FOLDER [--kind K] [--receive DIR] [--fail-after N]
                                                         asks for the remote sites list

Every command prints one JSON object (listen: one a packet) and exits 0 unless the exchange itself
broke. `--fail-after N` makes the peer's transfer server reset the connection after N bytes of the
file, as a station whose disk fills would.
"""

import argparse
import json
import os
import select
import socket
import struct
import sys
import threading
import time

UDP_PORT, TRANSFER_PORT, INFO_PORT = 7660, 7654, 7655

# The station record, 752 bytes, little-endian; the address in network order.
STATION = struct.Struct("<Ii4s33s260s3sIIIi30s10s10s10s248s120s")
FIELDS = ("kind", "queue_flag", "address", "station", "folder", "zero305", "flags", "receive_time",
          "zero316", "serving", "queue", "password1", "password2", "password3", "status", "tail")
ANNOUNCEMENT, ACCEPTED, STATUS_REQUEST, QUEUE_REQUEST = 0, 1, 3, 4
STATUS_KEYS = ("status", "printer", "st", "ss", "sg", "sp", "se", "ht", "hs", "hg", "ts", "tc", "te",
               "tg", "tt", "tf", "jc", "jr", "jw", "jh", "jf", "jn")

# The remote sites request: kind and version big-endian, the reply's result little-endian.
INFO = 272
SEND_REMOTE_SITES = 4


def text(field):
    return field.split(b"\0", 1)[0].decode("latin-1")


def password(field):
    """A password as it travels: every byte before the terminator complemented."""
    return bytes(~byte & 0xFF for byte in field.split(b"\0", 1)[0]).decode("latin-1")


def decode(packet):
    if len(packet) < STATION.size:
        raise ValueError(f"a packet of {len(packet)} bytes")
    values = dict(zip(FIELDS, STATION.unpack_from(packet)))
    for key in ("station", "folder", "queue"):
        values[key] = text(values[key])
    for key in ("password1", "password2", "password3"):
        values[key] = password(values[key])
    values["address"] = socket.inet_ntoa(values["address"])
    values["zero305"] = values["zero305"] == bytes(3)
    values["status"] = values["status"].hex()
    del values["tail"]
    return values


def request(kind):
    return STATION.pack(kind, 0, bytes(4), b"", b"", bytes(3), 0, 0, 0, 0, b"", b"", b"", b"",
                        bytes(248), bytes(120))


def udp_socket(port=0):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    sock.bind(("0.0.0.0", port))
    return sock


def receive_packets(sock, seconds, count=None):
    """(arrival, source, decoded) of each packet of a station record's size, until time is up."""
    heard, end = [], time.monotonic() + seconds
    while (left := end - time.monotonic()) > 0 and (count is None or len(heard) < count):
        if not select.select([sock], [], [], left)[0]:
            break
        data, source = sock.recvfrom(2048)
        if len(data) >= STATION.size:
            heard.append({"at": time.monotonic(), "source": source[0], **decode(data)})
    return heard


def listen(args):
    with udp_socket(args.port) as sock:
        for packet in receive_packets(sock, args.seconds, args.count):
            print(json.dumps(packet), flush=True)


def status(args):
    with udp_socket() as sock:
        sock.sendto(request(STATUS_REQUEST), (args.host, args.port))
        if not select.select([sock], [], [], 5)[0]:
            print(json.dumps({"text": None}))
            return
        answer = sock.recv(4096).decode("latin-1")
    head, _, body = answer.partition("\n\n")
    values = dict(pair.split("=", 1) for pair in body.split(" ") if "=" in pair)
    print(json.dumps({"text": answer, "head": head, "keys": list(values), "values": values}))


def queues(args):
    """Asks from a port of its own; the answers belong at the configured port."""
    with udp_socket(args.port) as configured, udp_socket() as asking:
        asking.sendto(request(QUEUE_REQUEST), (args.host, args.port))
        at_port = receive_packets(configured, 3)
        at_source = receive_packets(asking, 0.2)
    print(json.dumps({"at_port": at_port, "at_source": len(at_source)}))


def read_line(sock, piece):
    """What arrives up to a line end, in pieces of at most `piece` bytes; None when the connection
    ends first."""
    line = b""
    while not line.endswith(b"\n"):
        received = sock.recv(piece)
        if not received:
            return None
        line += received
    return line.decode("latin-1")


def exchange(host, line, data=b"", port=TRANSFER_PORT, source=None):
    """Sends one request line and, after an OK, the data; gives the reply line."""
    with socket.create_connection((host, port), timeout=30,
                                  source_address=(source, 0) if source else None) as sock:
        sock.sendall(line.encode("latin-1"))
        reply = read_line(sock, 100) or ""
        if reply.startswith("OK "):
            sock.sendall(data)
            sock.shutdown(socket.SHUT_WR)
            while sock.recv(4096):  # the server closes once the file is stored
                pass
        return reply


def job_number(reply):
    marker = "jobid="
    if not reply.startswith("OK ") or marker not in reply:
        raise RuntimeError(f"refused: {reply!r}")
    return int(reply.split(marker, 1)[1].split(")", 1)[0] or 0)


def send(args):
    job = -1
    files = [os.path.abspath(path) for path in args.files]
    for index, path in enumerate(files):
        data = open(path, "rb").read()
        last = index == len(files) - 1
        if last and args.hold:
            print(json.dumps({"holding": job}), flush=True)
            end = time.monotonic() + args.hold  # or until PATH exists
            while time.monotonic() < end and not (args.go and os.path.exists(args.go)):
                time.sleep(0.1)
        command = "LOCK" if job == -1 else "UNLOCK" if last else "START"
        field = "-1" if job == -1 else f"{job:08d}"
        reply = exchange(args.host, f"{command}|{field}|{path}|{len(data)}|{args.folder}\n", data,
                         args.port, args.source)
        job = job_number(reply)
    print(json.dumps({"job": job}))


class TransferServer(threading.Thread):
    """The receiving side of one file: what a station's transfer server does with START."""

    def __init__(self, folder, port, fail_after=None):
        super().__init__(daemon=True)
        self.folder, self.fail_after = folder, fail_after
        self.lines, self.files = [], {}
        self.listener = socket.create_server(("0.0.0.0", port))

    def run(self):
        while True:
            try:
                connection, _ = self.listener.accept()
            except OSError:
                return
            with connection:
                self.serve(connection)

    def serve(self, connection):
        line = read_line(connection, 1)  # the file's bytes follow the line
        if line is None:
            return
        fields = line.rstrip().split("|")
        self.lines.append(line)
        if len(fields) < 4 or fields[0] not in ("LOCK", "START", "UNLOCK"):
            connection.sendall(b"refused\n")
            return
        name = fields[2].replace("\\", "/").rsplit("/", 1)[-1]
        connection.sendall(f"OK to send file!(jobid={fields[1]})\n".encode())
        data = b""
        while piece := connection.recv(65536):
            data += piece
            if self.fail_after is not None and len(data) >= self.fail_after:
                connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
                return  # a reset, not an orderly end
        self.files[name] = len(data)
        with open(os.path.join(self.folder, name), "wb") as file:
            file.write(data)


def info(args):
    server = None
    if args.receive:
        server = TransferServer(args.receive, args.transfer_port, args.fail_after)
        server.start()
    record = struct.pack(">II", args.kind, 1) + bytes(4) + args.folder.encode().ljust(260, b"\0")
    reply = b""
    with socket.create_connection((args.host, args.port), timeout=30) as sock:
        sock.sendall(record)
        while len(reply) < INFO and (piece := sock.recv(INFO - len(reply))):
            reply += piece
    answer = {"length": len(reply)}
    if len(reply) == INFO:
        kind, version, result = struct.unpack_from("<IIi", reply)
        answer.update(kind=kind, version=version, result=result, folder=text(reply[12:]))
    if server:
        server.listener.close()
        answer.update(lines=server.lines, files=server.files)
    print(json.dumps(answer))


def main():
    parser = argparse.ArgumentParser()
    commands = parser.add_subparsers(dest="command", required=True)
    command = commands.add_parser("listen")
    command.add_argument("seconds", type=float)
    command.add_argument("--port", type=int, default=UDP_PORT)
    command.add_argument("--count", type=int)
    command.set_defaults(run=listen)
    for name, run in (("status", status), ("queues", queues)):
        command = commands.add_parser(name)
        command.add_argument("host")
        command.add_argument("--port", type=int, default=UDP_PORT)
        command.set_defaults(run=run)
    command = commands.add_parser("send")
    command.add_argument("host")
    command.add_argument("folder")
    command.add_argument("files", nargs="+")
    command.add_argument("--port", type=int, default=TRANSFER_PORT)
    command.add_argument("--hold", type=float, default=0)
    command.add_argument("--source", help="the address of this host to send from")
    command.add_argument("--go")
    command.set_defaults(run=send)
    command = commands.add_parser("info")
    command.add_argument("host")
    command.add_argument("folder")
    command.add_argument("--port", type=int, default=INFO_PORT)
    command.add_argument("--kind", type=int, default=SEND_REMOTE_SITES)
    command.add_argument("--receive")
    command.add_argument("--transfer-port", type=int, default=TRANSFER_PORT)
    command.add_argument("--fail-after", type=int)
    command.set_defaults(run=info)
    args = parser.parse_args()
    args.run(args)


if __name__ == "__main__":
    sys.exit(main())
