"""A controller made of impacket's packet and NDR classes, which share nothing with our client.

It writes its port to the file "port", and each request as it understood it to "calls".
"""
import os
import socket
import struct
import threading

from impacket.dcerpc.v5 import mgmt, rpcrt
from impacket.dcerpc.v5.dtypes import LONG
from impacket.dcerpc.v5.ndr import NDRCALL, NDRSTRUCT, NDRUniConformantArray
from impacket.uuid import bin_to_uuidtup

CONTROLLER = ("5FC39280-4F9A-11D1-AD4F-08002BE729D4", "1.0")


class Longs(NDRUniConformantArray):
    item = "<l"


class Units(NDRUniConformantArray):
    item = "<H"


class Octets(NDRUniConformantArray):
    item = "B"


class Handle(NDRSTRUCT):
    structure = (("Data", "20s=b''"),)

    def getAlignment(self):
        return 4


def message(kinds):
    types = {"i": LONG, "L": Longs, "T": Units, "B": Octets, "H": Handle}
    fields = tuple((f"f{i}", types[kind]) for i, kind in enumerate(kinds))
    return type("Message", (NDRCALL,), {"structure": fields})


def units(text):
    return [ord(character) for character in text]


# Number: the request's types, the reply's types, and the reply before its result.
PROCEDURES = {
    0: ("iiTiTiTiTiiT", "i", [70]),
    1: ("i", "", []),
    2: ("iiiTiT", "Hi", [b"h" * 20, 80]),
    5: ("iii", "T", [units("500.2.2002.041".ljust(128, "\0"))]),
    16: ("iiiLiL", "iiiiiii", [2, 7, 12, 13, 14, 15, 16]),
    51: ("i" * 12, "LLLLT", [[5, 2], [0, 238], [0, 0], [41, 0], units("Plan\0€\0")]),
    52: ("iiiiiLiLiiiiLiTiLL", "LL", [[0], [0]]),
    43: ("iii", "Bi", [[i % 251 for i in range(20000)], 19999]),
    53: ("iH", "H", [b"\0" * 20]),
}


def answer(number, data):
    request_kinds, reply_kinds, values = PROCEDURES[number]
    request = message(request_kinds)(data)
    assert len(request.getData()) == len(data)
    seen = [request[f"f{i}"] for i in range(len(request_kinds))]
    seen = ["".join(map(chr, v)) if kind == "T" else v for kind, v in zip(request_kinds, seen)]
    with open("calls", "a", encoding="utf-8") as calls:
        print(number, *(repr(v).replace("\\x00", "|") for v in seen), file=calls)
    reply = message(reply_kinds + "i")()
    for i, value in enumerate(values + [0]):
        reply[f"f{i}"] = value
    return reply.getData()


def serve(stream):
    reader = stream.makefile("rb")
    interface = None
    while head := reader.read(16):
        data = head + reader.read(struct.unpack_from("<H", head, 8)[0] - 16)
        packet = rpcrt.MSRPCHeader(data)
        if packet["type"] == rpcrt.MSRPC_BIND:
            bind = rpcrt.MSRPCBind(packet["pduData"])
            interface = rpcrt.CtxItem(bind["ctx_items"])["AbstractSyntax"]
            server = rpcrt.DCERPCServer()
            server._clientSock = stream
            for known in (CONTROLLER, bin_to_uuidtup(mgmt.MSRPC_UUID_MGMT)):
                server.addCallbacks(known, "135", {})
            server.bind(packet, bind)
            continue
        request = rpcrt.MSRPCRequestHeader(data)
        if interface == mgmt.MSRPC_UUID_MGMT:
            assert request["op_num"] == mgmt.is_server_listening.opnum
            body = struct.pack("<LL", 0, 1)
        else:
            body = answer(request["op_num"], request["pduData"])
        for start in range(0, len(body), 4000):
            reply = rpcrt.MSRPCRespHeader()
            reply["type"], reply["call_id"] = rpcrt.MSRPC_RESPONSE, request["call_id"]
            reply["flags"] = (start == 0) | (start + 4000 >= len(body)) << 1
            reply["pduData"] = body[start:start + 4000]
            stream.sendall(reply.get_packet())


with socket.create_server(("127.0.0.1", 0)) as listener:
    with open("port.new", "w") as port:
        port.write(str(listener.getsockname()[1]))
    os.rename("port.new", "port")
    listener.settimeout(120)
    while True:
        threading.Thread(target=serve, args=(listener.accept()[0],), daemon=True).start()
