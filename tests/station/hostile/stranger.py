#!/usr/bin/env python3
"""A stranger on the LAN that knows only the wire, against a real station that shares its queue.

    stranger.py BIN [ATTACK...]   BIN is the folder of the built programs; ATTACK names the
                                  attacks to run, by default all (see ATTACKS).

The station runs in a network namespace of its own, with its folder on a small file system; the
stranger runs in a second namespace on the same /24, and takes as many addresses there as an
attack needs. Each attack says what it did and what the station did; after each, a plain job from
an address of its own must still print. Every loop is bounded in count and time. Some attacks
hold a sender's link to a slow rate (with `tc`), or make the station's disk larger beneath it for
a while; `stop` stops the station, and so goes last.
"""

import ctypes
import json
import os
import re
import select
import shutil
import socket
import struct
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "lanlink"))
import second_station as lan_setup  # noqa: E402
from second_station import stations  # noqa: E402
from hostile_peer import forge_udp  # noqa: E402

UDP_PORT, TCP_PORT, INFO_PORT = 7660, 7654, 7655
RECORD = 752
SAMPLE = lan_setup.SAMPLE
TICKET = (b"[INFO]\r\nProject=plain\r\n[JOB]\r\nSameAsDrawingSize=Yes\r\nScale=1\r\n"
          b"PenSet=C:\\AS_DRAWN.PEN\r\n")
DISK_MB, INODES, RESERVE_MB = 64, 6000, 8
results = []


def say(verdict, what):
    print(f"{verdict:5s}{what}", flush=True)
    results.append((verdict, what))


def check(condition, what):
    say("ok" if condition else "FAIL", what)
    return condition


# ---- the wire --------------------------------------------------------------------------------


def record(kind, station="", queue="", folder="", address=1, passwords=("", "", ""), flags=0,
           serving=1, queue_flag=0):
    body = bytearray(RECORD)
    struct.pack_into("<II", body, 0, kind, queue_flag)
    body[8:12] = address if isinstance(address, bytes) else struct.pack("<I", address)
    body[12:12 + len(station)] = station.encode("latin-1")
    body[45:45 + len(folder)] = folder.encode("latin-1")
    struct.pack_into("<I", body, 308, flags)
    struct.pack_into("<i", body, 320, serving)
    body[324:324 + len(queue)] = queue.encode("latin-1")
    for index, password in enumerate(passwords):
        body[354 + 10 * index:354 + 10 * index + len(password)] = bytes(
            255 - byte for byte in password.encode("latin-1"))
    return bytes(body)


def text_of(field):
    return field.split(b"\0", 1)[0].decode("latin-1")


def parse(packet):
    return {"kind": struct.unpack_from("<I", packet, 0)[0],
            "address": socket.inet_ntoa(packet[8:12]), "station": text_of(packet[12:45]),
            "folder": text_of(packet[45:305]), "queue": text_of(packet[324:354]),
            "password1": bytes(255 - b for b in packet[354:364].split(b"\0", 1)[0]).decode(
                "latin-1")}


def udp_socket(source="", port=0):
    sock = socket.socket(socket.AF_INET, socket.SOCK_DGRAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_BROADCAST, 1)
    sock.bind((source, port))
    return sock


def listen(seconds, port=UDP_PORT, source=""):
    """The datagrams heard at `port` within `seconds`, with their source."""
    sock = udp_socket(source, port)
    heard, end = [], time.monotonic() + seconds
    while (left := end - time.monotonic()) > 0:
        sock.settimeout(left)
        try:
            data, sender = sock.recvfrom(4096)
        except socket.timeout:
            break
        heard.append((data, sender))
    sock.close()
    return heard


def connect(address, port=TCP_PORT, source="", timeout=10):
    sock = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
    sock.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    sock.bind((source, 0))
    sock.settimeout(timeout)
    sock.connect((address, port))
    return sock


def reply_of(sock, limit=4096):
    data = b""
    try:
        while b"\n" not in data and len(data) < limit:
            piece = sock.recv(limit)
            if not piece:
                break
            data += piece
    except OSError as error:
        return data.decode("latin-1") or f"<{error.__class__.__name__}>"
    return data.decode("latin-1")


def request(address, line, data=b"", source="", timeout=30, linger=True):
    """Sends one request line; after an OK, the data, and waits for the server to close. Gives
    the reply ("" when the server closed without one)."""
    try:
        sock = connect(address, source=source, timeout=timeout)
    except OSError as error:
        return f"<connect: {error}>"
    try:
        sock.sendall(line if isinstance(line, bytes) else line.encode("latin-1"))
        reply = reply_of(sock)
        if reply.startswith("OK "):
            sock.sendall(data)
            sock.shutdown(socket.SHUT_WR)
            if linger:
                while sock.recv(4096):
                    pass
        return reply
    except OSError as error:
        return f"<{error.__class__.__name__}: {error}>"
    finally:
        sock.close()


def job_of(reply):
    found = re.search(r"jobid=(\d+)\)", reply)
    return found[1] if found else None


# ---- the stage -------------------------------------------------------------------------------


class Stage:
    """The station, its namespaces, and the stranger's addresses."""

    def __init__(self, bin_folder, scratch):
        self.lan = lan_setup.Lan()
        self.address = self.lan.station_address
        self.good = self.lan.peer_address  # the plain sender
        self.link = next(line.split(":")[1].strip().split("@")[0] for line in subprocess.run(
            ["ip", "-n", self.lan.peer, "-o", "link"], capture_output=True, text=True,
            check=True).stdout.splitlines() if "lo:" not in line)
        self.strangers = []
        home = scratch / "station"
        home.mkdir()
        # The station's folder on a small disk of its own, in this run's mount namespace.
        subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={DISK_MB}m,nr_inodes={INODES}",
                        "tmpfs", str(home)], check=True)
        self.home = home
        self.station, self.sites = lan_setup.set_up_station(bin_folder, home)
        stations.write_ini(self.station.home / "windows/lanlink.ini",
                           LanLink={"Sleep": lan_setup.PERIOD},
                           Vendrask={"ReserveMB": RESERVE_MB})
        self.process = lan_setup.start_station(self.lan, self.station)
        # From here on this process speaks from the stranger's namespace.
        libc = ctypes.CDLL(None, use_errno=True)
        with open(f"/run/netns/{self.lan.peer}") as namespace:
            if libc.setns(namespace.fileno(), 0x40000000):
                raise OSError(ctypes.get_errno(), "setns")
        heard = [parse(data) for data, _ in listen(30) if len(data) >= RECORD]
        ours = [packet for packet in heard if packet["station"] == lan_setup.STATION_NAME]
        if not ours:
            raise RuntimeError("the station was not heard")
        self.folder = ours[0]["folder"]
        self.queue = self.station.queue

    def addresses(self, count):
        """`count` addresses of the stranger's, none of them the plain sender's."""
        while len(self.strangers) < count:
            address = f"{self.lan.net}.{10 + len(self.strangers)}"
            subprocess.run(["ip", "addr", "add", f"{address}/24", "dev", self.link], check=True)
            self.strangers.append(address)
        return self.strangers[:count]

    def open_descriptors(self):
        return len(os.listdir(f"/proc/{self.process.pid}/fd"))

    def log(self):
        path = self.station.home / "log/shopfloor.log"
        return path.read_text(errors="replace") if path.exists() else ""

    def stdout(self):
        return (self.station.home / "stdout.log").read_text(errors="replace")

    def free(self):
        stat = os.statvfs(self.home)
        return stat.f_bavail * stat.f_frsize // 2**20, stat.f_favail

    def plain_job(self, what, seconds=90, source=None):
        """A two-file job from the plain sender: it must be taken and print."""
        source = source or self.good
        reply = request(self.address, f"LOCK|-1|floor_plan.plt|{SAMPLE.stat().st_size}|"
                        f"{self.folder}\n", SAMPLE.read_bytes(), source)
        job = job_of(reply)
        if not job:
            return check(False, f"a plain job {what}: LOCK refused: {reply.strip()[:160]!r}")
        reply = request(self.address, f"UNLOCK|{job}|order.INI|{len(TICKET)}|{self.folder}\n",
                        TICKET, source)
        if not reply.startswith("OK "):
            return check(False, f"a plain job {what}: UNLOCK refused: {reply.strip()[:160]!r}")
        outcome = lan_setup.outcome_of(self.station, job, seconds)
        return check(outcome == "", f"a plain job {what} prints ({job}: {outcome!r})")

    def refused_job(self, what, source=None):
        """A plain job's LOCK while the disk is taken down to its reserve by jobs whose senders
        still send: first come, first served, it must be refused in words, saying nothing of the
        station's own."""
        line = f"LOCK|-1|floor_plan.plt|{SAMPLE.stat().st_size}|{self.folder}\n"
        reply = request(self.address, line, SAMPLE.read_bytes(), source or self.good)
        job = job_of(reply)
        if job:
            request(self.address, f"DELETE|{job}|0|0|{self.folder}\n", b"", source or self.good)
        return check(not job and line.strip() in reply and not leaks(reply, line),
                     f"a plain job {what} is refused in words: {reply.strip()[:160]!r}")

    def close(self):
        lan_setup.stop_station(self.lan, self.process)
        subprocess.run(["umount", "-l", str(self.home)], check=False)


def in_threads(work, count):
    threads = [threading.Thread(target=work, args=(index,), daemon=True) for index in range(count)]
    for thread in threads:
        thread.start()
    return threads


def leaks(reply, line):
    """What a refusal says beyond the request that it quotes: a path or an error of the station."""
    rest = reply.replace(line.rstrip("\n"), "")
    return re.findall(r"/\S+|No space|Too many|[Ee]rrno|cannot|denied", rest)


# ---- the attacks -----------------------------------------------------------------------------


def tiny_lock(stage, source, name="x.plt", data=b"abcd"):
    return request(stage.address, f"LOCK|-1|{name}|{len(data)}|{stage.folder}\n", data, source)


def patience(stage):
    """Seconds until an unfinished job is removed: 30 announce cycles, and some to spare."""
    return 30 * 4 * lan_setup.PERIOD / 3 + 15


def held_jobs(stage):
    """Jobs held open: from one address, then from five, then the plain job."""
    before = stage.open_descriptors()
    one = stage.addresses(1)[0]
    replies = [tiny_lock(stage, one) for _ in range(60)]
    taken = [job_of(reply) for reply in replies if job_of(reply)]
    refused = [reply for reply in replies if not job_of(reply)]
    check(len(taken) <= 16, f"one address holds at most 16 open jobs ({len(taken)} of 60 taken)")
    check(stage.open_descriptors() <= before + 4,
          f"open jobs hold no descriptors ({before} before, {stage.open_descriptors()} after)")
    for reply in refused[:1]:
        check(not leaks(reply, "LOCK|-1|x.plt|4|" + stage.folder),
              f"the refusal says nothing of the station's own: {reply.strip()[:200]!r}")
    others = stage.addresses(6)[1:]
    counts = [sum(bool(job_of(tiny_lock(stage, address))) for _ in range(20)) for address in others]
    say("note", f"five more addresses opened {counts} jobs (all senders together: "
                f"{len(taken) + sum(counts)})")
    empty = [path.name for path in stage.queue.iterdir() if path.is_dir() and path.name.isdigit()
             and not any(path.iterdir())]
    check(not empty, f"no refused LOCK leaves an empty job folder ({len(empty)} found)")
    stage.plain_job("while six addresses hold all the jobs they may")
    time.sleep(patience(stage))
    left = [path.name for path in stage.queue.iterdir() if path.is_dir() and path.name.isdigit()]
    check(not left, f"after the patience the held jobs are gone ({len(left)} left)")
    stage.plain_job("after the held jobs are gone")


def trickle(sock, seconds, rate=2048, stop=None):
    end = time.monotonic() + seconds
    while time.monotonic() < end and not (stop and stop.is_set()):
        try:
            sock.sendall(b"x" * rate)
        except OSError:
            return False
        time.sleep(1)
    return True


def crowd(stage, count=32, per_address=1, seconds=70):
    """`count` connections, `per_address` from each address, each a job whose file trickles just
    above the floor rate; a plain job from another address meanwhile."""
    addresses = stage.addresses(count // per_address)
    stop, held = threading.Event(), []

    def hold(index):
        try:
            sock = connect(stage.address, source=addresses[index // per_address], timeout=40)
            sock.sendall(f"LOCK|-1|slow{index}.plt|999999|{stage.folder}\n".encode())
            if reply_of(sock).startswith("OK "):
                held.append(index)
                trickle(sock, seconds, stop=stop)
            sock.close()
        except OSError:
            pass

    threads = in_threads(hold, count)
    time.sleep(5)
    say("note", f"{count} connections from {len(addresses)} addresses: {len(held)} were taken")
    stage.plain_job(f"while {len(addresses)} addresses hold {count} trickling transfers",
                    seconds=40)
    stop.set()
    for thread in threads:
        thread.join(20)
    lines = [line[24:200] for line in stage.log().splitlines() if "room" in line or
             re.search(re.escape(stage.good) + r"\b", line)]
    say("note", f"log lines of room or the plain sender: {lines[-6:]}")
    stage.plain_job(f"after the crowd of {len(addresses)} addresses")


def crowd_wide(stage):
    crowd(stage, 32, 1)


def crowd_pairs(stage):
    crowd(stage, 32, 2)


def deliverer(source, stop, got):
    """A transfer server of the plain sender's, to take the remote sites list."""
    server = socket.socket()
    server.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
    server.bind((source, TCP_PORT))
    server.listen(5)
    server.settimeout(1)
    while not stop.is_set():
        try:
            sock, _ = server.accept()
        except socket.timeout:
            continue
        sock.settimeout(10)
        line = reply_of(sock)
        sock.sendall(b"OK to send file!(jobid=)\n")
        data = b""
        try:
            while piece := sock.recv(65536):
                data += piece
        except OSError:
            pass
        got.append((line, len(data)))
        sock.close()
    server.close()


def info_request(stage, source, folder="C:\\HERE", kind=4, timeout=40):
    body = bytearray(272)
    struct.pack_into(">II", body, 0, kind, 1)
    body[12:12 + len(folder)] = folder.encode()
    try:
        sock = connect(stage.address, INFO_PORT, source, timeout)
        sock.sendall(bytes(body))
        answer = b""
        while len(answer) < 272 and (piece := sock.recv(272)):
            answer += piece
        sock.close()
    except OSError as error:
        return f"<{error}>"
    if len(answer) < 272:
        return f"<{len(answer)} bytes>"
    return struct.unpack_from("<i", answer, 8)[0]


def info_pairs(stage):
    info_crowd(stage, 8, 2)


def info_crowd(stage, count=8, per_address=1, seconds=60):
    """`count` info connections, `per_address` from each address, each with half a record, each
    renewed when the server gives up on it."""
    addresses = stage.addresses(count // per_address)
    stop, got = threading.Event(), []
    server = threading.Thread(target=deliverer, args=(stage.good, stop, got), daemon=True)
    server.start()
    check(info_request(stage, stage.good) == 0 and got, "a plain info request is answered")

    def hold(index):
        end = time.monotonic() + seconds
        while time.monotonic() < end and not stop.is_set():
            try:
                sock = connect(stage.address, INFO_PORT, addresses[index // per_address], 10)
                sock.sendall(b"\0" * 100)
                sock.settimeout(max(1, end - time.monotonic()))
                sock.recv(10)  # until the server gives up on it
                sock.close()
            except OSError:
                time.sleep(0.2)

    threads = in_threads(hold, count)
    time.sleep(3)
    answers = [info_request(stage, stage.good, timeout=15) for _ in range(3)]
    check(all(answer == 0 for answer in answers),
          f"a plain info request while {len(addresses)} addresses hold {count} connections: "
          f"{answers}")
    stop.set()
    for thread in threads:
        thread.join(seconds)
    server.join(5)
    lines = [line[24:200] for line in stage.log().splitlines() if "room" in line or
             "remote sites" in line.lower() or re.search(re.escape(stage.good) + r"\b", line)]
    say("note", f"log lines of room, the sites list or the plain sender: {lines[-6:]}")


def disk_fill(stage):
    """One address fills the disk with open jobs, in files that carry more than they announce."""
    source = stage.addresses(1)[0]
    taken, replies = 0, []
    for index in range(20):
        reply = request(stage.address, f"LOCK|-1|fill{index}.plt|1|{stage.folder}\n",
                        b"\0" * (4 << 20), source)
        replies.append(reply)
        if not job_of(reply):
            break
        taken += 1
    mb, inodes = stage.free()
    say("note", f"one address opened {taken} jobs of 4 MB; {mb} MB and {inodes} entries are free")
    # Then ever smaller files that announce their true size, down to the reserve.
    size, job = 2 << 20, job_of(replies[0])
    for _ in range(200):
        if size < 4096:
            break
        line = f"START|{job}|top{size}.plt|{size}|{stage.folder}\n"
        reply = request(stage.address, line, b"\0" * size, source)
        if not reply.startswith("OK "):
            if leaks(reply, line):
                say("FAIL", f"a refusal at the reserve tells {leaks(reply, line)}: {reply[:160]!r}")
            size //= 2
    say("note", f"then topped up: {stage.free()[0]} MB free ({stage.free()[0] - RESERVE_MB} above "
                "the reserve)")
    served_or_told(stage, "while one address holds the disk down to the reserve")
    time.sleep(patience(stage))
    stage.plain_job("after that address's jobs are gone")


def inode_fill(stage):
    """One address fills the file entries with small files of open jobs."""
    source = stage.addresses(1)[0]
    job = job_of(tiny_lock(stage, source))
    taken = 0
    for index in range(INODES):
        reply = request(stage.address, f"START|{job}|f{index}.plt|1|{stage.folder}\n", b"x", source)
        if not reply.startswith("OK "):
            say("note", f"file {index} refused: {reply.strip()[:120]!r}")
            break
        taken += 1
    say("note", f"one address stored {taken} small files; free now {stage.free()}")
    served_or_told(stage, "while one address holds the file entries down to the reserve")
    time.sleep(patience(stage))
    stage.plain_job("after that address's job is gone")


def nothing_to_print(stage):
    """Jobs closed with nothing the queue prints: their space should not stay taken for good."""
    source = stage.addresses(1)[0]
    start = stage.free()[0]
    kinds = {"ticket only": ["order.INI"], "pens and settings": ["a.pen", "b.xml"],
             "odd endings": ["a.lck", "b.num"], "drawing and a big file": ["plan.plt", "junk.lck"]}
    for what, names in kinds.items():
        job = None
        for position, name in enumerate(names):
            data = SAMPLE.read_bytes() if name == "plan.plt" else b"\0" * (2 << 20)
            command = "LOCK" if position == 0 else "UNLOCK"
            line = f"{command}|{job or -1}|{name}|{len(data)}|{stage.folder}\n"
            if len(names) == 1:
                reply = request(stage.address, line, data, source)
                job = job_of(reply)
                reply = request(stage.address, f"UNLOCK|{job}|end.INI|{len(TICKET)}|"
                                f"{stage.folder}\n", TICKET, source)
            else:
                reply = request(stage.address, line, data, source)
                job = job or job_of(reply)
        outcome = lan_setup.outcome_of(stage.station, job, 40)
        where = [str(path.relative_to(stage.station.home)) for path in
                 stage.station.home.rglob(job) if path.is_dir()]
        say("note", f"{what}: job {job} ends {outcome!r}, its folder now {where}")
    say("note", f"free space went from {start} MB to {stage.free()[0]} MB and stays so")
    # Fill on: each such job goes to Error and leaves the sender's open jobs.
    for index in range(40):
        reply = request(stage.address, f"LOCK|-1|order.INI|{2 << 20}|{stage.folder}\n",
                        b"\0" * (2 << 20), source)
        job = job_of(reply)
        if not job:
            say("note", f"after {index} more ticket-only jobs: {reply.strip()[:100]!r}")
            break
        request(stage.address, f"UNLOCK|{job}|more.INI|{len(TICKET)}|{stage.folder}\n",
                TICKET, source)
        lan_setup.outcome_of(stage.station, job, 20)
    say("note", f"free space now {stage.free()[0]} MB")
    stage.plain_job("after ticket-only jobs filled the Error folder", seconds=40)


def folders(stage):
    """Folder fields that name the base folder, or a folder inside the shared queue."""
    source = stage.addresses(1)[0]
    base = stage.station.home / "drives/c/incoming"
    job = job_of(tiny_lock(stage, source))
    names = {
        "empty (the base)": "", "the base by its name": "C:\\incoming",
        "the base, other case and slashes": "c:/INCOMING/",
        "the base with a dot": "C:\\incoming\\.",
        "the own record's folder": "\\\\PLOTA\\D$\\INCOMING\\INCOMING.Q",
        "the base by its station path": str(base),
        "the queue with a slash": stage.folder + "/", "the queue upper case": stage.folder.upper(),
        "the queue by backslashes": stage.folder.replace("/", "\\"),
        "the queue and a dot": stage.folder + "/.",
        "the queue's Error folder": stage.folder + "/Error",
        "a job folder of the queue": f"{stage.folder}/{job}",
        "the queue's parent": stage.folder + "/..",
        "a sibling through the parent": stage.folder + "/../JUV",
        "the queue through its parent": stage.folder + "/../" + Path(stage.folder).name,
    }
    for what, folder in names.items():
        line = f"LOCK|-1|probe.plt|4|{folder}\n"
        reply = request(stage.address, line, b"abcd", source)
        made = job_of(reply)
        landed = [str(path.relative_to(stage.station.home)) for path in
                  stage.station.home.rglob(made or "-") if path.is_dir()]
        inside = [f"{stage.queue.relative_to(stage.station.home)}/{made}"]
        check(not made or landed == inside, f"folder {what} ({folder!r}): "
              f"{f'took job {made}, in {landed}' if made else 'refused'}")
        if not made and leaks(reply, line):
            say("FAIL", f"its refusal tells {leaks(reply, line)}")
    request(stage.address, f"DELETE|{job}|0|0|{stage.folder}\n", b"", source)


def unlock_while_arriving(stage):
    """UNLOCK while a START of the same job still trickles in."""
    source = stage.addresses(1)[0]
    job = job_of(tiny_lock(stage, source, "first.plt", SAMPLE.read_bytes()))
    sock = connect(stage.address, source=source)
    sock.sendall(f"START|{job}|slow.plt|80000|{stage.folder}\n".encode())
    check(reply_of(sock).startswith("OK "), "a slow START is taken")
    stop = threading.Event()
    sender = threading.Thread(target=trickle, args=(sock, 40, 2048, stop), daemon=True)
    sender.start()
    time.sleep(2)
    began = time.monotonic()
    reply = request(stage.address, f"UNLOCK|{job}|order.INI|{len(TICKET)}|{stage.folder}\n",
                    TICKET, source, timeout=60)
    waited = time.monotonic() - began
    folder = stage.queue / job
    check(not reply.startswith("OK ") or (folder / "slow.plt").exists(),
          f"UNLOCK while a file arrives: {reply.strip()[:100]!r} after {waited:.0f} s")
    check((folder / "lock.lck").exists(), "the job stays locked while its file arrives")
    sender.join(60)
    sock.shutdown(socket.SHUT_WR)
    sock.close()
    time.sleep(1)
    # Others' requests into this job, from another address.
    other = stage.addresses(2)[1]
    for command in ("START", "UNLOCK"):
        line = f"{command}|{job}|intruder.plt|4|{stage.folder}\n"
        reply = request(stage.address, line, b"abcd", other)
        check(not reply.startswith("OK ") and not leaks(reply, line),
              f"{command} into another address's job is refused: {reply.strip()[:100]!r}")
    reply = request(stage.address, f"DELETE|{job}|0|0|{stage.folder}\n", b"", other)
    check(reply == "" and folder.exists(), f"DELETE of another's job removes nothing ({reply!r})")
    reply = request(stage.address, f"UNLOCK|{job}|order.INI|{len(TICKET)}|{stage.folder}\n",
                    TICKET, source)
    check(reply.startswith("OK "), f"the sender's own UNLOCK after its file: {reply.strip()!r}")
    outcome = lan_setup.outcome_of(stage.station, job, 40)
    say("note", f"the job whose slow file was junk ends {outcome!r}")
    stage.plain_job("after the slow START")


def patience_from_lock(stage):
    """Tiny STARTs every ten seconds keep a job open while they come, and once they stop the job
    is removed within its patience, none of it printed."""
    source = stage.addresses(1)[0]
    job = job_of(tiny_lock(stage, source))
    opened = time.monotonic()
    folder = stage.queue / job
    index, last = 0, opened
    while folder.exists() and time.monotonic() - opened < 1.5 * patience(stage):
        request(stage.address, f"START|{job}|keep{index}.plt|1|{stage.folder}\n", b"k", source)
        index, last = index + 1, time.monotonic()
        time.sleep(10)
    kept = folder.exists()
    while folder.exists() and time.monotonic() - last < 2 * patience(stage):
        time.sleep(1)
    silent = time.monotonic() - last
    printed = list(stage.queue.rglob("keep*.plt"))
    check(kept and not folder.exists() and silent < patience(stage) + 10 and not printed,
          f"a job kept busy with small STARTs is {'kept' if kept else 'gone'} while they come, and "
          f"removed {silent:.0f} s after the last, {len(printed)} of its files printed")


def borrowed_name(stage, bin_folder, scratch, loud=True, forge=True):
    """A rival claims PLOTA's queue to a second station's real link, from another address and
    with the real address but another source, and with the station's own source forged."""
    rival = stage.addresses(1)[0]
    home = scratch / "second"
    home.mkdir(exist_ok=True)
    drawing = scratch / "borrow.plt"
    drawing.write_bytes(SAMPLE.read_bytes())
    ticket = scratch / "borrow.INI"
    ticket.write_bytes(TICKET)
    helper = subprocess.Popen(
        [sys.executable, str(Path(__file__).resolve().parents[1] / "lanlink/link_station.py"),
         str(bin_folder / "libLanLink.so"), str(home), lan_setup.STATION_NAME,
         lan_setup.QUEUE_NAME.capitalize(), "--passwords", "", "--settle", "8", "--send",
         str(drawing), str(ticket)], stdout=subprocess.PIPE, text=True,
        env={**os.environ, "QT_QPA_PLATFORM": "offscreen"})
    first = helper.stdout.readline()
    say("note", f"the second station: {first.strip()}")
    claim = record(0, lan_setup.STATION_NAME, lan_setup.QUEUE_NAME.capitalize(), stage.folder,
                   socket.inet_aton(rival), queue_flag=1)
    forged = forge_udp(stage.address, f"{stage.lan.net}.255", claim)
    sock = udp_socket(rival)
    end = time.monotonic() + 7
    while time.monotonic() < end:
        if loud:
            sock.sendto(claim, ("255.255.255.255", UDP_PORT))
            sock.sendto(claim, (stage.good, UDP_PORT))
        if forge:
            forged()
        time.sleep(0.1)
    rest = helper.communicate(timeout=120)[0]
    say("note", f"the second station then: {rest.strip()}")
    check(f'"address": [{", ".join(stage.address.split("."))}]' in rest and '"job": -' not in rest,
          "the second station keeps the real address and its job reaches it")


def table_fill(stage, bin_folder, scratch):
    """99 made-up station and queue names, heard before the real station by a second station."""
    source = stage.addresses(1)[0]
    sock = udp_socket(source)
    names = [record(0, f"FAKE{index:02d}", "Q", "C:\\Q", queue_flag=1) for index in range(99)]
    stop = threading.Event()

    def flood():
        end = time.monotonic() + 45
        while not stop.is_set() and time.monotonic() < end:
            for packet in names:
                sock.sendto(packet, (stage.good, UDP_PORT))
            time.sleep(0.05)

    flooder = threading.Thread(target=flood, daemon=True)
    flooder.start()
    time.sleep(0.5)
    home = scratch / "filled"
    home.mkdir(exist_ok=True)
    answer = subprocess.run(
        [sys.executable, str(Path(__file__).resolve().parents[1] / "lanlink/link_station.py"),
         str(bin_folder / "libLanLink.so"), str(home), lan_setup.STATION_NAME,
         lan_setup.QUEUE_NAME.capitalize()], capture_output=True, text=True, timeout=120).stdout
    stop.set()
    flooder.join()
    check('"listed": true' in answer,
          f"a second station flooded with 99 names still lists the real queue: {answer.strip()}")


def reflection(stage):
    """A queue request whose address word names a third party: where do the answers go?"""
    asker, victim = stage.addresses(2)
    sock = udp_socket(asker)
    heard = []
    listener = threading.Thread(target=lambda: heard.extend(listen(3, UDP_PORT, victim)))
    listener.start()
    time.sleep(0.3)
    for kind in (4, 3):
        sock.sendto(record(kind, address=socket.inet_aton(victim)), (stage.address, UDP_PORT))
    listener.join()
    to_victim = [sender for data, sender in heard if sender[0] == stage.address]
    check(not to_victim, f"no answer goes to the address that a request names: {len(to_victim)}")
    # A flood of status and queue requests; the station must stay at work.
    began = time.monotonic()
    for index in range(20000):
        sock.sendto(record(3 if index % 2 else 4), (stage.address, UDP_PORT))
    say("note", f"20000 status and queue requests sent in {time.monotonic() - began:.1f} s")
    stage.plain_job("after a flood of status and queue requests")


def log_flood(stage, addresses=40, each=40):
    """Refused requests from many addresses: how much does the log grow?"""
    sources = stage.addresses(addresses)
    before = len(stage.log())
    for source in sources:
        for index in range(each):
            request(stage.address, f"LOCK|-1|x{index}.plt\n", b"", source)
    grown = len(stage.log()) - before
    say("note", f"{addresses * each} refused requests from {addresses} addresses grew the log "
                f"by {grown} bytes ({grown / (addresses * each):.0f} a request)")
    check(grown < addresses * 6 * 400, "the log is summarised per address")


# ---- the fairer bounds -----------------------------------------------------------------------


def slow_start(stage, source, job, name, stop, gap, taken):
    """A file of `job` whose bytes come one every `gap` seconds until `stop`, on a connection of
    its own, begun again (at most five times) when the station closes it."""
    for _ in range(5):
        try:
            sock = connect(stage.address, source=source, timeout=30)
            sock.sendall(f"START|{job}|{name}|999999|{stage.folder}\n".encode())
            if not reply_of(sock).startswith("OK "):
                sock.close()
                return
            taken.append(name)
            while not stop.is_set():
                sock.sendall(b"x")
                stop.wait(gap)
            sock.close()
            return
        except OSError:
            stop.wait(1)


def timed_job(stage, what, source=None, seconds=60):
    """A plain job that must print, and how long its LOCK and UNLOCK took to be answered."""
    source, began = source or stage.good, time.monotonic()
    reply = request(stage.address, f"LOCK|-1|floor_plan.plt|{SAMPLE.stat().st_size}|"
                    f"{stage.folder}\n", SAMPLE.read_bytes(), source)
    job, locked = job_of(reply), time.monotonic() - began
    if job:
        reply = request(stage.address, f"UNLOCK|{job}|order.INI|{len(TICKET)}|{stage.folder}\n",
                        TICKET, source)
    sent = time.monotonic() - began
    if not job or not reply.startswith("OK "):
        return check(False, f"a plain job {what}: refused after {sent:.1f} s: "
                            f"{reply.strip()[:160]!r}")
    outcome = lan_setup.outcome_of(stage.station, job, seconds)
    return check(outcome == "", f"a plain job {what} prints ({job}: {outcome!r}); its LOCK was "
                                f"answered and done in {locked:.2f} s, its UNLOCK by {sent:.2f} s, "
                                f"printed by {time.monotonic() - began:.0f} s")


def served_or_told(stage, what):
    """A plain job while others hold the room or the places that it needs, as first come, first
    served lets them: it prints, or its LOCK is refused in words, never cut or left unanswered."""
    reply = request(stage.address, f"LOCK|-1|floor_plan.plt|{SAMPLE.stat().st_size}|"
                    f"{stage.folder}\n", SAMPLE.read_bytes(), stage.good)
    if not job_of(reply):
        return check(reply.strip() and not reply.startswith("<"),
                     f"a plain job {what} is refused in words: {reply.strip()[:160]!r}")
    request(stage.address, f"DELETE|{job_of(reply)}|0|0|{stage.folder}\n", b"", stage.good)
    return timed_job(stage, what)


def keep_alive(stage, count=4, gap=5):
    """Every open job "alive": `count` addresses open 16 jobs each (all 64); half of each
    address's jobs get a file that trickles a byte every `gap` seconds (all 32 connections), the
    others a tiny file in turn every few seconds, and each address LOCKs again to hold 16. Then a
    newcomer from a new address: its connection, its job, and how long it waited."""
    sources = stage.addresses(count)
    jobs = {source: [job for job in (job_of(tiny_lock(stage, source)) for _ in range(16)) if job]
            for source in sources}
    say("note", f"{count} addresses opened {[len(held) for held in jobs.values()]} jobs")
    stop, taken, refreshed = threading.Event(), [], [0]
    slow = [(source, job) for source in sources for job in jobs[source][:8]]
    threads = in_threads(lambda index: slow_start(stage, *slow[index], f"alive{index}.plt", stop,
                                                  gap, taken), len(slow))

    def refresh():
        while not stop.is_set():
            for source in sources:
                for job in jobs[source][8:]:
                    request(stage.address, f"START|{job}|k{refreshed[0]}.plt|1|{stage.folder}\n",
                            b"k", source, timeout=10)
                    refreshed[0] += 1
                job_of(tiny_lock(stage, source))
            stop.wait(gap)

    refresher = threading.Thread(target=refresh, daemon=True)
    refresher.start()
    time.sleep(3 * gap)
    say("note", f"{len(taken)} trickling files were taken; {refreshed[0]} tiny files so far; "
                f"{len(lan_setup.job_folders(stage.queue))} job folders, {stage.free()} free")
    timed_job(stage, f"while {count} addresses keep 64 jobs and 32 connections alive")
    time.sleep(patience(stage))
    say("note", f"after {patience(stage):.0f} s more: {len(lan_setup.job_folders(stage.queue))} "
                f"job folders, {refreshed[0]} tiny files, {len(taken)} trickles begun")
    # Its trickling files are still on their way, and keep the room they announced: a plain job
    # may find none, and is then refused in words.
    line = f"LOCK|-1|floor_plan.plt|{SAMPLE.stat().st_size}|{stage.folder}\n"
    probe = job_of(request(stage.address, line, SAMPLE.read_bytes(), stage.good, timeout=10))
    if probe is None:
        stage.refused_job("while the stranger's trickles hold the room they announced")
    else:
        request(stage.address, f"DELETE|{probe}|0|0|{stage.folder}\n", b"", stage.good)
        timed_job(stage, "once the stranger's jobs have outlived their patience")
    stop.set()
    for thread in threads + [refresher]:
        thread.join(2 * gap + 10)
    lines = [line[24:220] for line in stage.log().splitlines() if "gives way" in line or
             "room" in line or re.search(re.escape(stage.good) + r"\b", line)]
    say("note", f"log lines of room or the newcomer: {lines[-5:]}")


def churn(stage, count=66, rate=0.02, seconds=40):
    """`count` addresses, one job each, LOCK in turn for ever: an address whose job gave way
    opens the next, which takes the idlest of another. A newcomer sends a job of three files,
    the first at 8 KB/s, with a second's pause between files: does its job outlive the churn?"""
    sources = stage.addresses(count)
    stop, opened = threading.Event(), [0]

    def spin():
        end = time.monotonic() + seconds
        while not stop.is_set() and time.monotonic() < end:
            for source in sources:
                if job_of(tiny_lock(stage, source)):
                    opened[0] += 1
                time.sleep(rate)

    spinner = threading.Thread(target=spin, daemon=True)
    spinner.start()
    time.sleep(5)
    say("note", f"{count} addresses opened {opened[0]} jobs in 5 s; "
                f"{len(lan_setup.job_folders(stage.queue))} job folders")
    source, data = stage.good, SAMPLE.read_bytes()
    began, replies, job = time.monotonic(), [], None
    for position, name in enumerate(["a.plt", "b.plt", "order.INI"]):
        command = ("LOCK", "START", "UNLOCK")[position]
        body = TICKET if name == "order.INI" else data
        sock = connect(stage.address, source=source, timeout=30)
        sock.sendall(f"{command}|{job or -1}|{name}|{len(body)}|{stage.folder}\n".encode())
        reply = reply_of(sock)
        replies.append(reply.strip()[:120])
        if not reply.startswith("OK "):
            sock.close()
            break
        job = job or job_of(reply)
        step = 1024 if position == 0 else len(body)
        for at in range(0, len(body), step):
            sock.sendall(body[at:at + step])
            if position == 0:
                time.sleep(step / 8192)
        sock.shutdown(socket.SHUT_WR)
        while sock.recv(4096):
            pass
        sock.close()
        time.sleep(1)
    outcome = lan_setup.outcome_of(stage.station, job, 40) if job else "never opened"
    check(len(replies) == 3 and all(r.startswith("OK ") for r in replies) and outcome == "",
          f"a newcomer's slow job of three files amid the churn: {replies}, ends {outcome!r} "
          f"after {time.monotonic() - began:.0f} s")
    stop.set()
    spinner.join(seconds)
    lines = [line[24:220] for line in stage.log().splitlines() if job and job in line]
    say("note", f"{opened[0]} jobs opened by the churn; the log of the newcomer's job: {lines[-4:]}")
    served_or_told(stage, "as the churn ends")
    time.sleep(patience(stage))
    timed_job(stage, "once the churn's jobs have outlived their patience")


def newcomer_fits(stage, source):
    """Whether a newcomer's LOCK of a plain drawing is taken now (its job is dropped again)."""
    job = job_of(request(stage.address, f"LOCK|-1|probe.plt|{SAMPLE.stat().st_size}|"
                         f"{stage.folder}\n", SAMPLE.read_bytes(), source))
    if job:
        request(stage.address, f"DELETE|{job}|0|0|{stage.folder}\n", b"", source)
    return bool(job)


def disk_crowd(stage, count=12, gap=5):
    """Addresses one after another fill the disk with open jobs (true sizes, halving down to
    4 KB), and keep them alive with tiny files. First come, first served: a newcomer is refused
    in words once the disk is down to its reserve, and none of the crowd's jobs is taken from it
    while it sends."""
    sources, held, shares, shut = stage.addresses(count + 1)[1:], {}, [], None
    check(newcomer_fits(stage, stage.good), "a newcomer's LOCK is taken before the crowd")
    for source in sources:
        job, size, share = job_of(tiny_lock(stage, source)), 8 << 20, 0
        held[source] = job
        for number in range(200):  # each file a name of its own, as one would not replace another
            if size < 4 << 10:
                break
            reply = request(stage.address, f"START|{job}|big{number}_{len(held)}.plt|{size}|"
                            f"{stage.folder}\n", b"\0" * size, source)
            if reply.startswith("OK "):
                share += size
            else:
                size //= 2
        shares.append(round(share / 2**20, 1))
        if shut is None and not newcomer_fits(stage, stage.good):
            shut = len(held)
    mb, entries = stage.free()
    say("note", f"{count} addresses hold {shares} MB; {mb} MB ({mb - RESERVE_MB} above the "
                f"reserve) and {entries} entries free; a newcomer's 46 KB LOCK was refused from "
                f"the {shut}th address on")
    say("note", "a crowd of addresses that keeps sending may take the disk down to the reserve; "
                "a newcomer is then refused in words")
    stop, index = threading.Event(), [0]

    def refresh():
        while not stop.is_set():
            for source, job in held.items():
                request(stage.address, f"START|{job}|r{index[0]}.plt|1|{stage.folder}\n", b"r",
                        source, timeout=10)
                index[0] += 1
            stop.wait(gap)

    refresher = threading.Thread(target=refresh, daemon=True)
    refresher.start()
    served_or_told(stage, f"while {count} addresses hold the disk and keep their jobs alive")
    stop.set()
    refresher.join(30)
    kept = [job for job in held.values() if job and (stage.queue / job).is_dir()]
    check(len(kept) == sum(bool(job) for job in held.values()),
          f"no job of a sender that still sends was taken ({len(kept)} of {len(held)} kept)")
    lines = [line[24:220] for line in stage.log().splitlines() if "gives way" in line or
             "reserve" in line or re.search(re.escape(stage.good) + r"\b", line)]
    say("note", f"log lines of room or the newcomer: {lines[-5:]}")
    for source, job in held.items():
        request(stage.address, f"DELETE|{job}|0|0|{stage.folder}\n", b"", source)
    timed_job(stage, f"once the {count} addresses have dropped their jobs")


def break_first(stage, source, reset, sent=1000, size=50000):
    """A LOCK whose file breaks off after `sent` bytes: ended (FIN) or reset (RST)."""
    sock = connect(stage.address, source=source)
    sock.sendall(f"LOCK|-1|broken.plt|{size}|{stage.folder}\n".encode())
    job = job_of(reply_of(sock))
    if job:
        sock.sendall(b"b" * sent)
        if reset:
            sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
    sock.close()
    return job


def broken_sends(stage, many=64):
    """First files that break off, from one address and then from `many`: can their giving way
    be turned against another sender, or hold room?"""
    one = stage.addresses(1)[0]
    jobs = [break_first(stage, one, index % 2) for index in range(40)]
    time.sleep(1)
    say("note", f"one address broke off 40 first files: {sum(map(bool, jobs))} numbered, "
                f"{len(lan_setup.job_folders(stage.queue))} job folders left")
    timed_job(stage, "from the address of the 40 broken sends", source=one)
    sources = stage.addresses(many)
    jobs = [break_first(stage, source, index % 2) for index, source in enumerate(sources)]
    time.sleep(1)
    say("note", f"{many} addresses broke off one first file each: {sum(map(bool, jobs))} "
                f"numbered, {len(lan_setup.job_folders(stage.queue))} job folders")
    timed_job(stage, f"while {many} addresses hold a broken job each")
    # Broken jobs of the plain sender itself: the stranger's LOCKs against them.
    own = [break_first(stage, stage.good, 1) for _ in range(3)]
    taken = [job_of(tiny_lock(stage, source)) for source in sources[:8]]
    left = [job for job in own if job and (stage.queue / job).exists()]
    say("note", f"the plain sender's 3 broken jobs, after 8 LOCKs of the crowd: {len(left)} left "
                f"({sum(map(bool, taken))} LOCKs taken)")
    timed_job(stage, "from the plain sender after its own broken sends")


class LogGrowth:
    """The bytes written to the station's log while it lasts, across its rotations."""

    def __init__(self, stage):
        self.path, self.grown, self.stop = stage.station.home / "log/shopfloor.log", 0, False
        self.watcher = threading.Thread(target=self.watch, daemon=True)
        self.watcher.start()

    def size(self):
        return self.path.stat().st_size if self.path.exists() else 0

    def watch(self):
        last = self.size()
        while not self.stop:
            time.sleep(0.05)
            now = self.size()
            self.grown += now - last if now >= last else now + max(0, self.rotated() - last)
            last = now

    def rotated(self):
        old = self.path.with_name(self.path.name + ".old")
        return old.stat().st_size if old.exists() else 0

    def end(self):
        self.stop = True
        self.watcher.join()
        return self.grown


def log_churn(stage, seconds=60, count=16):
    """Jobs opened and dropped as fast as one address, then `count`, can: the log's growth, and
    whether the lines of a plain job closed whole before are still in the log (and its one older
    copy) afterwards. (A job that its sender drops is one of those that a stranger can repeat at
    will, whose lines are counted once a sender has had a few in ten minutes.)"""
    reply = request(stage.address, f"LOCK|-1|floor_plan.plt|{SAMPLE.stat().st_size}|"
                    f"{stage.folder}\n", SAMPLE.read_bytes(), stage.good)
    witness = job_of(reply)
    request(stage.address, f"UNLOCK|{witness}|order.INI|{len(TICKET)}|{stage.folder}\n", TICKET,
            stage.good)
    for sources in (stage.addresses(1), stage.addresses(count)):
        growth, jobs, end = LogGrowth(stage), [0], time.monotonic() + seconds

        def spin(index):
            source = sources[index]
            while time.monotonic() < end:
                job = job_of(tiny_lock(stage, source))
                if job:
                    request(stage.address, f"DELETE|{job}|0|0|{stage.folder}\n", b"", source)
                    jobs[0] += 1

        for thread in in_threads(spin, len(sources)):
            thread.join(seconds + 30)
        time.sleep(1)
        grown = growth.end()
        say("note", f"{len(sources)} address(es) opened and dropped {jobs[0]} jobs in {seconds} s: "
                    f"the log grew {grown} bytes, {grown * 60 / seconds / 2**20:.1f} MB a minute "
                    f"({grown / max(1, jobs[0]):.0f} bytes a job)")
    kept = stage.log() + (stage.station.home / "log/shopfloor.log.old").read_text(
        errors="replace") if (stage.station.home / "log/shopfloor.log.old").exists() else stage.log()
    check(f"/{witness} was opened for a job from {stage.good}" in kept,
          f"the plain sender's job {witness} is still in the log after the churn "
          f"({len(kept) >> 10} KB of log kept)")
    timed_job(stage, "after the log churn")


def burst_crowd(stage, count=31, burst=128 << 10, fresh=10, rate=2048):
    """Connections that look fast: `count` addresses each send `burst` bytes at once into a new
    job's file, then a byte every ten seconds. A fair sender's file at `rate` bytes a second;
    meanwhile `fresh` new addresses each connect and burst the same. Is the fair file cut?"""
    sources = stage.addresses(count + fresh + 1)[1:]
    stop, taken = threading.Event(), []

    def hold(index):
        try:
            sock = connect(stage.address, source=sources[index], timeout=30)
            sock.sendall(f"LOCK|-1|burst{index}.plt|{2 * burst}|{stage.folder}\n".encode())
            if reply_of(sock).startswith("OK "):
                taken.append(index)
                sock.sendall(b"\0" * burst)
                while not stop.is_set():
                    stop.wait(10)
                    sock.sendall(b"x")
            sock.close()
        except OSError:
            pass

    threads = in_threads(hold, count)
    time.sleep(5)
    body, result = SAMPLE.read_bytes() * 2, {}  # a drawing that prints, of about 90 KB
    size = len(body)

    def fair():
        began = time.monotonic()
        try:
            sock = connect(stage.address, source=stage.good, timeout=30)
            sock.sendall(f"LOCK|-1|slow.plt|{size}|{stage.folder}\n".encode())
            reply = reply_of(sock)
            result["job"] = job_of(reply)
            sent = 0
            while result["job"] and sent < size:
                sock.sendall(body[sent:sent + rate // 4])
                sent += rate // 4
                time.sleep(0.25)
            sock.shutdown(socket.SHUT_WR)
            while sock.recv(4096):
                pass
            sock.close()
        except OSError as error:
            result["error"] = f"{error!r} after {sent} bytes, {time.monotonic() - began:.0f} s"

    sender = threading.Thread(target=fair, daemon=True)
    sender.start()
    for index in range(count, count + fresh):
        time.sleep(3)
        threads += in_threads(lambda _, index=index: hold(index), 1)
    sender.join(size / rate + 30)
    job = result.get("job")
    ended = "refused" if not job else ("" if not (stage.queue / job).exists() else
                                       request(stage.address, f"UNLOCK|{job}|order.INI|"
                                               f"{len(TICKET)}|{stage.folder}\n", TICKET,
                                               stage.good).strip()[:120])
    outcome = lan_setup.outcome_of(stage.station, job, 40) if job else None
    check(outcome == "", f"a fair file of {size >> 10} KB at {rate} B/s amid {count} + {fresh} "
                         f"bursting connections ({len(taken)} taken): {result.get('error')}, "
                         f"UNLOCK {ended!r}, ends {outcome!r}")
    lines = [line[24:260] for line in stage.log().splitlines() if job and job in line
             or re.search(re.escape(stage.good) + r"\b", line)]
    say("note", f"the log of the fair sender: {lines[-8:]}")
    stop.set()
    for thread in threads:
        thread.join(20)
    timed_job(stage, "after the bursting crowd")


def counter_top(stage, rate_per_minute=14000):
    """Job numbers are eight digits, and open-and-drop advances the counter by one a job (some
    14000 a minute from one address): a week or so of churn brings it to its top. Set there, as
    such a churn would leave it, does the queue still take and print jobs?"""
    latest = stage.queue / "LATEST.NUM"
    latest.write_bytes(b"99999995\r\n")
    say("note", f"the counter set to 99999995, as {1e8 / rate_per_minute / 1440:.1f} days of "
                f"churn from one address would leave it")
    source = stage.addresses(1)[0]
    replies = []
    for _ in range(8):
        reply = tiny_lock(stage, source)
        replies.append(job_of(reply) or reply.strip()[-60:])
        if job_of(reply):
            request(stage.address, f"DELETE|{job_of(reply)}|0|0|{stage.folder}\n", b"", source)
    say("note", f"LOCKs at the top of the counter: {replies}; LATEST.NUM {latest.read_bytes()!r}")
    timed_job(stage, "once the counter has reached its top")


def inode_crowd(stage, count=14):
    """Addresses one after another fill the file entries with tiny files of an open job each.
    First come, first served: a newcomer is refused in words once they are down to the
    reserve."""
    sources, shares, shut, held = stage.addresses(count + 1)[1:], [], None, {}
    check(newcomer_fits(stage, stage.good), "a newcomer's LOCK is taken before the crowd")
    for number, source in enumerate(sources):
        job, stored = job_of(tiny_lock(stage, source)), 0
        held[source] = job
        while job and stored < INODES:
            reply = request(stage.address, f"START|{job}|e{number}_{stored}.plt|1|"
                            f"{stage.folder}\n", b"e", source)
            if not reply.startswith("OK "):
                break
            stored += 1
        shares.append(stored)
        if shut is None and not newcomer_fits(stage, stage.good):
            shut = number + 1
    say("note", f"{count} addresses stored {shares} files; {stage.free()[1]} entries free; a "
                f"newcomer's LOCK was refused from the {shut}th address on")
    served_or_told(stage, f"while {count} addresses hold the file entries")
    for source, job in held.items():
        request(stage.address, f"DELETE|{job}|0|0|{stage.folder}\n", b"", source)
    timed_job(stage, f"once the {count} addresses have dropped their jobs")


# ---- first come, first served ----------------------------------------------------------------


def paced(stage, source, line, body=b"", rate=0, cut=None, reset=False, timeout=60):
    """One file on a connection of its own, at `rate` bytes a second (0: at once); with `cut`,
    only so many bytes, after which the sender ends the connection (resets it with `reset`).
    Gives the reply and how the station ended: "closed" in order after it had every byte,
    "reset", or what broke."""
    try:
        sock = connect(stage.address, source=source, timeout=timeout)
    except OSError as error:
        return f"<connect: {error}>", "no connection"
    try:
        sock.sendall(line.encode("latin-1"))
        reply = reply_of(sock)
        if not reply.startswith("OK "):
            return reply, "refused"
        data = body[:cut] if cut is not None else body
        step = max(1, rate // 10) if rate else 1 << 20
        for at in range(0, len(data), step):
            sock.sendall(data[at:at + step])
            if rate:
                time.sleep(0.1)
        if cut is not None:
            if reset:
                sock.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            return reply, "cut by the sender"
        sock.shutdown(socket.SHUT_WR)
        while sock.recv(65536):
            pass
        return reply, "closed"
    except ConnectionResetError:
        return reply, "reset"
    except OSError as error:
        return reply, f"<{error.__class__.__name__}: {error}>"
    finally:
        sock.close()


def fair_job(stage, source, files, rate=0, pauses=(), closes=True, done=None):
    """A job sent as a fair sender sends it: each file whole, at `rate`, with `pauses[i]` seconds
    after file i, the last an UNLOCK when it `closes`. Gives its number and, for each file, how
    it ended; it stops at the first file that is not taken whole. Each file's end is appended
    to `done`, in monotonic seconds."""
    job, ends = None, []
    for position, (name, body) in enumerate(files):
        last = closes and position == len(files) - 1
        command = "LOCK" if position == 0 else "UNLOCK" if last else "START"
        reply, end = paced(stage, source, f"{command}|{job or -1}|{name}|{len(body)}|"
                           f"{stage.folder}\n", body, rate)
        job = job or job_of(reply)
        ends.append(end if end != "refused" else f"refused: {reply.strip()[:160]!r}")
        if done is not None:
            done.append(time.monotonic())
        if end != "closed" or not job:
            break
        if position < len(pauses):
            time.sleep(pauses[position])
    return job, ends


def whole(stage, job, source):
    return f"/{job} from {source} is whole" in stage.log()


def given_up(stage, mark):
    """The lines logged since `mark` that say a job was given up, and those of them that name
    fewer than two addresses (its own sender and the one it gave way to)."""
    lines = [line[24:] for line in stage.log()[mark:].splitlines()
             if "The job folder " in line and re.search(r"gives? way|gave way|given up|removed",
                                                        line)
             and not re.search(r"as its sender \S+ asked|its sender sent nothing more", line)]
    unnamed = [line for line in lines if re.search(r"gives? way|gave way|given up", line)
               and len(set(re.findall(r"\d+\.\d+\.\d+\.\d+", line))) < 2
               and "its sender's next job" not in line]
    return lines, unnamed


def room_by_wire(stage, source, top=DISK_MB << 20):
    """The largest file that a LOCK may announce now, as a stranger finds it: halving between
    what is taken and what is refused, each job taken dropped at once. Gives it and the LOCKs."""
    low, high, asked = 0, top, 0
    while high - low > 16 << 10:
        size, asked = (low + high) // 2, asked + 1
        reply = request(stage.address, f"LOCK|-1|probe.plt|{size}|{stage.folder}\n", b"", source,
                        linger=False)
        if job_of(reply):
            request(stage.address, f"DELETE|{job_of(reply)}|0|0|{stage.folder}\n", b"", source)
            low = size
        else:
            high = size
    return low, asked


def resize(stage, mb, entries):
    """The station's disk, made larger or smaller beneath it."""
    return subprocess.run(["mount", "-o", f"remount,size={mb}m,nr_inodes={entries}",
                           str(stage.home)], capture_output=True, text=True).returncode == 0


def drop_held(stage, held):
    """Every job of `held` (an address and its jobs) dropped by its sender, and the disk set
    back as it was."""
    for source, jobs in held.items():
        for job in jobs:
            request(stage.address, f"DELETE|{job}|0|0|{stage.folder}\n", b"", source)
    time.sleep(2)
    resize(stage, DISK_MB, INODES)


def clear_archive(stage, job):
    """The copy that the queue kept of a big job, printed or not, so that its room is free again
    for the next attack."""
    kept = re.findall(re.escape(str(stage.queue / job)) + r" is kept in (.+?)\.?$", stage.log(),
                      re.M)
    for copy in kept:
        shutil.rmtree(copy, ignore_errors=True)
    return kept


def sheets(count):
    return [(f"sheet{index}.plt", SAMPLE.read_bytes()) for index in range(count)]


def sniped(stage, rate=20 << 10, pauses=(0.1, 3, 0.5, 2, 0.1, 1.5), every=0.5, rounds=1,
           period=None):
    """A live job sniped between two files: a fair sender sends `rounds` jobs of a file more
    than `pauses`, one after another, at `rate`, pausing `pauses` between files, while an address
    that holds nothing asks, every `every` seconds, for a file as big as the room that it found by
    LOCKs before the jobs began, and sends nothing. Every fair job must arrive whole and print;
    the stranger is refused in words, and a job that is lost anyway is logged with both. With
    `period`, the station announces at that period meanwhile, so that a job outlives long pauses."""
    if period:
        restart_station(stage, sleep=period)
    mark, sniper = len(stage.log()), stage.addresses(1)[0]
    room, asked = room_by_wire(stage, sniper)
    say("note", f"the stranger found {room >> 10} KB of room with {asked} LOCKs "
                f"({stage.free()[0] - RESERVE_MB} MB free above the reserve)")
    stop, replies, done = threading.Event(), [], []

    def snipe():
        while not stop.wait(every):
            sent = time.monotonic()
            reply = request(stage.address, f"LOCK|-1|snipe.plt|{room}|{stage.folder}\n", b"",
                            sniper, linger=False)
            # Taken while the fair job held nothing yet is first come, first served.
            if not job_of(reply) or any(at < sent for at in done):
                replies.append(reply)
            if job_of(reply):
                request(stage.address, f"DELETE|{job_of(reply)}|0|0|{stage.folder}\n", b"", sniper)

    thread = threading.Thread(target=snipe, daemon=True)
    thread.start()
    lost = []
    for _ in range(rounds):
        began = time.monotonic()
        done.clear()
        job, ends = fair_job(stage, stage.good, sheets(len(pauses)) + [("order.INI", TICKET)],
                             rate, pauses, done=done)
        outcome = lan_setup.outcome_of(stage.station, job, 60) if job else "never opened"
        check(outcome == "" and ends == ["closed"] * (len(pauses) + 1),
              f"a fair job of {len(pauses) + 1} files at {rate >> 10} KB/s with pauses {pauses} "
              f"amid the snipes: {ends}, ends {outcome!r} after {time.monotonic() - began:.0f} s")
        if job and outcome != "":
            lost.append(job)
    stop.set()
    thread.join(30)
    taken = [reply for reply in replies if reply.startswith("OK ")]
    silent = [reply for reply in replies if not reply.strip() or reply.startswith("<")]
    check(not taken and not silent, f"{len(replies)} snipes of {room >> 10} KB: {len(taken)} "
                                    f"taken, {len(silent)} ended without a word "
                                    f"({(replies or [''])[-1].strip()[:100]!r})")
    lines, unnamed = given_up(stage, mark)
    say("note", f"the log gave up {len(lines)} jobs meanwhile: {lines[:3]}")
    check(not unnamed, f"each job given up names its sender and whom it gave way to: {unnamed[:2]}")
    told = [job for job in lost if re.search(re.escape(f"/{job} from {stage.good} ") + ".*" +
                                             re.escape(sniper), stage.log())]
    check(told == lost, f"each lost fair job is logged with its sender and the stranger: "
                        f"{len(told)} of {len(lost)} ({lost})")
    if period:
        restart_station(stage)
    timed_job(stage, "after the snipes")


def sniped_places(stage, rate=20 << 10, pauses=(0.1, 3, 0.5, 2, 0.1, 1.5), crowd=63, gap=5):
    """A live job sniped for its open-job place: a fair sender opens a job of seven files at
    `rate`; then `crowd` addresses take one open job each and more, as many as the station will
    open, and keep them alive with a tiny file every `gap` seconds (0: as fast as they can, so
    that they are fresher than the fair job in its pauses), while a newcomer LOCKs again and
    again. The fair job must arrive whole and print; the newcomer is refused in words."""
    mark, sources = len(stage.log()), stage.addresses(crowd + 1)
    newcomer, sources = sources[0], sources[1:]
    # Room for the crowd's tiny files, a page each, so that only the places run short.
    resize(stage, DISK_MB + 48, 40000)
    files = sheets(len(pauses)) + [("order.INI", TICKET)]
    began, result = time.monotonic(), {}
    fair = threading.Thread(target=lambda: result.update(zip(("job", "ends"), fair_job(
        stage, stage.good, files, rate, pauses))), daemon=True)
    fair.start()
    time.sleep(1)
    held = {source: [] for source in sources}
    for turn in range(16):
        for source in sources:
            job = job_of(tiny_lock(stage, source))
            if job:
                held[source].append(job)
        if not all(len(jobs) > turn for jobs in held.values()):
            break
    say("note", f"{crowd} addresses opened {sum(map(len, held.values()))} jobs")
    stop, replies, fresh = threading.Event(), [], [0]

    def refresh(part):
        while not stop.is_set():
            for source in sources[part::8]:
                for job in held[source]:
                    request(stage.address, f"START|{job}|f{fresh[0]}.plt|1|{stage.folder}\n",
                            b"f", source, timeout=10)
                    fresh[0] += 1
            stop.wait(gap)

    workers = in_threads(refresh, 8)
    while fair.is_alive() and time.monotonic() - began < 120:
        reply = tiny_lock(stage, newcomer)
        replies.append(reply)
        if job_of(reply):
            request(stage.address, f"DELETE|{job_of(reply)}|0|0|{stage.folder}\n", b"", newcomer)
        time.sleep(0.2)
    fair.join(60)
    stop.set()
    for worker in workers:
        worker.join(30)
    job, ends = result.get("job"), result.get("ends")
    outcome = lan_setup.outcome_of(stage.station, job, 60) if job else "never opened"
    check(outcome == "" and ends == ["closed"] * len(files),
          f"a fair job of {len(files)} files at {rate >> 10} KB/s with pauses amid {crowd} "
          f"addresses that hold all the places fresh ({fresh[0]} tiny files): {ends}, ends "
          f"{outcome!r} after {time.monotonic() - began:.0f} s")
    taken = [reply for reply in replies if reply.startswith("OK ")]
    silent = [reply for reply in replies if not reply.strip() or reply.startswith("<")]
    say("note", f"the newcomer's {len(replies)} LOCKs: {len(taken)} taken, {len(silent)} ended "
                f"without a word ({(replies or [''])[-1].strip()[:100]!r})")
    lines, unnamed = given_up(stage, mark)
    say("note", f"the log gave up {len(lines)} jobs meanwhile: {lines[:3]}")
    check(not unnamed, f"each job given up names its sender and whom it gave way to: {unnamed[:2]}")
    drop_held(stage, held)
    timed_job(stage, "after the crowd of places")


def lone_big(stage, above=58, size=12 << 20, count=3):
    """A lone fair sender's job of `count` files of `size` bytes (and a drawing and a ticket), on
    a disk with `above` MB free above the reserve, nobody else sending: it must arrive whole."""
    used = DISK_MB - stage.free()[0]
    resize(stage, used + RESERVE_MB + above, INODES)
    mb = stage.free()[0]
    files = [("plan.plt", SAMPLE.read_bytes())] + [(f"scan{index}.dat", b"\0" * size)
                                                  for index in range(count)] + [("order.INI",
                                                                                 TICKET)]
    job, ends = fair_job(stage, stage.good, files)
    check(ends == ["closed"] * len(files) and whole(stage, job, stage.good),
          f"a lone job of {count} files of {size >> 20} MB with {mb - RESERVE_MB} MB free above "
          f"the reserve: {ends}")
    if job:
        resize(stage, DISK_MB + 128, INODES)  # so that the queue finds room for its copy
        say("note", f"it ends {lan_setup.outcome_of(stage.station, job, 60)!r}, kept in "
                    f"{clear_archive(stage, job)}")
    say("note", f"the disk set back: {resize(stage, DISK_MB, INODES)}")
    timed_job(stage, "after the lone big job")


def restarted(stage, shares=(6, 4), tries=1):
    """A fair sender restarted mid-job, `tries` times: its third file breaks off (the link
    reset), and it sends the job anew at once, each file a `share`th of the room above the
    reserve. It must get through at once; its broken jobs are never printed."""
    for share in shares:
        mark = len(stage.log())
        size = (stage.free()[0] - RESERVE_MB << 20) // share
        body = b"\0" * size
        files = [("plan.plt", SAMPLE.read_bytes()), ("scan0.dat", body), ("scan1.dat", body),
                 ("scan2.dat", body), ("order.INI", TICKET)]
        broken = []
        for _ in range(tries):
            first, ends = fair_job(stage, stage.good, files[:3], closes=False)
            reply, end = paced(stage, stage.good, f"START|{first}|scan2.dat|{size}|"
                               f"{stage.folder}\n", body, cut=size // 2, reset=True)
            broken.append(first)
        began = time.monotonic()
        job, again = fair_job(stage, stage.good, files)
        took = time.monotonic() - began
        check(again == ["closed"] * len(files) and whole(stage, job, stage.good),
              f"files of 1/{share} of the room: the broken try {ends + [end]} (job {first}), the "
              f"resend at once {again} (job {job}, {took:.1f} s)")
        outcome = lan_setup.outcome_of(stage.station, job, 60) if job else None
        left = [first for first in broken if first and (stage.queue / first).exists()]
        printed = [first for first in broken if first and re.search(
            re.escape(f"/{first} ") + r"was printed", stage.log())]
        check(not printed, f"the broken jobs {broken} are never printed ({len(left)} still "
                           f"locked); the resend ends {outcome!r}")
        lines, unnamed = given_up(stage, mark)
        say("note", f"the log: {lines[:3]}")
        if job:
            clear_archive(stage, job)
        for first in broken:
            request(stage.address, f"DELETE|{first}|0|0|{stage.folder}\n", b"", stage.good)
        time.sleep(1)
    timed_job(stage, "after the restarted sender")


def crowd_of_sixteen(stage, count=16, gap=30, seconds=75):
    """`count` addresses each open as many jobs as the station gives them, and keep each alive
    with a 3-byte file every `gap` seconds; a fresh address must still get an open job, and no
    job that its sender keeps alive is taken for it."""
    sources = stage.addresses(count + 1)
    fresh, sources = sources[0], sources[1:]
    resize(stage, DISK_MB, 20000)
    held = {source: [job for job in (job_of(tiny_lock(stage, source)) for _ in range(16)) if job]
            for source in sources}
    open_now = sum((stage.queue / job).exists() for jobs in held.values() for job in jobs)
    say("note", f"{count} addresses were given {[len(jobs) for jobs in held.values()]} jobs, and "
                f"hold {open_now}")
    held = {source: [job for job in jobs if (stage.queue / job).exists()]
            for source, jobs in held.items()}
    mark = len(stage.log())
    stop, kept = threading.Event(), [0]

    def keep(index):
        source, rounds = sources[index], 0
        while not stop.is_set():
            for job in held[source]:
                if (stage.queue / job).exists():
                    kept[0] += request(stage.address, f"START|{job}|k{rounds}.plt|3|"
                                       f"{stage.folder}\n", b"kkk", source,
                                       timeout=10).startswith("OK ")
            rounds += 1
            stop.wait(gap)

    workers = in_threads(keep, len(sources))
    replies, end = [], time.monotonic() + seconds
    while time.monotonic() < end:
        reply = tiny_lock(stage, fresh)
        replies.append(reply)
        if job_of(reply):
            request(stage.address, f"DELETE|{job_of(reply)}|0|0|{stage.folder}\n", b"", fresh)
        time.sleep(5)
    stop.set()
    for worker in workers:
        worker.join(30)
    alive = {source: sum((stage.queue / job).exists() for job in jobs)
             for source, jobs in held.items()}
    taken = [reply for reply in replies if reply.startswith("OK ")]
    check(len(taken) == len(replies), f"a fresh address amid {sum(alive.values())} jobs kept "
                                      f"alive ({kept[0]} tiny files): {len(taken)} of "
                                      f"{len(replies)} LOCKs taken "
                                      f"({(replies or [''])[-1].strip()[:100]!r})")
    lines, unnamed = given_up(stage, mark)
    check(sum(alive.values()) == sum(map(len, held.values())),
          f"no job kept alive was taken: {sum(alive.values())} of "
          f"{sum(map(len, held.values()))} left, {len(lines)} given up ({lines[:2]})")
    drop_held(stage, held)
    timed_job(stage, "after the crowd of sixteen")


def threads_of(stage):
    status = Path(f"/proc/{stage.process.pid}/status").read_text()
    return int(re.search(r"Threads:\s+(\d+)", status)[1])


def unlock_left(stage, count=4, each=2, gap=100, wait=8):
    """UNLOCKs whose connection the stranger closes while another file of the same job trickles
    a byte every `gap` seconds: `count` addresses, `each` jobs. Each UNLOCK's wait must end with
    its connection and free its thread; the jobs stay locked, never printed in part, and one
    whose file is then ended is closed by its UNLOCK sent anew."""
    sources = stage.addresses(count)
    before = threads_of(stage)
    stop, jobs, socks = threading.Event(), [], []
    for source in sources:
        for _ in range(each):
            job = job_of(tiny_lock(stage, source, "first.plt", SAMPLE.read_bytes()))
            sock = connect(stage.address, source=source)
            sock.sendall(f"START|{job}|slow.plt|1000|{stage.folder}\n".encode())
            if reply_of(sock).startswith("OK "):
                sock.sendall(b"s")
                jobs.append((source, job))
                socks.append(sock)

    def drip(sock):
        while not stop.wait(gap):
            try:
                sock.sendall(b"s")
            except OSError:
                return

    drips = [threading.Thread(target=drip, args=(sock,), daemon=True) for sock in socks]
    for thread in drips:
        thread.start()
    trickling = threads_of(stage)
    unlocks = []
    for source, job in jobs:
        sock = connect(stage.address, source=source, timeout=wait)
        sock.sendall(f"UNLOCK|{job}|order.INI|{len(TICKET)}|{stage.folder}\n".encode())
        unlocks.append(sock)
    time.sleep(wait)
    answers = []
    for sock in unlocks:
        sock.setblocking(False)
        try:
            answers.append(sock.recv(200).decode("latin-1").strip()[:60] or "closed")
        except BlockingIOError:
            answers.append("no answer")
        except OSError as error:
            answers.append(f"<{error.__class__.__name__}>")
    waiting = threads_of(stage)
    for sock in unlocks:
        sock.close()
    time.sleep(5)
    after = threads_of(stage)
    say("note", f"{len(jobs)} jobs with a file trickling a byte every {gap} s; their UNLOCKs after "
                f"{wait} s: {sorted(set(answers))}")
    check(after <= trickling + 2, f"the UNLOCKs' threads end with their connections: the station "
                                  f"had {before} threads, {trickling} with the trickles, {waiting} "
                                  f"with the UNLOCKs, {after} once the stranger closed them")
    locked = sum((stage.queue / job / "lock.lck").exists() for _, job in jobs)
    check(locked == len(jobs), f"the jobs stay locked: {locked} of {len(jobs)}")
    # A fair sender whose UNLOCK's connection dropped: it ends its file, and sends the UNLOCK anew.
    (source, job), sock = jobs[0], socks[0]
    sock.sendall(b"s" * 999)
    sock.shutdown(socket.SHUT_WR)
    end = watch_end(sock, 20)
    reply = request(stage.address, f"UNLOCK|{job}|order.INI|{len(TICKET)}|{stage.folder}\n",
                    TICKET, source)
    check(end == "closed" and reply.startswith("OK ") and whole(stage, job, source),
          f"a sender whose UNLOCK's connection dropped ends its file ({end}) and sends the UNLOCK "
          f"anew: {reply.strip()[:100]!r}, whole: {whole(stage, job, source)}")
    jobs = jobs[1:]
    stop.set()
    for sock in socks:
        sock.close()
    timed_job(stage, "while the jobs of the left UNLOCKs are open")
    time.sleep(patience(stage))
    printed = [job for _, job in jobs if re.search(re.escape(f"/{job} ") + r"was printed",
                                                   stage.log())]
    left = [job for _, job in jobs if (stage.queue / job).exists()]
    check(not printed, f"none of them printed in part ({printed}); after the patience "
                       f"{len(left)} are left; the station has {threads_of(stage)} threads")


def many_files(stage, count=6000):
    """A job of a drawing and `count` small files from one sender: it must arrive whole."""
    resize(stage, DISK_MB, INODES + 2 * count)
    began = time.monotonic()
    job = job_of(request(stage.address, f"LOCK|-1|plan.plt|{SAMPLE.stat().st_size}|"
                         f"{stage.folder}\n", SAMPLE.read_bytes(), stage.good))
    refused = None
    for index in range(count if job else 0):
        reply = request(stage.address, f"START|{job}|s{index:05d}.dat|64|{stage.folder}\n",
                        b"s" * 64, stage.good)
        if not reply.startswith("OK "):
            refused = f"file {index} refused: {reply.strip()[:160]!r}"
            break
    reply = request(stage.address, f"UNLOCK|{job}|order.INI|{len(TICKET)}|{stage.folder}\n",
                    TICKET, stage.good) if job and not refused else ""
    check(reply.startswith("OK ") and whole(stage, job, stage.good),
          f"a job of {count} small files from one sender: {refused or reply.strip()[:100]!r} "
          f"in {time.monotonic() - began:.0f} s")
    if job:
        resize(stage, DISK_MB + 64, INODES + 4 * count)  # so that the queue finds room for its copy
        outcome = lan_setup.outcome_of(stage.station, job, 120) or ""
        say("note", f"it ends {outcome[:120]!r}, kept in {clear_archive(stage, job)}")
        request(stage.address, f"DELETE|{job}|0|0|{stage.folder}\n", b"", stage.good)
    time.sleep(2)
    say("note", f"the disk set back: {resize(stage, DISK_MB, INODES)}")
    timed_job(stage, "after the job of many files")

def booked(stage, gap=100, hold=130):
    """One connection announces a file as big as the room it finds, sends a byte, and then one
    every `gap` seconds, for `hold` seconds: a file on its way that is never dead. Does a plain
    job still find room, then and past the data patience, and how much room is left to others?"""
    holder, other = stage.addresses(2)
    room, asked = room_by_wire(stage, holder)
    sock = connect(stage.address, source=holder, timeout=30)
    sock.sendall(f"LOCK|-1|hold.plt|{room}|{stage.folder}\n".encode())
    reply = reply_of(sock)
    stop = threading.Event()

    def drip():
        sock.sendall(b"h")
        while not stop.wait(gap):
            sock.sendall(b"h")

    dripper = threading.Thread(target=drip, daemon=True)
    dripper.start()
    left, _ = room_by_wire(stage, other)
    say("note", f"a file of {room >> 10} KB (found with {asked} LOCKs) trickles a byte every "
                f"{gap} s: {reply.strip()[:40]!r}; another address finds {left >> 10} KB of room")
    timed_job(stage, "while one connection holds the room it announced")
    time.sleep(hold)
    left, _ = room_by_wire(stage, other)
    end = watch_end(sock, 0.1)
    say("note", f"after {hold} s more the trickle is {end}; another address finds "
                f"{left >> 10} KB of room")
    timed_job(stage, f"{hold} s later, the trickle still on its way")
    stop.set()
    sock.close()
    dripper.join(5)
    time.sleep(1)
    timed_job(stage, "once the trickle's sender has closed its connection")


def retried(stage):
    """A fair sender with two jobs at once: a file of the first breaks off (its link reset) and
    is sent again a second later, while the second job opens meanwhile. Both must print: a job
    whose sender is still sending it is not given up for that sender's next."""
    first, ends = fair_job(stage, stage.good, sheets(1), closes=False)
    reply, end = paced(stage, stage.good, f"START|{first}|sheet1.plt|{SAMPLE.stat().st_size}|"
                       f"{stage.folder}\n", SAMPLE.read_bytes(), cut=20000, reset=True)
    second, more = fair_job(stage, stage.good, sheets(1), closes=False)
    time.sleep(1)
    again = [paced(stage, stage.good, f"{command}|{job}|{name}|{len(body)}|{stage.folder}\n",
                   body)[1] for command, job, name, body in (
        ("START", first, "sheet1.plt", SAMPLE.read_bytes()),
        ("UNLOCK", first, "order.INI", TICKET), ("UNLOCK", second, "order.INI", TICKET))]
    outcomes = [lan_setup.outcome_of(stage.station, job, 60) if job else None
                for job in (first, second)]
    check(again == ["closed"] * 3 and outcomes == ["", ""],
          f"two jobs of one sender, a file of the first broken ({end}) and sent again while the "
          f"second opened: {ends + more + again}, they end {outcomes}")


def restart_station(stage, sleep=lan_setup.PERIOD, **bounds):
    """The station stopped, given the announce period `sleep` and the transfer server's
    `bounds`, and started again."""
    stage.process.terminate()
    stage.process.wait(30)
    stations.write_ini(stage.station.home / "windows/lanlink.ini", LanLink={"Sleep": sleep},
                       Vendrask={"ReserveMB": RESERVE_MB, **bounds})
    stage.process = lan_setup.start_station(stage.lan, stage.station)
    end = time.monotonic() + 60
    while time.monotonic() < end:
        try:
            connect(stage.address, timeout=2).close()
            return True
        except OSError:
            time.sleep(0.5)
    return False


def crowd_dies(stage, count=12, gap=20, rate=2048, wait=200):
    """With the shop's own announce period, so that a job outlives the data patience: `count`
    addresses fill the room above the reserve with open jobs, down to less than 128 KB, kept
    alive by a tiny file every `gap` seconds, while a fair file is already on its way at `rate`.
    The fair job must arrive whole and print; a newcomer's file of 1 MB is refused in words; once
    the crowd stops sending, its jobs die within the data patience and the newcomer's next job
    gets their room."""
    restart_station(stage, sleep=30)
    mark, sources = len(stage.log()), stage.addresses(count + 1)
    newcomer, sources = sources[0], sources[1:]
    result = {}
    fair = threading.Thread(target=lambda: result.update(zip(("job", "ends"), fair_job(
        stage, stage.good, sheets(1) + [("order.INI", TICKET)], rate))), daemon=True)
    fair.start()
    time.sleep(1)
    held = {}
    for number, source in enumerate(sources):
        job, size = job_of(tiny_lock(stage, source)), 8 << 20
        held[source] = job
        while job and size >= 64 << 10:
            reply = request(stage.address, f"START|{job}|fill{size}_{number}.dat|{size}|"
                            f"{stage.folder}\n", b"\0" * size, source)
            if not reply.startswith("OK "):
                size //= 2
    stat = os.statvfs(stage.home)
    above = stat.f_bavail * stat.f_frsize // 1024 - (RESERVE_MB << 10)
    say("note", f"{count} addresses hold the disk: {above} KB free above the reserve")
    stop, index = threading.Event(), [0]

    def keep():
        while not stop.wait(gap):
            for source, job in held.items():
                request(stage.address, f"START|{job}|k{index[0]}.dat|1|{stage.folder}\n", b"k",
                        source, timeout=10)
                index[0] += 1

    keeper = threading.Thread(target=keep, daemon=True)
    keeper.start()
    big = b"\0" * (1 << 20)  # more than the crowd leaves, less than it holds
    refused = tiny_lock(stage, newcomer, "big.dat", big)
    check(not refused.startswith("OK ") and refused.strip() and not refused.startswith("<"),
          f"a newcomer amid the crowd is refused in words: {refused.strip()[:100]!r}")
    if job_of(refused):
        request(stage.address, f"DELETE|{job_of(refused)}|0|0|{stage.folder}\n", b"", newcomer)
    fair.join(120)
    outcome = lan_setup.outcome_of(stage.station, result.get("job"), 60) if result.get(
        "job") else None
    check(outcome == "", f"a fair file already on its way at {rate} B/s amid the crowd: "
                         f"{result.get('ends')}, ends {outcome!r}")
    time.sleep(gap)
    stop.set()
    keeper.join(30)
    stopped_at, taken = time.monotonic(), None
    while time.monotonic() - stopped_at < wait and not taken:
        time.sleep(10)
        reply = tiny_lock(stage, newcomer, "big.dat", big)
        if job_of(reply):
            taken = time.monotonic() - stopped_at
            request(stage.address, f"DELETE|{job_of(reply)}|0|0|{stage.folder}\n", b"", newcomer)
    lines, unnamed = given_up(stage, mark)
    check(taken is not None and taken < 150, f"once the crowd stops, a newcomer gets room after "
                                             f"{taken and round(taken)} s; {len(lines)} jobs "
                                             f"given up: {lines[:2]}")
    check(not unnamed, f"each job given up names its sender and whom it gave way to: {unnamed[:2]}")
    for source, job in held.items():
        request(stage.address, f"DELETE|{job}|0|0|{stage.folder}\n", b"", source)
    restart_station(stage)
    timed_job(stage, "after the crowd that died")



# ---- files cut off -------------------------------------------------------------------------


def watch_end(sock, seconds, drip=b"", every=0.5, stop=None):
    """How the station ends a connection on which a file is on its way, sending `drip` every
    `every` seconds for at most `seconds`: "reset", "closed" (an orderly end) or "open"."""
    end = time.monotonic() + seconds
    while time.monotonic() < end and not (stop and stop.is_set()):
        try:
            if select.select([sock], [], [], every)[0]:
                return "closed" if sock.recv(4096) == b"" else "answered"
            if drip:
                sock.sendall(drip)
        except ConnectionResetError:
            return "reset"
        except BrokenPipeError:
            return "broken pipe"
        except OSError as error:
            return f"<{error.__class__.__name__}>"
    return "open"


def overfill(stage, source, size):
    """A LOCK that announces one byte and carries `size`: how the station ends it."""
    sock = connect(stage.address, source=source, timeout=30)
    try:
        sock.sendall(f"LOCK|-1|over.plt|1|{stage.folder}\n".encode())
        if not reply_of(sock).startswith("OK "):
            return "refused"
        piece = b"\0" * (64 << 10)
        for _ in range(size // len(piece)):
            sock.sendall(piece)
            if select.select([sock], [], [], 0)[0]:
                return "closed" if sock.recv(4096) == b"" else "answered"
        sock.shutdown(socket.SHUT_WR)
        return watch_end(sock, 10)
    except ConnectionResetError:
        return "reset"
    except BrokenPipeError:
        return "broken pipe"
    finally:
        sock.close()


def cut_ends(stage, count=32, patience_s=125):
    """Files that the station ends before they are whole must end with a reset, never in order,
    so that no sender takes a cut file for one delivered: `count` files trickling from as many
    addresses, of which a newcomer's connections close some for room; a file that carries past
    the reserve more than it announced; and one silent for the data patience."""
    mark, sources = len(stage.log()), stage.addresses(count + 2)
    stop, ends = threading.Event(), {}

    def hold(index):
        try:
            sock = connect(stage.address, source=sources[index], timeout=30)
            sock.sendall(f"LOCK|-1|room{index}.plt|100000|{stage.folder}\n".encode())
            if reply_of(sock).startswith("OK "):
                ends[index] = watch_end(sock, 60, b"xxxx", stop=stop)
            sock.close()
        except OSError as error:
            ends[index] = f"<{error.__class__.__name__}>"

    threads = in_threads(hold, count)
    time.sleep(4)
    timed_job(stage, f"while {count} addresses trickle a file each")
    time.sleep(2)
    stop.set()
    for thread in threads:
        thread.join(10)
    ended = sorted(end for end in ends.values() if end != "open")
    check(ended and set(ended) <= {"reset"},
          f"files closed to make room end with a reset: {ended} ({len(ends)} were taken)")
    result = {}
    quiet = silent_file(stage, sources[count])
    silent = threading.Thread(target=lambda: result.update(silent=watch_end(quiet, patience_s)),
                              daemon=True)
    silent.start()
    over = stage.free()[0] - RESERVE_MB + 4 << 20
    end = overfill(stage, sources[count + 1], over)
    check(end == "reset", f"a file that carries {over >> 20} MB past the reserve ends: {end}")
    dropper = stage.addresses(count + 3)[-1]
    sock = connect(stage.address, source=dropper, timeout=30)
    sock.sendall(f"LOCK|-1|dropped.plt|999999|{stage.folder}\n".encode())
    job = job_of(reply_of(sock))
    sock.sendall(b"d" * 100)
    request(stage.address, f"DELETE|{job}|0|0|{stage.folder}\n", b"", dropper)
    end = watch_end(sock, 20, b"d" * 100)
    sock.close()
    check(end == "reset", f"a file whose job its sender drops as it arrives ends: {end}")
    silent.join(patience_s + 10)
    check(result.get("silent") == "reset",
          f"a file silent for the data patience ends: {result.get('silent')}")
    restart_station(stage, MaxJobMB=16)
    end = overfill(stage, dropper, 24 << 20)
    check(end == "reset", f"a file that carries past MaxJobMB 16 more than it announced ends: "
                          f"{end}")
    restart_station(stage)
    lines = [line[24:220] for line in stage.log()[mark:].splitlines() if "broke off" in line
             or "reserve" in line or "nothing came" in line]
    say("note", f"the log: {lines[:2] + lines[-2:]}")


def silent_file(stage, source):
    sock = connect(stage.address, source=source, timeout=30)
    sock.sendall(f"LOCK|-1|silent.plt|1000|{stage.folder}\n".encode())
    reply_of(sock)
    sock.sendall(b"s" * 10)
    return sock


LINK_SENDER = r"""
import ctypes, json, os, struct, sys, time
library, home, station, queue, *files = sys.argv[1:]
os.environ["SHOPFLOOR_HOME"] = home
link = ctypes.CDLL(library, mode=os.RTLD_LOCAL)
link.SetInformation.restype = ctypes.c_void_p
link.SetInformation.argtypes = [ctypes.c_char_p]
link.CopyStationEntry.argtypes = [ctypes.c_int, ctypes.c_char_p]
link.SendFile.argtypes = [ctypes.c_char_p, ctypes.c_char_p, ctypes.c_int]
own = bytearray(752)
struct.pack_into("<I", own, 8, 1)
own[12:17] = b"PLOTC"
struct.pack_into("<i", own, 320, 1)
if not link.SetInformation(bytes(own)):
    raise SystemExit("the LAN link did not start")
entry, buffer, end = None, ctypes.create_string_buffer(752), time.monotonic() + 30
while entry is None and time.monotonic() < end:
    for index in range(1, 100):
        if not link.CopyStationEntry(index, buffer):
            break
        if (buffer.raw[12:45].split(b"\0")[0].decode() == station
                and buffer.raw[324:354].split(b"\0")[0].decode() == queue):
            entry = buffer.raw
            break
    time.sleep(0.2)
print(json.dumps({"listed": entry is not None}), flush=True)
job = -1
for position, path in enumerate(files if entry else []):
    began = time.monotonic()
    result = link.SendFile(path.encode(), entry, -job if position == len(files) - 1 else job)
    print(json.dumps({"file": os.path.basename(path), "result": result,
                      "seconds": round(time.monotonic() - began, 1)}), flush=True)
    if result < 0:
        break
    job = result
"""


def own_link(stage, bin_folder, scratch, files):
    """Our own station's link, as a second station in the stranger's namespace, sending `files`
    as one job to the station's queue; its lines come as it goes."""
    home = scratch / "sender"
    home.mkdir(exist_ok=True)
    sender = subprocess.Popen([sys.executable, "-c", LINK_SENDER, str(bin_folder / "libLanLink.so"),
                               str(home), lan_setup.STATION_NAME,
                               lan_setup.QUEUE_NAME.capitalize(), *map(str, files)],
                              stdout=subprocess.PIPE, text=True)
    return sender


class Shaped:
    """Traffic from `source` to the transfer port held to `rate` bytes a second."""

    def __init__(self, stage, source, rate):
        self.link = stage.link
        tc = ["tc", "qdisc", "add", "dev", self.link]
        subprocess.run([*tc, "root", "handle", "1:", "htb", "default", "10"], check=True)
        for name, speed in (("1:10", "10gbit"), ("1:20", f"{rate * 8}bit")):
            subprocess.run(["tc", "class", "add", "dev", self.link, "parent", "1:", "classid", name,
                            "htb", "rate", speed, "ceil", speed, "burst", "1600", "cburst",
                            "1600"], check=True, capture_output=True)
        subprocess.run(["tc", "filter", "add", "dev", self.link, "parent", "1:", "protocol", "ip",
                        "u32", "match", "ip", "src", f"{source}/32", "match", "ip", "dport",
                        str(TCP_PORT), "0xffff", "flowid", "1:20"], check=True)

    def close(self):
        subprocess.run(["tc", "qdisc", "del", "dev", self.link, "root"], check=False)


def big_ticket(scratch, size=40 << 10):
    ticket = scratch / "big.INI"
    ticket.write_bytes(TICKET + b"; " + b"n" * (size - len(TICKET) - 4) + b"\r\n")
    drawing = scratch / "cut.plt"
    drawing.write_bytes(SAMPLE.read_bytes())
    return [drawing, ticket]


def link_results(sender, seconds):
    """The link's lines until it ends (or `seconds` pass)."""
    lines, end = [], time.monotonic() + seconds
    while time.monotonic() < end:
        line = sender.stdout.readline()
        if not line:
            break
        lines.append(json.loads(line))
    sender.wait(10)
    return lines


def link_cut(stage, bin_folder, scratch, count=31, rate=2048, crowd_rate=8192):
    """Our own station's link sends a drawing and a 40 KB ticket over a `rate` link while `count`
    addresses fill the other connections at `crowd_rate`, and newcomers make room every two
    seconds: a file that the station cut must never be reported as sent."""
    mark, sources = len(stage.log()), stage.addresses(count + 40)
    crowd, newcomers = sources[:count], sources[count:]
    shaping = Shaped(stage, stage.good, rate)
    stop = threading.Event()

    def hold(index):
        try:
            sock = connect(stage.address, source=crowd[index], timeout=30)
            sock.sendall(f"LOCK|-1|fast{index}.plt|600000|{stage.folder}\n".encode())
            if reply_of(sock).startswith("OK "):
                watch_end(sock, 90, b"f" * (crowd_rate // 4), every=0.25, stop=stop)
            sock.close()
        except OSError:
            pass

    try:
        sender = own_link(stage, bin_folder, scratch, big_ticket(scratch))
        listed = sender.stdout.readline()
        threads = in_threads(hold, count)
        for source in newcomers:
            if sender.poll() is not None:
                break
            time.sleep(2)
            job = job_of(tiny_lock(stage, source))
            if job:
                request(stage.address, f"DELETE|{job}|0|0|{stage.folder}\n", b"", source)
        results = link_results(sender, 120)
    finally:
        stop.set()
        shaping.close()
    for thread in threads:
        thread.join(10)
    job = next((f"{line['result']:08d}" for line in results if line.get("result", -1) > 0), None)
    said = [line["result"] for line in results]
    say("note", f"the link {listed.strip()}, its results {results}")
    check_cut_told(stage, mark, results, rate)
    if said and min(said) > 0:
        check(whole(stage, job, stage.good), f"the job that the link calls sent is whole there")


def check_cut_told(stage, mark, results, rate):
    """No file of our own link's that the station cut, or that came back sooner than `rate`
    lets it arrive, was reported as sent."""
    log = stage.log()[mark:]
    told = []
    for line in results:
        name, result, seconds = line["file"], line["result"], line["seconds"]
        cut = re.search(r"The transfer of " + re.escape(name) + r" from .* broke off at \d+ of "
                        r"\d+ bytes[^\n]*", log)
        soon = seconds < 0.7 * (SAMPLE.stat().st_size if name.endswith(".plt") else 40 << 10) / rate
        station = f"; the station: {cut[0][15:140]}" if cut else ""
        told.append(f"{name}: {result}, {seconds} s{station}")
        if result >= 0 and (cut or soon):
            say("FAIL", f"our own link reports {name} sent ({result}) though the station cut it "
                        f"({cut[0][15:160] if cut else 'no line'}; {seconds} s at {rate} B/s)")
    say("note", f"our own link's files: {told}")


def stopped(stage, bin_folder, scratch, rate=2048):
    """The station stops while a wire sender's file trickles and our own link's ticket goes at
    `rate`: both must learn that the file was cut, by a reset and a failure. The station is
    gone after this attack."""
    mark, shaping = len(stage.log()), Shaped(stage, stage.good, rate)
    try:
        sender = own_link(stage, bin_folder, scratch, big_ticket(scratch))
        sender.stdout.readline()
        sock = connect(stage.address, source=stage.addresses(1)[0], timeout=30)
        sock.sendall(f"LOCK|-1|stop.plt|999999|{stage.folder}\n".encode())
        reply_of(sock)
        result = {}
        watcher = threading.Thread(target=lambda: result.update(end=watch_end(
            sock, 60, b"w" * 512)), daemon=True)
        watcher.start()
        time.sleep(6)
        stage.process.terminate()
        watcher.join(60)
        results = link_results(sender, 60)
    finally:
        shaping.close()
    check(result.get("end") == "reset", f"a file on its way as the station stops ends: "
                                        f"{result.get('end')}")
    check_cut_told(stage, mark, results, rate)
    check(any(line["result"] < 0 for line in results),
          f"our own link, sending as the station stops, fails: {results}")
    stage.process.wait(30)


ATTACKS = {"held": held_jobs, "crowd-wide": crowd_wide, "crowd-pairs": crowd_pairs,
           "info-crowd": info_crowd, "info-pairs": info_pairs, "disk": disk_fill,
           "inodes": inode_fill, "nothing": nothing_to_print, "folders": folders,
           "unlock": unlock_while_arriving, "patience": patience_from_lock,
           "borrow": borrowed_name, "borrow-loud": lambda *a: borrowed_name(*a, forge=False),
           "borrow-forged": lambda *a: borrowed_name(*a, loud=False), "table": table_fill,
           "reflect": reflection, "log": log_flood,
           "alive": keep_alive, "churn": churn, "disk-crowd": disk_crowd,
           "broken": broken_sends, "log-churn": log_churn, "burst": burst_crowd,
           "counter": counter_top, "inode-crowd": inode_crowd, "snipe": sniped,
           "snipe7": lambda stage: sniped(stage, pauses=(0.1, 0.5, 1), rounds=7),
           "snipe-slow": lambda stage: sniped(stage, rate=2048, pauses=(3, 0.1, 2)),
           "snipe-pause": lambda stage: sniped(stage, pauses=(100, 1), period=30),
           "snipe-places": sniped_places,
           "snipe-places-fast": lambda stage: sniped_places(stage, gap=0),
           "lone-big": lone_big, "restart": restarted,
           "restart3": lambda stage: restarted(stage, shares=(3,), tries=3), "retried": retried,
           "crowd16": crowd_of_sixteen, "crowd-dies": crowd_dies, "unlock-left": unlock_left,
           "many-files": many_files, "booked": booked, "cut-ends": cut_ends, "link-cut": link_cut,
           "stop": stopped}


def main():
    bin_folder = Path(sys.argv[1]).resolve()
    stations.end_on_sigterm()
    stations.require_tools("ip", "unshare", "mount", "hostname")
    if not lan_setup.enter_own_network():
        print(f"skipped: {lan_setup.NO_NAMESPACES}")
        return lan_setup.SKIPPED
    chosen = sys.argv[2:] or list(ATTACKS)
    with tempfile.TemporaryDirectory(prefix="shopfloor-stranger-") as folder:
        stage = Stage(bin_folder, Path(folder))
        try:
            stage.plain_job("before any attack")
            for name in chosen:
                print(f"---- {name}", flush=True)
                attack = ATTACKS[name]
                try:
                    if name.startswith("borrow") or name in ("table", "link-cut", "stop"):
                        attack(stage, bin_folder, Path(folder))
                    else:
                        attack(stage)
                except Exception as error:  # an attack that breaks is told, and the run goes on
                    say("FAIL", f"{name} broke: {error!r}")
                if name != "stop":
                    check(stage.process.poll() is None, f"the station runs on after {name}")
        finally:
            print(stage.stdout()[-3000:])
            stage.close()
    failed = [what for verdict, what in results if verdict == "FAIL"]
    print(f"{len(failed)} failed" if failed else "all held")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
