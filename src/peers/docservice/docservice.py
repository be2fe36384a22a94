#!/usr/bin/env python3
"""A stand-in for the online document service, for tests and benchmarks.

It speaks the service's body format on its own (struct, zlib, gzip), over HTTP or TLS, keeps its
state in a folder and logs every request it takes as one JSON line in requests.log there.

    docservice.py --state DIR [--bind ADDRESS] [--port N] [--cert FILE --key FILE]
                  [--refuse-for SECONDS]

It prints "PORT <n>" once it listens, on 127.0.0.1 unless --bind names another address (0.0.0.0
for all, so that a station in another network namespace reaches it over a link).

Like the service, it may be killed at any moment and started again on the same folder and port:
the store is replaced whole on every change, and the sessions and the uploads under way are kept
in the folder, so that a client that finds the port closed for a while, and tries again, goes on
where it was. A request that was cut off by the kill is lost, as the client learns. Faults are switched by writing DIR/faults.json, read at
every request, for example {"op": "GetFile", "kind": "flip"}; kinds: "error" (an error block of
"records" records), "404", "cut" (the body stops half-way), "flip" (a byte of a file stream is
changed), "stall" (no answer for "seconds"), "cut-trailer" (a gzip reply without its trailer),
"gzip" (answer in gzip whenever the client accepts it; also "gzip": true beside another kind),
"name" (a received file carries the name "name"), "ask" (a configuration compare asks for the
file "name"), "closing-only" (an empty reply), "chunk" (the chunk size announced), "endless" (the
reply goes on after its last field with zero bytes that never end), "length" (the reply is one
string whose length says 0x7FFFFFF0, and the body ends after 16 bytes of it). With "skip": n
the fault spares the first n requests of its operation, and with "count": n it strikes only n.

Refusals of one thing are written as {"refuse": {...}} in DIR/faults.json: "login" (a user name
whose log-in is refused), "listing" (a container whose lists are refused) and "document" (a
document that cannot be republished, by its ID, or a new one whose file name contains the text).

The store follows the service's rules: a discipline is a container of type "DISCIPLINE" that only
the discipline lists show; creating one needs the right 0x200 on its container, and publishing
into a container needs the right 0x1000 and CanPublish. A new document goes after the one it
names (InsertAfter, which must be a document of the same container); the file of each document,
as it came, lies in DIR/documents/<ID>, and its republished states in DIR/transfer/<ID>.<n>;
its sheet, description and discipline are those of its file's directory, as the last file that
came for it has them.
A container or document that the store does not hold takes anything, as before it had rules.

Each order line of a "SubmitOrder" is kept as one JSON line in DIR/order-lines.log.
"""

import argparse
import gzip as gziplib
import json
import os
import socket
import ssl
import struct
import sys
import threading
import time
import uuid
import zlib
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer

STATE = ""
LOG_LOCK = threading.Lock()
UPLOADS = {}  # by upload ID: its file in DIR/uploads, and whether it has ended
WORK_REQUESTS = {}  # announced in phase 1, by request ID
SESSIONS = {"S1"}  # also one a line in DIR/sessions.log
STORE_LOCK = threading.Lock()
USERS = {"alice": "secret"}
FILE_CHUNK = 8192
SEEN = {}  # requests taken, by operation


class ServiceError(Exception):
    def __init__(self, code, description, source="QLNS"):
        super().__init__(description)
        self.records = [(0, code, source, description, "", 0)]


# Request fields --------------------------------------------------------------------------------

class Request:
    def __init__(self, rfile, length):
        self.rfile = rfile
        self.left = length
        self.fields = []
        self.crc_ok = True
        self.recorded = None

    def take(self, n):
        if n > self.left:
            raise ServiceError(0x20002, "Request shorter than its fields")
        data = b""
        while len(data) < n:
            piece = self.rfile.read(n - len(data))
            if not piece:
                raise ServiceError(0x20002, "Request cut short")
            data += piece
        self.left -= n
        if self.recorded is not None:
            self.recorded += data
        return data

    def tag(self):
        if self.take(1) != b"\0":
            raise ServiceError(0x20004, "Field without its tag byte")

    def int(self):
        self.tag()
        value = struct.unpack("<i", self.take(4))[0]
        self.fields.append(value)
        return value

    def raw(self, n):
        self.tag()
        value = self.take(n)
        self.fields.append(value.hex())
        return value

    def string(self):
        self.tag()
        length = struct.unpack("<i", self.take(4))[0]
        self.tag()
        value = self.take(length).decode("cp1252")
        self.fields.append(value)
        return value

    def blob(self):
        self.tag()
        count = struct.unpack("<i", self.take(4))[0]
        value = self.take(count)
        self.fields.append({"blob": len(value)})
        return value

    def stream(self, size, chunk, sink):
        done = 0
        while done < size:
            n = min(chunk, size - done)
            data = self.take(n)
            crc = struct.unpack("<I", self.take(4))[0]
            if crc != zlib.crc32(data):
                self.crc_ok = False
                raise ServiceError(0xC0021007, "CRC check failed.")
            sink(data)
            done += n
        self.fields.append({"stream": size})


# Reply fields ----------------------------------------------------------------------------------

def r_int(value):
    """An int32; an HRESULT may be given as its unsigned number."""
    return b"\0" + struct.pack("<I", value & 0xFFFFFFFF)


def r_raw(data):
    return b"\0" + data


def r_str(text):
    data = text.encode("cp1252") if isinstance(text, str) else text
    return b"\0" + struct.pack("<i", len(data)) + b"\0" + data


def r_blob(data):
    return b"\0" + struct.pack("<i", len(data)) + data


def r_stream(path, chunk, flip=False):
    """A file as chunks, each with its CRC, read from disk piece by piece."""
    size = os.path.getsize(path)
    with open(path, "rb") as f:
        done = 0
        while done < size:
            data = f.read(min(chunk, size - done))
            crc = zlib.crc32(data)
            if flip and done <= size // 2 < done + len(data):
                data = bytearray(data)
                data[(size // 2) - done] ^= 0x01
                data = bytes(data)
            yield data + struct.pack("<I", crc)
            done += len(data)


def error_block(records):
    out = b"\x01Error"
    for i, (extra, code, source, description, helpfile, context) in enumerate(records):
        last = 1 if i == len(records) - 1 else 0
        out += r_int(extra) + r_int(code) + r_str(source) + r_str(description) + r_str(helpfile)
        out += r_int(context) + r_int(last)
        if not last:
            out += b"\xAA" * 6
    return out


def filetime(seconds):
    return int(seconds * 10_000_000) + 116444736000000000


def halves(ticks):
    """A file time as two 4-byte fields, the low half first."""
    return b"\0" + struct.pack("<I", ticks & 0xFFFFFFFF) + b"\0" + struct.pack("<I", ticks >> 32)


# State -----------------------------------------------------------------------------------------

def folder(*parts):
    path = os.path.join(STATE, *parts)
    os.makedirs(path, exist_ok=True)
    return path


def safe(name):
    base = name.replace("\\", "/").split("/")[-1]
    if base in ("", ".", ".."):
        raise ServiceError(0x20004, "Bad file name")
    return base


def faults():
    try:
        with open(os.path.join(STATE, "faults.json")) as f:
            fault = json.load(f)
        return fault if isinstance(fault, dict) else {}
    except (OSError, ValueError):
        return {}


def store_upload(upload_id, target):
    upload = UPLOADS.pop(upload_id, None)
    if not upload or not upload.get("ended"):
        raise ServiceError(0x20004, "No finished upload " + upload_id)
    os.replace(upload["path"], target)
    forget_upload(upload)


def forget_upload(upload):
    for path in (upload["path"], upload["path"] + ".ended"):
        if os.path.exists(path):
            os.remove(path)


def durable(path, data):
    """Replaces the file by one that holds `data`: a kill leaves the old one or the new one."""
    temporary = "%s.%d.%d.part" % (path, os.getpid(), threading.get_ident())
    with open(temporary, "wb") as f:
        f.write(data)
        f.flush()
        os.fsync(f.fileno())
    os.replace(temporary, path)


def add_session(session):
    with LOG_LOCK:
        SESSIONS.add(session)
        with open(os.path.join(STATE, "sessions.log"), "a") as f:
            f.write(session + "\n")
            f.flush()
            os.fsync(f.fileno())


def resume():
    """What a run before this one left: its sessions, and the uploads it had under way."""
    try:
        with open(os.path.join(STATE, "sessions.log")) as f:
            SESSIONS.update(line.strip() for line in f if line.strip())
    except OSError:
        pass
    uploads = folder("uploads")
    for name in os.listdir(uploads):
        path = os.path.join(uploads, name)
        if name.endswith(".ended"):
            continue
        if name.endswith(".part"):
            os.remove(path)  # a store or marker that a kill cut off
            continue
        UPLOADS[name] = {"path": path, "crc": 0, "ended": os.path.exists(path + ".ended")}


def receive_whole_file(req, path):
    name = req.string()
    for _ in range(4):
        req.int()
    size = req.int()
    chunk = req.int()
    with open(path, "wb") as f:
        req.stream(size, chunk, f.write)
    return name


def whole_file(path, name, fault):
    st = os.stat(path)
    size = st.st_size
    chunk = fault.get("chunk", FILE_CHUNK)
    head = r_str(fault.get("name", name)) + halves(filetime(st.st_mtime)) + halves(filetime(st.st_mtime))
    head += r_int(size) + r_int(chunk)
    return [head, r_stream(path, max(chunk, 1), fault.get("kind") == "flip")]


# Containers and documents ----------------------------------------------------------------------
#
# DIR/store.json holds {"containers": {id: {...}}, "documents": {id: {...}}}; each record names
# its "parent". Fields left out are sent as empty, 0 or 0.0. "users" adds log-ins to USERS.

CONTAINER_FIELDS = [("ID", "s"), ("Type", "s"), ("UserRights", "i"), ("Name", "s"),
                    ("UserDefinedID", "s"), ("Memo", "s"), ("CanPublish", "i"), ("CanPrint", "i"),
                    ("SyncType", "i"), ("ViewSfd", "i")] + \
    [(name, "s") for name in ("Address1", "Address2", "City", "State", "PostalCode", "Phone",
                              "Fax", "Country", "WebAddress", "RefAcctNumber")] + \
    [(name, "d") for name in ("CreationDate", "ModifiedDate", "LeafModifiedDate",
                              "ChildModifiedDate")]
DOCUMENT_FIELDS = [("ID", "s"), ("Name", "s"), ("IsValid", "i")] + \
    [(name, "s") for name in ("Vault", "Account", "Client", "Project", "Issue", "Discipline",
                              "DisciplineID", "Description", "Sheet", "Seed", "CDSerialNumber")] + \
    [("PrintSequence", "i"), ("ActivePage", "i"), ("CreationDate", "d"), ("ModifiedDate", "d"),
     ("IsMini", "i"), ("Revision", "s")]
PAGE_FIELDS = [("Name", "i"), ("Description", "s"), ("Page", "i"), ("Author", "s"),
               ("RedlineFlag", "i"), ("DigitallyCreated", "i"), ("StampFlag", "i"),
               ("PloviScan", "i"), ("InfoGuid", "s"), ("Guid", "s"), ("PensetName", "s"),
               ("PensetGuid", "s")]
IMAGE_FIELDS = [("Width", "i"), ("Height", "i"), ("Guid", "s")]
DRAWING_FIELDS = [(name, "i") for name in ("Width", "Height", "MediaWidth", "MediaHeight",
                                            "HorzDPI", "VertDPI")] + \
    [("Rotation", "d"), ("Alignment", "i"), ("CreationDate", "d"), ("ModifiedDate", "d"),
     ("Guid", "s")] + \
    [(name, "i") for name in ("X", "Y", "ExcludeBorder", "ExcludeBorderSize", "PaperHorzDPI",
                              "PaperVertDPI", "UnitType", "MediaUnitType")]
STAMP_FIELDS = [("Index", "i"), ("Name", "s"), ("Description", "s"), ("Author", "s"),
                ("DateCreated", "d"), ("DateModified", "d"), ("DateModifiedHeader", "d")] + \
    [(name, "i") for name in ("Active", "HorzDPI", "VertDPI", "X", "Y", "Width", "Height")]
STAMP_PREVIEW_FIELDS = [(name, "i") for name in ("X", "Y", "Width", "Height")]
# Change-list codes of the two update calls, with the kind of their values.
CONTAINER_CODES = {16: ("Name", "s"), 15: ("UserDefinedID", "s"), 17: ("Visible", "i"),
                   18: ("DiskQuota", "d"), 21: ("CanPublish", "i"), 22: ("CanPrint", "i"),
                   23: ("SyncType", "i"), 35: ("ViewSfd", "i"), 24: ("Memo", "s")}
CONTAINER_CODES.update({25 + i: (name, "s") for i, name in enumerate(
    ("Address1", "Address2", "City", "State", "PostalCode", "Phone", "Fax", "Country",
     "WebAddress", "RefAcctNumber"))})
SFD_FIELDS = [(name, "s") for name in ("ID", "FileName", "Name", "Description", "Revision",
                                       "Author")] + \
    [("PrintSequence", "i"), ("PageCount", "i"), ("CreationDate", "d"), ("ModifiedDate", "d")] + \
    [(name, "i") for name in ("MediaHorzDPI", "MediaVertDPI", "Height", "Width", "UnitType")]
SFD_CODES = {19: ("Name", "s"), 20: ("Description", "s"), 36: ("Revision", "s")}
DOCUMENT_CODES = {1: ("ActivePage", "i"), 2: ("Description", "s"), 4: ("Sheet", "s"),
                  3: ("PrintSequence", "i"), 5: ("DisciplineID", "s"), 37: ("Revision", "s")}


def store():
    try:
        with open(os.path.join(STATE, "store.json")) as f:
            return json.load(f)
    except OSError:
        return {"containers": {}, "documents": {}, "sfdocuments": {}}


def save_store(data):
    with STORE_LOCK:
        durable(os.path.join(STATE, "store.json"), json.dumps(data).encode())


def r_double(value):
    return b"\0" + struct.pack("<d", float(value))


def r_fields(record, fields):
    out = b""
    for name, kind in fields:
        value = record.get(name)
        if kind == "s":
            out += r_str(value or "")
        elif kind == "i":
            out += r_int(int(value or 0))
        else:
            out += r_double(value or 0.0)
    return out


def r_container(record):
    return r_fields(record, CONTAINER_FIELDS)


def r_document(record):
    pages = record.get("pages", [])
    out = r_fields(record, DOCUMENT_FIELDS) + r_int(record.get("page_count", len(pages)))
    for page in pages:
        out += r_fields(page, PAGE_FIELDS)
        for part, fields in (("thumbnail", IMAGE_FIELDS), ("preview", IMAGE_FIELDS),
                             ("drawing", DRAWING_FIELDS)):
            out += r_int(1 if part in page else 0)
            if part in page:
                out += r_fields(page[part], fields)
        stamps = page.get("stamps", [])
        out += r_int(page.get("stamp_count", len(stamps)))
        for stamp in stamps:
            out += r_fields(stamp, STAMP_FIELDS) + r_fields(stamp.get("preview", {}),
                                                            STAMP_PREVIEW_FIELDS)
    return out


def r_list(records, encode):
    """The list framing: an end mark of 0 before each record, then a non-zero one."""
    for record in records:
        yield r_int(0) + encode(record)
    yield r_int(1)


def lookup(kind, key):
    record = store().get(kind, {}).get(key)
    if record is None:
        raise ServiceError(0x80040010, "No such object: " + key)
    return record


def read_changes(req, codes):
    changes = []
    while True:
        code = req.int()
        if code == -1:
            return changes
        if code not in codes:
            raise ServiceError(0x20004, "Unknown change code %d" % code)
        name, kind = codes[code]
        read = {"s": req.string, "i": req.int, "d": lambda: struct.unpack("<d", req.raw(8))[0]}
        changes.append([code, read[kind](), read[kind]()])


def update(req, kind, codes):
    key = req.string()
    modified = struct.unpack("<d", req.raw(8))[0]
    changes = read_changes(req, codes)
    data = store()
    records = data.get(kind, {})
    record = records.get(key) or next((r for r in records.values() if r.get("ID") == key), None)
    if record is None:
        raise ServiceError(0x80040010, "No such object: " + key)
    for code, before, after in changes:
        record[codes[code][0]] = after
    record["ModifiedDate"] = modified + 1.0
    save_store(data)
    return [r_double(record["ModifiedDate"])]


def children(kind, parent):
    records = [r for r in store().get(kind, {}).values() if r.get("parent") == parent]
    return records


RIGHT_CREATE_DISCIPLINE = 0x200
RIGHT_PUBLISH = 0x1000


def refusal(what):
    return (faults().get("refuse") or {}).get(what)


def refuse_listing(parent):
    if parent and refusal("listing") == parent:
        raise ServiceError(0x80040012, "The list of %s is refused." % parent)


def container_lists(op, parent):
    refuse_listing(parent)
    records = children("containers", parent)
    disciplines = [r for r in records if r.get("Type") == "DISCIPLINE"]
    return disciplines if op == "GetDisciplineList" else \
        [r for r in records if r.get("Type") != "DISCIPLINE"]


def document_list(parent):
    """The documents of a container in their print order: each after the one it was put after."""
    refuse_listing(parent)
    records = children("documents", parent)
    ordered = [r for r in records if not r.get("InsertAfter") and "Order" not in r]
    ordered.sort(key=lambda r: r.get("PrintSequence", 0))
    placed = {r["ID"] for r in ordered}
    rest = [r for r in records if r["ID"] not in placed]
    rest.sort(key=lambda r: r.get("Order", 0))
    for record in rest:
        after = record.get("InsertAfter")
        # placed right after its predecessor; without one it goes first
        index = next((i for i, r in enumerate(ordered) if r["ID"] == after), -1)
        ordered.insert(index + 1, record)
    return ordered


# Layered documents ---------------------------------------------------------------------------
# Like the service, the stand-in learns a document's sheet, description and discipline from the
# directory at the end of the file it receives: a 24-byte block head, then tagged fields (a u16 tag
# and a value whose width the tag fixes; a text is a u16 length and its bytes), then the 10-byte
# tail: tag 8, the directory's size and "RZM\0".

DIRECTORY_HEAD = 24
DIRECTORY_TAIL = 10
DIRECTORY_WIDTHS = {0: 2, 1: 2, 2: 16, 3: 39, 4: 8, 5: 8, 6: 12, 9: 1, 10: 4, 21: 4, 24: 8,
                    25: 8, 28: 1, 29: 8, 30: 8, 31: 8, 32: 8, 33: 8, 34: 8}
DIRECTORY_TEXTS = set(range(11, 21)) | {22, 23, 26, 27, 35}
DIRECTORY_GUIDS = {23, 26, 27}  # sixteen bytes before format 1.8, texts since
DIRECTORY_NAMES = {17: "Discipline", 18: "Sheet", 19: "Description"}


def directory_texts(path):
    """The sheet, description and discipline that the document's directory holds; those it does
    not hold, or all of them when the file is no layered document, are left out."""
    try:
        with open(path, "rb") as f:
            f.seek(0, os.SEEK_END)
            length = f.tell()
            if length < DIRECTORY_HEAD + DIRECTORY_TAIL:
                return {}
            f.seek(length - DIRECTORY_TAIL)
            tail = f.read(DIRECTORY_TAIL)
            size = struct.unpack_from("<I", tail, 2)[0]
            if tail[6:] != b"RZM\0" or size < DIRECTORY_HEAD + DIRECTORY_TAIL or size > length:
                return {}
            f.seek(length - size)
            fields = f.read(size)[DIRECTORY_HEAD:size - DIRECTORY_TAIL]
    except OSError:
        return {}
    texts, at, version = {}, 0, [1, 9]
    try:
        while at + 2 <= len(fields):
            tag = struct.unpack_from("<H", fields, at)[0]
            at += 2
            if tag in (0, 1):
                version[tag] = struct.unpack_from("<H", fields, at)[0]
            if tag == 7:
                at += 4 + 8 * struct.unpack_from("<I", fields, at)[0]
            elif tag in DIRECTORY_GUIDS and tuple(version) < (1, 8):
                at += 16
            elif tag in DIRECTORY_TEXTS:
                count = struct.unpack_from("<H", fields, at)[0]
                raw = fields[at + 2:at + 2 + count]
                at += 2 + count
                if tag in DIRECTORY_NAMES:
                    try:
                        texts[DIRECTORY_NAMES[tag]] = raw.decode("utf-8")
                    except UnicodeDecodeError:
                        texts[DIRECTORY_NAMES[tag]] = raw.decode("cp1252", "replace")
            elif tag in DIRECTORY_WIDTHS:
                at += DIRECTORY_WIDTHS[tag]
            else:
                break  # a field of a later format: what came before it stands
    except struct.error:
        pass
    return texts


def described(record, path, data):
    """The record with what the document's file says of it; the discipline's own name, when the
    store holds the discipline, rather than the name the file keeps."""
    record.update(directory_texts(path))
    known = data.get("containers", {}).get(record.get("DisciplineID") or "")
    if known and known.get("Name"):
        record["Discipline"] = known["Name"]
    return record


def new_document(container, discipline, after, name, upload_id):
    """A new document; in a container of the store, by the store's rules."""
    data = store()
    target = data.get("containers", {}).get(container)
    document = uuid.uuid4().hex
    if target is None:
        # a container that the test did not describe takes anything, and keeps no record
        store_upload(upload_id, os.path.join(folder("documents"), document))
        return document
    if not int(target.get("UserRights", 0)) & RIGHT_PUBLISH or not int(target.get("CanPublish", 0)):
        raise ServiceError(0x80040013, "You may not publish into " + target.get("Name", container))
    if discipline and data["containers"].get(discipline, {}).get("parent") != container:
        raise ServiceError(0x80040010, "No such discipline: " + discipline)
    if after and data.get("documents", {}).get(after, {}).get("parent") != container:
        raise ServiceError(0x80040010, "No such document to follow: " + after)
    refused = refusal("document")
    if refused and refused in name:
        raise ServiceError(0x80040014, "The service refused the document " + name)
    path = os.path.join(folder("documents"), document)
    store_upload(upload_id, path)
    # The service keeps the document's page, with identifiers of its own for the page, its pen set
    # and its pictures, which a republish names.
    page = {"Guid": str(uuid.uuid4()), "InfoGuid": str(uuid.uuid4()),
            "PensetGuid": str(uuid.uuid4()), "thumbnail": {"Guid": str(uuid.uuid4())}, "preview": {"Guid": str(uuid.uuid4())},
            "drawing": {"Guid": str(uuid.uuid4())}}
    data["documents"][document] = described({
        "ID": document, "parent": container, "DisciplineID": discipline, "InsertAfter": after,
        "Name": name, "Order": len(data["documents"]), "file": "documents/" + document,
        "ActivePage": 0, "pages": [page]}, path, data)
    save_store(data)
    return document


def transfer_document(guid, upload_id):
    """The new state of a document: the store's documents keep each, as DIR/transfer/<ID>.<n>;
    another document keeps its last, as DIR/transfer/<ID>."""
    if refusal("document") == guid:
        raise ServiceError(0x80040014, "The service refused the document " + guid)
    data = store()
    record = data.get("documents", {}).get(guid)
    if record is None:
        store_upload(upload_id, os.path.join(folder("transfer"), safe(guid)))
        return
    record["transfers"] = record.get("transfers", 0) + 1
    path = os.path.join(folder("transfer"), "%s.%d" % (safe(guid), record["transfers"]))
    store_upload(upload_id, path)
    described(record, path, data)
    save_store(data)


# Small-format documents ------------------------------------------------------------------------
# An upload into a container of the store becomes a record of "sfdocuments" with the attributes of
# its description; it replaces the document that its "guid" names, else the container's document
# of the same file name, else it is a new one. The description is kept beside the file as .xml.

def put_small_format_document(container, meta, file_name, upload_id):
    import xml.etree.ElementTree as ElementTree
    data = store()
    try:
        attributes = ElementTree.fromstring(meta).attrib
    except ElementTree.ParseError:
        attributes = {}  # kept as it came; the record names the file only
    name = attributes.get("filename", file_name)
    documents = data.setdefault("sfdocuments", {})
    same = [r for r in documents.values() if r.get("parent") == container and
            r.get("FileName", "").lower() == name.lower()]
    replaced = documents.get(attributes.get("guid", "")) or (same[0] if same else None)
    document = replaced["ID"] if replaced else uuid.uuid4().hex
    record = replaced or {"ID": document, "parent": container, "uploads": 0}
    record.update({
        "FileName": name, "Name": attributes.get("sheetname", ""),
        "Description": attributes.get("description", ""),
        "Revision": attributes.get("revisionnumber", ""), "Author": attributes.get("author", ""),
        "PrintSequence": int(attributes.get("printsequence", "0") or 0),
        "PageCount": int(attributes.get("totalpages", "0") or 0),
        "MediaHorzDPI": int(attributes.get("MediaHorzDPI", "0") or 0),
        "MediaVertDPI": int(attributes.get("MediaVertDPI", "0") or 0),
        "Width": int(attributes.get("PixelWidth", "0") or 0),
        "Height": int(attributes.get("PixelHeight", "0") or 0),
        "UnitType": int(attributes.get("UnitType", "0") or 0)})
    record["uploads"] = record.get("uploads", 0) + 1
    documents[document] = record
    store_upload(upload_id, os.path.join(folder("sfd"), document))
    with open(os.path.join(folder("sfd"), document + ".xml"), "w", encoding="utf-8") as f:
        f.write(meta)
    save_store(data)
    return document


# Operations ------------------------------------------------------------------------------------

def handle(op, req, fault):
    """Returns the reply pieces: bytes, or generators of bytes."""
    if op == "Open":
        user, password = req.string(), req.string()
        users = dict(USERS, **store().get("users", {}))
        if users.get(user) != password or refusal("login") == user:
            raise ServiceError(0x80040001, "The user name or password is wrong.")
        session = "S" + uuid.uuid4().hex[:8]
        add_session(session)
        return [r_str(session)]
    if op == "OpenByUserID":
        req.string()
        session = "S" + uuid.uuid4().hex[:8]
        add_session(session)
        return [r_str(session)]
    if op == "OpenBySessionID":
        if req.string() not in SESSIONS:
            raise ServiceError(0x80040002, "Unknown session.")
        return []
    if op == "GetURL":
        return [r_str("https://service.example/" + req.string()), r_int(0)]
    if op == "GetVersionInfo":
        return [r_str("2.0"), r_str("1.6"), r_int(0)]
    if op == "ChunkedRequestStart":
        upload_id = uuid.uuid4().hex
        UPLOADS[upload_id] = {"path": os.path.join(folder("uploads"), upload_id), "crc": 0}
        open(UPLOADS[upload_id]["path"], "wb").close()
        return [r_str(upload_id)]
    if op == "ChunkedRequestContinue":
        upload_id = req.string()
        offset = struct.unpack("<q", req.raw(8))[0]
        n = req.int()
        upload = UPLOADS.get(upload_id)
        if not upload:
            raise ServiceError(0x20004, "Unknown upload")
        data = req.take(n)
        crc = struct.unpack("<I", req.take(4))[0]
        if crc != zlib.crc32(data):
            req.crc_ok = False
            raise ServiceError(0xC0021007, "CRC check failed.")
        with open(upload["path"], "r+b") as f:
            f.seek(offset)
            f.write(data)
        return []
    if op == "ChunkedRequestEnd":
        upload_id = req.string()
        size = struct.unpack("<q", req.raw(8))[0]
        for _ in range(3):
            req.raw(8)
        crc = struct.unpack("<I", req.raw(4))[0]
        upload = UPLOADS.get(upload_id)
        if not upload:
            raise ServiceError(0x20004, "Unknown upload")
        with open(upload["path"], "rb") as f:
            data_crc = 0
            for piece in iter(lambda: f.read(1 << 20), b""):
                data_crc = zlib.crc32(piece, data_crc)
        if os.path.getsize(upload["path"]) != size or crc != data_crc:
            req.crc_ok = False
            raise ServiceError(0xC0021007, "CRC check failed.")
        open(upload["path"] + ".ended", "wb").close()
        upload["ended"] = True
        return []
    if op == "ChunkedRequestAbort":
        upload = UPLOADS.pop(req.string(), None)
        if upload:
            forget_upload(upload)
        return []

    session = req.string()
    if session not in SESSIONS:
        raise ServiceError(0x80040002, "Unknown session.")

    if op == "GetTimeout":
        return [r_int(20)]
    if op == "SetTimeout":
        req.int()
        return []
    if op == "Test":
        req.string()
        path = os.path.join(folder("files"), "test.dat")
        if not os.path.exists(path):
            with open(path, "wb") as f:
                f.write(bytes(range(256)) * 40)
        return [r_str("This is a test reply"), r_int(os.path.getsize(path)), r_int(1000),
                r_stream(path, 1000, fault.get("kind") == "flip")]
    if op in ("OpenContainer", "DeleteContainer", "DeleteDiscipline", "DeleteDocument"):
        req.string()
        return []
    if op == "GetFile":
        path = os.path.join(folder("files"), safe(req.string()))
        if not os.path.exists(path):
            raise ServiceError(0x80070002, "The file is not on the service.")
        st = os.stat(path)
        t = filetime(st.st_mtime)
        chunk = fault.get("chunk", FILE_CHUNK)
        return [halves(t) + halves(t) + halves(t) + r_int(chunk) + r_int(st.st_size),
                r_stream(path, max(chunk, 1), fault.get("kind") == "flip")]
    if op == "PutFile":
        for _ in range(6):
            req.int()
        name = safe(req.string())
        chunk = req.int()
        size = req.int()
        target = os.path.join(folder("files"), name)
        with open(target + ".part", "wb") as f:
            req.stream(size, chunk, f.write)
        os.replace(target + ".part", target)
        return []
    if op in ("SyncPutRzm2", "PutRzm2", "SyncPutTransferRzm2", "PutTransferRzm2", "PutSfd2",
              "SyncPutSfd2"):
        phase = req.int()
        if phase == 1:
            while req.left > 0:
                req.string()
            return []
        upload_id = req.string()
        rest = []
        while req.left > 0:
            rest.append(req.string())
        if op == "PutRzm2":
            document = new_document(rest[0], rest[1], rest[2], rest[3], upload_id)
            return [r_str(document)]
        if op == "PutTransferRzm2":
            transfer_document(rest[0], upload_id)
            return []
        if "Sfd" in op and len(rest) >= 3 and rest[0] in store().get("containers", {}):
            document = put_small_format_document(rest[0], rest[1], rest[2], upload_id)
            if op == "SyncPutSfd2":
                return [r_str(time.strftime("%Y-%m-%d %H:%M:%S")), r_str(document)]
            return [r_str(document)]
        document = uuid.uuid4().hex
        kind = "transfer" if "Transfer" in op else "sfd" if "Sfd" in op else "documents"
        store_upload(upload_id, os.path.join(folder(kind), safe(rest[0]) if kind == "transfer" else document))
        stamp = time.strftime("%Y-%m-%d %H:%M:%S")
        if op in ("SyncPutRzm2", "SyncPutSfd2"):
            return [r_str(stamp), r_str(document)]
        if op == "SyncPutTransferRzm2":
            return [r_str(stamp)]
        if op in ("PutRzm2", "PutSfd2"):
            return [r_str(document)]
        return []
    if op == "SendWorkRequest":
        phase = req.int()
        if phase == 1:
            request_id = req.string()
            size = struct.unpack("<q", req.raw(8))[0]
            WORK_REQUESTS[request_id] = {"size": size, "files": req.int()}
            return []
        upload_id = req.string()
        request_id = req.string()
        guid = req.string()
        announced = WORK_REQUESTS.pop(request_id, None)
        upload = UPLOADS.get(upload_id)
        if not announced or not upload or os.path.getsize(upload["path"]) != announced["size"]:
            raise ServiceError(0x20004, "The work request does not match its announcement")
        store_upload(upload_id, os.path.join(folder("workrequests"), safe(guid) + ".zip"))
        return [b"", "closing-then:<work-request-reply guid='%s'/>" % guid]
    if op == "SyncExchangeTransferRzm":
        guid = req.string()
        transfer = req.blob()
        path = os.path.join(folder("documents"), safe(guid))
        with open(path + ".transfer", "wb") as f:
            f.write(transfer)
        if not os.path.exists(path):
            raise ServiceError(0x80070002, "No such document.")
        return [r_str("2026-01-01 00:00:00"), r_int(os.path.getsize(path)), r_int(FILE_CHUNK),
                r_stream(path, FILE_CHUNK, fault.get("kind") == "flip")]
    if op in ("SyncGetRzm", "SyncGetSfd"):
        guid = safe(req.string())
        path = os.path.join(folder("documents" if op == "SyncGetRzm" else "sfd"), guid)
        if not os.path.exists(path):
            raise ServiceError(0x80070002, "No such document.")
        return [r_str("2026-01-01 00:00:00" if op == "SyncGetRzm" else "meta")] + \
            whole_file(path, guid + ".dat", fault)
    if op == "SyncExchangeXml":
        received = os.path.join(folder("xml"), "client.xml")
        receive_whole_file(req, received)
        answer = os.path.join(folder("xml"), "server.xml")
        if not os.path.exists(answer):
            with open(answer, "w") as f:
                f.write("<server/>")
        return whole_file(answer, "server.xml", fault)
    if op == "SyncConfigCompare":
        vault = safe(req.string())
        known = {}
        while True:
            code = req.int()
            if code == -1:
                break
            name = req.string()
            known[name] = (req.int(), req.int())
        ask = [n for n in known if not os.path.exists(os.path.join(folder("config", vault), n))]
        if "ask" in fault:
            ask = [fault["ask"]]
        out = b"".join(r_int(1) + r_str(n) + r_int(0) + r_int(0) for n in ask)
        return [out + r_int(fault.get("code", -1))]
    if op == "SyncConfigUpload":
        vault = safe(req.string())
        while True:
            code = req.int()
            if code == -1:
                break
            name = safe(req.string())
            for _ in range(4):
                req.int()
            size = req.int()
            chunk = req.int()
            with open(os.path.join(folder("config", vault), name), "wb") as f:
                req.stream(size, chunk, f.write)
        return []
    if op == "SyncPrintOrderPending":
        vault = safe(req.string())
        return [r_int(len(os.listdir(folder("orders", vault))))]
    if op == "SyncPrintOrderGetNext2":
        vault = safe(req.string())
        orders = sorted(os.listdir(folder("orders", vault)))
        if not orders:
            raise ServiceError(0x80040003, "No order is waiting.")
        path = os.path.join(folder("orders", vault), orders[0])
        with open(path, "rb") as f:
            data = f.read()
        return [r_str(orders[0]), r_int(0), data, "no-closing"]
    if op == "SyncPrintOrderSetComplete":
        tracking = req.string()
        req.int(), req.int()
        for vault in os.listdir(folder("orders")):
            path = os.path.join(folder("orders", vault), safe(tracking))
            if os.path.exists(path):
                os.remove(path)
        return []
    if op == "SubmitXmlOrder":
        req.string()
        tracking = safe(req.string())
        size = req.int()
        chunk = req.int()
        with open(os.path.join(folder("submitted"), tracking), "wb") as f:
            req.stream(size, chunk, f.write)
        return []
    if op == "SetRzmSearchCriteria":
        guid, name, drawing, layout, view = [req.string() for _ in range(5)]
        data = store()
        record = data.get("documents", {}).get(guid)
        if record is not None:
            record["search"] = {"FileName": name, "FileGuid": drawing, "Layout": layout,
                                "View": view}
            save_store(data)
        elif data.get("documents"):
            raise ServiceError(0x80040010, "No such document: " + guid)
        return []
    if op == "ServerTime":
        return [r_raw(struct.pack("<d", 46023.5))]
    if op == "GetOwnedVaults":
        return [r_str("<vaults><vault id='V1'/></vaults>")]
    if op == "ConvertRzmtoMini":
        req.string(), req.string()
        return [r_str("2026-01-02 00:00:00")]
    if op == "InviteUser":
        req.string(), req.string(), req.string(), req.int()
        return []
    if op in ("GetContainer", "GetDiscipline"):
        record = lookup("containers", req.string())
        return [r_str(record.get("parent", "")) + r_container(record)]
    if op == "GetDocument":
        record = lookup("documents", req.string())
        return [r_str(record.get("parent", "")) + r_document(record)]
    if op in ("GetContainerList", "GetDisciplineList"):
        parent = req.string()
        return [r_str(parent), r_list(container_lists(op, parent), r_container)]
    if op == "GetDocumentList":
        parent = req.string()
        return [r_str(parent), r_list(document_list(parent), r_document)]
    if op == "SearchRzm":
        values = [req.string() for _ in range(5)]
        name, drawing = values[1], values[2]
        found = [r for r in store()["documents"].values()
                 if (not name or r.get("Name") == name) and
                 (not drawing or r.get("search", {}).get("FileGuid") == drawing)]
        return [r_list(found, lambda r: r_str(r.get("parent", "")) + r_document(r))]
    if op in ("CreateContainer", "CreateDiscipline"):
        parent, name = req.string(), req.string()
        data = store()
        if op == "CreateDiscipline":
            owner = data.get("containers", {}).get(parent)
            if owner is None:
                raise ServiceError(0x80040010, "No such container: " + parent)
            if not int(owner.get("UserRights", 0)) & RIGHT_CREATE_DISCIPLINE:
                raise ServiceError(0x80040013, "You may not create disciplines here.")
        key = "C" + uuid.uuid4().hex[:8]
        record = {"ID": key, "Name": name, "parent": parent,
                  "Type": "DISCIPLINE" if op == "CreateDiscipline" else "PROJECT"}
        data["containers"][key] = record
        save_store(data)
        return [r_str(parent) + r_container(record)]
    if op in ("GetThumbnail", "GetPreview", "GetStamp", "GetStampPreview"):
        # DIR/images/<document>-<page>-<op>[-<index>].png
        name = "%s-%d-%s" % (safe(req.string()), req.int(), op)
        if op in ("GetStamp", "GetStampPreview"):
            name += "-%d" % req.int()
        path = os.path.join(folder("images"), name + ".png")
        if not os.path.exists(path):
            raise ServiceError(0x80040011, "No image " + name)
        with open(path, "rb") as f:
            return [r_int(0) + r_blob(f.read())]
    if op == "GenericRequest":
        # The caller's own fields follow; they are logged as their bytes and echoed back.
        req.string()
        rest = req.take(req.left)
        req.fields.append(rest.hex())
        return [r_blob(rest)]
    if op == "UpdateContainer":
        return update(req, "containers", CONTAINER_CODES)
    if op == "GetSfDocument":
        record = lookup("sfdocuments", req.string())
        return [r_str(record.get("parent", "")) + r_fields(record, SFD_FIELDS)]
    if op == "GetSfDocumentList":
        parent = req.string()
        refuse_listing(parent)
        return [r_str(parent), r_list(children("sfdocuments", parent),
                                      lambda r: r_fields(r, SFD_FIELDS))]
    if op == "UpdateSfd":
        return update(req, "sfdocuments", SFD_CODES)
    if op == "UpdateRzm":
        return update(req, "documents", DOCUMENT_CODES)
    if op == "RzmGetExtInfo":
        record = lookup("documents", req.string())
        kind = req.int()
        if kind == 3:
            page = req.int()
            req.int()
            # DIR/pensets/<document>-<page>.pen, when the test gives one
            path = os.path.join(folder("pensets"), "%s-%d.pen" % (safe(record["ID"]), page))
            if os.path.exists(path):
                with open(path, "rb") as f:
                    return [r_blob(f.read()), r_int(0)]
            return [r_blob(("penset %d of %s" % (page, record["ID"])).encode()), r_int(0)]
        name = req.string()
        req.int()
        block = record.get("user_blocks", {}).get(name, "")
        return [r_blob(block.encode()) if kind == 1 else r_str("guid-" + name)]
    if op in ("GetDropBoxList", "SyncGetWorkRequestList", "GetWorkRequestResource",
              "SyncGetWorkRequest", "GetUserInfo", "GetWorkRequestSources"):
        signature = {"GetDropBoxList": "s", "SyncGetWorkRequestList": "s",
                     "GetWorkRequestResource": "ss", "SyncGetWorkRequest": "ssi"}.get(op, "")
        for kind in signature:
            req.string() if kind == "s" else req.int()
        return [b"", "closing-then:" + "<list op='%s'/>" % op]
    if op == "SubmitOrder":
        return submit_order_line(req, session)
    raise ServiceError(0xC0020008, "Unrecognized command received from the server: " + op)


ADDRESS = ["Account", "Company", "Department", "Contact", "Address1", "Address2", "City", "State",
           "ZIP", "Country", "Phone", "Fax", "EMail", "Website"]


def submit_order_line(req, session):
    """One order line with the whole description of its order entry; it is kept, with the bytes
    of its fields after the session, as one JSON line in DIR/order-lines.log."""
    req.recorded = bytearray()

    def address():
        return {name: req.string() for name in ADDRESS}

    def container():
        return {"ID": req.string(), "UserDefinedID": req.string(), "Name": req.string()}

    line = {"session": session, "vault": req.string(), "po_number": req.string(),
            "ordered_by": address(), "project_name": req.string(),
            "project_number": req.string()}
    for name in ("Vault", "Account", "Client", "Project", "Issue"):
        line[name] = container()
    line["due_date"] = struct.unpack("<d", req.raw(8))[0]
    line["charge_to"] = address()
    line["prints_to"] = address()
    customer = req.int()
    if customer not in (0, 1):
        raise ServiceError(0x20004, "Customer delivery is neither 0 nor 1")
    delivery = {"customer": customer}
    if customer:
        delivery.update(company_method=req.string(), company=req.string(),
                        account=req.string(), phone=req.string())
    delivery.update(method=req.string(), contacted_by=req.int(), instructions=req.string())
    line["delivery"] = delivery
    count = req.int()
    if count < 0:
        raise ServiceError(0x20004, "Negative document count")
    line["documents"] = [[req.string(), req.string()] for _ in range(count)]
    if req.int() != 1:
        raise ServiceError(0x20004, "Order line without its marker")
    line["sets"] = req.int()
    for name in ("output", "media", "edging", "remarks"):
        line[name] = req.string()
    printed = req.int()
    if printed < 0:
        raise ServiceError(0x20004, "Negative printed count")
    line["printed"] = [[req.string(), req.int()] for _ in range(printed)]
    if req.left > 0:
        raise ServiceError(0x20004, "%d bytes beyond the order line" % req.left)
    line["bytes"] = bytes(req.recorded).hex()
    with LOG_LOCK, open(os.path.join(STATE, "order-lines.log"), "a") as f:
        f.write(json.dumps(line) + "\n")
    return []


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def setup(self):
        super().setup()
        # Replies go out in several writes; without this each waits for the client's delayed ack.
        self.connection.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)

    def do_POST(self):
        fault = faults()
        length = int(self.headers.get("Content-Length", "0"))
        req = Request(self.rfile, length)
        entry = {"path": self.path, "peer": self.client_address[1], "length": length,
                 "content_type": self.headers.get("Content-Type"),
                 "accept_encoding": self.headers.get("Accept-Encoding"),
                 "user_agent": self.headers.get("User-Agent"),
                 "expect": self.headers.get("Expect"), "proxy": self.headers.get("Via"),
                 "headers": [[name, value] for name, value in self.headers.items()]}
        op = ""
        pieces = []
        try:
            op = req.string()
            req.fields = []
            with LOG_LOCK:
                SEEN[op] = SEEN.get(op, 0) + 1
                seen = SEEN[op]
            skip = int(fault.get("skip", 0))
            active = fault.get("op") in (None, op) and seen > skip and \
                ("count" not in fault or seen <= skip + int(fault["count"]))
            kind = fault.get("kind") if active else None
            if kind == "404":
                self.drain(req)
                self.log(entry, op, req)
                self.send_response(404)
                self.send_header("Content-Length", "0")
                self.end_headers()
                return
            if kind == "stall":
                time.sleep(float(fault.get("seconds", 30)))
            if kind == "error":
                self.drain(req)
                records = [(7, 0x80040000 + i, "Source%d" % i, "Line one\r\nline two %d" % i,
                            "help%d.hlp" % i, 100 + i) for i in range(int(fault.get("records", 1)))]
                pieces = [error_block(records)]
            else:
                pieces = handle(op, req, fault if active else {})
                if req.left > 0:
                    raise ServiceError(0x20004, "%d bytes beyond the fields of %s" % (req.left, op))
                closing = True
                if pieces and isinstance(pieces[-1], str):
                    marker = pieces.pop()
                    if marker == "no-closing":
                        closing = False
                    elif marker.startswith("closing-then:"):
                        pieces.append(r_int(0) + marker[len("closing-then:"):].encode())
                        closing = False
                if closing:
                    pieces.append(r_int(0))
        except ServiceError as error:
            self.drain(req)
            pieces = [error_block(error.records)]
            kind = None
            active = False
        entry["crc_ok"] = req.crc_ok
        self.log(entry, op, req)
        use_gzip = "gzip" in (self.headers.get("Accept-Encoding") or "") and \
            (fault.get("gzip") or fault.get("kind") in ("gzip", "cut-trailer"))
        self.send_reply(pieces, use_gzip, kind if active else None)

    def drain(self, req):
        while req.left > 0:
            req.take(min(req.left, 1 << 16))

    def log(self, entry, op, req):
        entry["op"] = op
        entry["fields"] = req.fields
        with LOG_LOCK, open(os.path.join(STATE, "requests.log"), "a") as f:
            f.write(json.dumps(entry) + "\n")

    def send_reply(self, pieces, use_gzip, kind):
        def body():
            for piece in pieces:
                if isinstance(piece, bytes):
                    yield piece
                else:
                    yield from piece
        if kind == "length":
            pieces = [b"\0" + struct.pack("<i", 0x7FFFFFF0) + b"\0" + b"x" * 16]
        self.send_response(200)
        self.send_header("Content-Type", "qlns/qlns-data")
        if use_gzip:
            self.send_header("Content-Encoding", "GZIP")
        self.send_header("Transfer-Encoding", "chunked")
        self.end_headers()
        compressor = zlib.compressobj(6, zlib.DEFLATED, 31) if use_gzip else None
        total_plain = 0
        out = bytearray()
        for data in body():
            total_plain += len(data)
            out += compressor.compress(data) if compressor else data
            if len(out) >= 1 << 16:
                self.chunk(bytes(out))
                out = bytearray()
        if compressor:
            out += compressor.flush()
            if kind == "cut-trailer":
                out = out[:-8]
        if kind == "cut":
            out = out[: len(out) // 2]
            self.chunk(bytes(out))
            self.wfile.flush()
            self.close_connection = True
            self.connection.shutdown(socket.SHUT_RDWR)
            return
        self.chunk(bytes(out))
        if kind == "endless":
            self.close_connection = True
            try:
                while True:
                    self.chunk(bytes(1 << 16))
            except OSError:
                return  # the client gave up
        self.wfile.write(b"0\r\n\r\n")

    def chunk(self, data):
        if data:
            self.wfile.write(b"%x\r\n" % len(data) + data + b"\r\n")


def main():
    global STATE
    parser = argparse.ArgumentParser()
    parser.add_argument("--state", required=True)
    parser.add_argument("--bind", default="127.0.0.1", help="the address to listen on")
    parser.add_argument("--port", type=int, default=0)
    parser.add_argument("--cert")
    parser.add_argument("--key")
    parser.add_argument("--refuse-for", type=float, default=0,
                        help="refuse connections for this many seconds first")
    args = parser.parse_args()
    STATE = args.state
    os.makedirs(STATE, exist_ok=True)
    resume()

    server = ThreadingHTTPServer((args.bind, args.port), Handler, bind_and_activate=False)
    server.daemon_threads = True
    server.allow_reuse_address = True
    server.server_bind()
    if args.cert:
        context = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        context.load_cert_chain(args.cert, args.key)
        server.socket = context.wrap_socket(server.socket, server_side=True)
    print("PORT %d" % server.server_address[1], flush=True)
    # A bound socket that does not listen yet refuses connections.
    time.sleep(args.refuse_for)
    server.server_activate()
    server.serve_forever()


if __name__ == "__main__":
    sys.exit(main())
