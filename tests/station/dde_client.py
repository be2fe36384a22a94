"""A DDE client that shares no code with the program.

    dde_client.py REQUEST...

A request is an execute string, or "poke ITEM FILE". One line is printed for each: its statuses, and
"refused" when it was not acknowledged. A data item is written to a file of its name.
"""
import os
import socket
import struct
import sys
from pathlib import Path

DATA, POKE, EXECUTE, STATUS = 0x3E5, 0x3E7, 0x3E8, 0x400
SENT, CLOSING = 1, 1
HEAD = struct.Struct("<BIqqQ")


class Client:
    def __init__(self, station):
        self.station = station
        self.id = os.getpid()
        self.server = next(int(entry.name) for entry in (station / "run/windows").iterdir()
                           if entry.read_bytes().endswith(b"dde|job|system"))
        self.socket = socket.socket(socket.AF_UNIX, socket.SOCK_DGRAM)
        self.socket.settimeout(200)
        self.socket.bind(self.address(self.id))

    def address(self, window):
        folder = self.station.stat()
        return f"\0shopfloor/{os.getuid()}/{folder.st_dev:x}.{folder.st_ino:x}/{window}"

    def request(self, message, text, data=b""):
        head = HEAD.pack(SENT, message, self.id, 0, len(text))
        self.socket.sendto(head + text + data, self.address(self.server))
        heard = []
        while heard[-1:] != [CLOSING]:
            datagram = self.socket.recv(65536)
            if len(datagram) < HEAD.size:
                return heard if any(datagram) else heard + ["refused"]
            _, kind, _, status, length = HEAD.unpack_from(datagram)
            body = datagram[HEAD.size:]
            if kind == STATUS:
                heard.append(status)
            elif kind == DATA:
                Path(body[:length].decode()).write_bytes(body[length:])
        return heard


def main(requests):
    client = Client(Path(os.environ["SHOPFLOOR_HOME"]))
    for request in requests:
        if request.startswith("poke "):
            _, item, file = request.split(" ", 2)
            print(*client.request(POKE, item.encode(), Path(file).read_bytes()))
        else:
            print(*client.request(EXECUTE, request.encode()))


if __name__ == "__main__":
    main(sys.argv[1:])
