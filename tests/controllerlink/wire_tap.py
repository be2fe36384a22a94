"""Stands between a client and a local port, and writes what passes as dumps for text2pcap.

Usage: wire_tap.py PORT FOLDER. Prints its own port. Each connection becomes FOLDER/N.dump.
"""

import itertools
import select
import socket
import sys
import threading


def relay(client, path):
    server = socket.create_connection(("127.0.0.1", int(sys.argv[1])))
    ends = {client: ("I", server), server: ("O", client)}
    with client, server, open(path, "w", buffering=1) as dump:
        while ends:
            for source in select.select(list(ends), [], [])[0]:
                direction, target = ends[source]
                if data := source.recv(1400):
                    dump.write(f"{direction} 000000 {data.hex(' ')}\n")
                    target.sendall(data)
                else:
                    del ends[source]
                    target.shutdown(socket.SHUT_WR)


listener = socket.create_server(("127.0.0.1", 0))
print(listener.getsockname()[1], flush=True)
for number in itertools.count():
    threading.Thread(target=relay, args=(listener.accept()[0], f"{sys.argv[2]}/{number}.dump")).start()
