#!/usr/bin/env python3
"""An independent reader of layered documents: checks every check value, offset and size, and
writes the data of every drawing to a folder.

    read_container.py DOCUMENT [OUT_FOLDER]

Prints one line per block and exits 1 at the first fault. Secured documents are not deciphered.
"""
import struct
import sys
import zlib

HEAD = 24
PAGE_KINDS = {0: "drawing", 1: "preview", 2: "thumbnail", 3: "redline", 4: "stamp", 5: "info",
              6: "titleblock", 7: "stamppreview", 256: "pageuser"}
DOC_KINDS = {0: "page", 1: "penset", 2: "stampimage", 3: "shop", 4: "customer", 6: "directory",
             256: "user"}
PAGE_ORDER = [0, 1, 2, 3, 4, 5, 6, 7, 256]


def fail(message):
    print("FAULT:", message)
    sys.exit(1)


def crc(data):
    return zlib.crc32(data) & 0xFFFFFFFF


def head_at(data, offset, limit):
    if offset + HEAD > limit:
        fail(f"block head at {offset} passes its limit {limit}")
    kind, size, header, datasize, comp, enc, vmaj, vmin, check = struct.unpack_from(
        "<HIIIBBHHI", data, offset)
    if check != crc(data[offset:offset + 20]):
        fail(f"head check value at {offset}")
    if size < HEAD + header or offset + size > limit:
        fail(f"block at {offset}: size {size}, header {header}, limit {limit}")
    return dict(kind=kind, size=size, header=header, datasize=datasize, comp=comp, enc=enc,
                version=(vmaj, vmin))


def check_header(data, offset, head, secured):
    start = offset + HEAD
    header = data[start:start + head["header"]]
    if head["header"] == 0:
        return header
    if head["enc"] == 1 and secured:
        return None  # enciphered: its check value cannot be read here
    if len(header) < 6 or struct.unpack_from("<H", header, len(header) - 6)[0] != 0xFFFF:
        fail(f"header at {start} lacks its end tag")
    if struct.unpack_from("<I", header, len(header) - 4)[0] != crc(header[:-6]):
        fail(f"header check value at {start}")
    return header


def block_data(data, offset, head):
    start = offset + HEAD + head["header"]
    stored = data[start:offset + head["size"]]
    if head["kind"] == 4 and len(stored) == 0:
        return b""  # a stamp placement holds no data
    if len(stored) == head["datasize"]:
        return stored
    if len(stored) > head["datasize"]:
        fail(f"block at {offset} stores more than its data size")
    if head["enc"] == 1:
        return None
    out = zlib.decompress(stored)
    if len(out) != head["datasize"]:
        fail(f"block at {offset} inflates to {len(out)}, not {head['datasize']}")
    return out


def read_directory(data):
    if data[:4] != b"RZM\0":
        fail("file head")
    if data[-4:] != b"RZM\0":
        fail("tail magic")
    tag, size = struct.unpack_from("<HI", data, len(data) - 10)
    if tag != 8 or size > len(data) - 4:
        fail("tail")
    start = len(data) - size
    head = head_at(data, start, len(data))
    if head["kind"] != 6 or head["size"] != size or head["version"] != (1, 2):
        fail("directory head")
    pos = start + HEAD
    fields = {}
    entries = []
    fixed = {0: 2, 1: 2, 2: 16, 3: 39, 4: 8, 5: 8, 6: 12, 9: 1, 10: 4, 21: 4, 24: 8, 25: 8,
             28: 1, 29: 8, 30: 8, 31: 8, 32: 8, 33: 8, 34: 8}
    texts = set(range(11, 21)) | {22, 23, 26, 27, 35}
    while True:
        (tag,) = struct.unpack_from("<H", data, pos)
        pos += 2
        if tag == 8:
            break
        if tag == 7:
            (n,) = struct.unpack_from("<I", data, pos)
            pos += 4
            for i in range(n):
                entries.append(struct.unpack_from("<HIH", data, pos))
                pos += 8
        elif tag in texts:
            (length,) = struct.unpack_from("<H", data, pos)
            fields[tag] = data[pos + 2:pos + 2 + length]
            pos += 2 + length
        elif tag in fixed:
            fields[tag] = data[pos:pos + fixed[tag]]
            pos += fixed[tag]
        else:
            fail(f"unknown directory tag {tag}")
    if pos + 8 != len(data):
        fail("directory does not end at the tail")
    body = 215 + 8 * len(entries) + sum(len(v) + 4 for t, v in fields.items() if t in texts)
    if 29 not in fields:
        body -= 10
    if HEAD + body != size:
        fail(f"directory measures {size}, its fields make {HEAD + body}")
    for tag in texts:
        if tag in fields and not fields[tag]:
            fail(f"empty text written under directory tag {tag}")
    return start, fields, entries


def main():
    data = open(sys.argv[1], "rb").read()
    out = sys.argv[2] if len(sys.argv) > 2 else None
    dir_start, fields, entries = read_directory(data)
    secured = fields.get(2, bytes(16)) != bytes(16)
    print(f"directory at {dir_start}, {len(entries)} entries, secured {secured}")

    # Every block by the sequential scan, which must tile the file exactly.
    scanned = []
    pos = 4
    while pos < dir_start:
        head = head_at(data, pos, dir_start)
        if head["kind"] == 0:
            page_end = pos + head["size"]
            header = check_header(data, pos, head, secured)
            if len(header) != 24:
                fail(f"page header at {pos} measures {len(header)}")
            sub = pos + HEAD + head["header"]
            last = -1
            page = (pos, [])
            while sub < page_end:
                sh = head_at(data, sub, page_end)
                rank = PAGE_ORDER.index(sh["kind"])
                if rank < last:
                    fail(f"page block at {sub} out of order")
                last = rank
                check_header(data, sub, sh, secured)
                page[1].append((sh["kind"], sub - pos, sh))
                print(f"  page {pos}: {PAGE_KINDS[sh['kind']]} at +{sub - pos}, "
                      f"size {sh['size']}, header {sh['header']}, data {sh['datasize']}")
                sub += sh["size"]
            if sub != page_end:
                fail(f"page at {pos} is not tiled by its blocks")
            scanned.append((0, pos, page[1]))
        else:
            check_header(data, pos, head, secured)
            scanned.append((head["kind"], pos, head))
            print(f"{DOC_KINDS.get(head['kind'], head['kind'])} at {pos}, size {head['size']}")
        pos += head["size"]
    if pos != dir_start:
        fail("blocks do not end at the directory")

    # The entry table must list exactly what the scan found, in the writing order of the format:
    # each page with its single blocks (drawing, preview, thumbnail, title block, information)
    # and then its lists, after all pages the document's lists and the two address blocks.
    if entries:
        expected = []
        entry_order = [0, 1, 2, 6, 5, 3, 4, 7, 256]
        for kind, offset, extra in scanned:
            if kind == 0:
                subs = [(k, o, 0) for k, o, h in extra]
                subs.sort(key=lambda e: entry_order.index(e[0]))  # stable: lists keep their order
                expected.append((0, offset, len(subs)))
                expected.extend(subs)
        documents = [(kind, offset, 0) for kind, offset, extra in scanned
                     if kind in (1, 2, 3, 4, 256)]
        documents.sort(key=lambda e: [1, 2, 256, 3, 4].index(e[0]))
        expected.extend(documents)
        if [tuple(e) for e in entries] != expected:
            fail(f"entry table {entries} differs from the blocks {expected}")

    drawings = 0
    for kind, offset, extra in scanned:
        if kind != 0:
            continue
        for sub_kind, relative, head in extra:
            if sub_kind == 0:
                content = block_data(data, offset + relative, head)
                if out and content is not None:
                    open(f"{out}/drawing{drawings}.bin", "wb").write(content)
                drawings += 1
    print(f"OK {drawings} drawings")


if __name__ == "__main__":
    main()
