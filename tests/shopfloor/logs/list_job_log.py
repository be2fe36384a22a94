"""Lists a job log, a line for each job and drawing, or with --paths the job files alone. Fails
unless it consumes the file exactly."""
import struct
import sys

log = open(sys.argv[1], "rb")
paths_only = sys.argv[2:] == ["--paths"]


def take(form):
    values = struct.unpack("<" + form, log.read(struct.calcsize("<" + form)))
    return [v.rstrip(b"\0").decode() if isinstance(v, bytes) else v for v in values]


def show(*values):
    print("|".join(f"{v:.6f}" if isinstance(v, float) else str(v) for v in values))


magic, version, count = take("II256xI")
assert (magic, version) == (0xED34FC91, 100)
for _ in range(count):
    size, path, contact, company, project, time, media, sheets, sets, kind = take("I80s80s80s80sIiIII")
    billing, copy, second_copy, second_time, *areas = take("44x80s240x80s160x80s12xI4d")
    account, finishing, first_media = take("40x40s1490x1024s46x39s1024x")
    assert size == 4992 and contact == copy == second_copy and time == second_time
    if paths_only:
        print(path)
    else:
        show(project, contact, billing, account, finishing, first_media, kind, media, sheets, sets, *areas)
    for _ in range(take("H")[0]):
        size, *fields = take("I260s260xI2i16xid13x12xI8xI256x")
        assert size == 864
        if not paths_only:
            show(*fields)
    assert log.read(256) == bytes(256)
assert log.read() == b""
