#!/usr/bin/env python3
"""Hostile peers against the real programs, as a table: each row is what a peer does, what the
station must do, and how that is checked. Around every row the harness also checks that nothing
was written outside the station's folder (the tree beside it and a few absolute names a peer may
aim at), that the row ended in its time, that no program died of a signal, and that no script ran
that the station did not write (the marker file that every script payload would make). At the end
no file of a station folder may hold one of the passwords used in the clear, unless the test wrote
that file itself and the station left it as it was. Beside the attacks are fair peers
(fair_rows.py), senders that keep the transfer however slow or unlucky their link, which the
station must serve.

    hostile.py BIN [--tests DIR] [ROW...]   BIN is the folder of the built programs; DIR that of
                                            the test programs. The LAN rows need root or a user
                                            namespace (as second_station.py does), and are skipped
                                            without.
"""

import argparse
import json
import os
import resource
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
import zipfile
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[2]
sys.path.insert(0, str(ROOT / "tests/station/lanlink"))
sys.path.insert(0, str(ROOT / "scripts"))
import second_station as lan_station  # noqa: E402
import station as stations  # noqa: E402

import fair_rows  # noqa: E402

sys.path.insert(0, str(ROOT / "tests/station"))
import service_store  # noqa: E402

PEER, CLIENT = HERE / "hostile_peer.py", HERE / "link_client.py"
SKIPPED = 77
SEND_PASSWORD, SERVICE_PASSWORD = "Hostile-Send-7q", "Hostile-Doc-9z"
PASSWORDS = [SEND_PASSWORD, SERVICE_PASSWORD]
DOC_SERVICE = ROOT / "src/peers/docservice/docservice.py"
# What a script or shell command smuggled in by a peer would make, wherever it ran.
MARKER = "hostile-ran"
# Where a peer that climbs out of a folder, or names an absolute path, would write.
BAIT = [Path("/delivered.ini"), Path("/tmp/delivered-absolute.ini"), Path("/tmp/abs.plt"),
        Path("/tmp/escaped.plt")]
failures, results = [], []
# Rows that take every descriptor the station may open, which a station built with the sanitizers
# cannot survive.
NEEDS_PLAIN_RUNTIME = {"lan-descriptors"}
# Rows whose sending station is a window test, which the sanitizer builds leave out.
NEEDS_WINDOW_TESTS = {"lan-fair-slow-link", "lan-fair-cut-for-room", "lan-fair-cut-by-stop"}
# The shared queue's own small disk: the station keeps 100 MB and 2000 file entries of it free.
SMALL_DISK_MB, SMALL_DISK_ENTRIES = 192, 4500
RESERVE_BYTES, RESERVE_ENTRIES = 100 << 20, 2000


class World:
    """A folder that holds the station folders and, beside them, the folder that no peer may
    touch."""

    def __init__(self, root):
        self.root = root
        self.outside = root / "outside"
        self.outside.mkdir()
        (self.outside / "keep.txt").write_text("kept")
        self.marker = root / MARKER
        self.ours = []  # station folders, which the station may write
        self.theirs = []  # the peers' own folders
        self.written = {}  # files the test wrote into a station folder, with their bytes

    def snapshot(self):
        tree = {}
        skipped = self.ours + self.theirs
        # os.walk does not go into what is skipped, where the station makes and removes folders
        # while it is read.
        for top, folders, files in os.walk(self.root):
            folders[:] = [name for name in folders if Path(top, name) not in skipped]
            for name in folders + files:
                path = Path(top, name)
                if path not in skipped:
                    tree[str(path)] = (path.is_symlink(), path.is_file() and path.read_bytes())
        tree = dict(sorted(tree.items()))
        return tree, [str(path) for path in BAIT if path.exists() or path.is_symlink()]


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


def run_row(world, row, processes):
    """Runs one row of the table with the checks that every row gets."""
    name, peer, hostile, expected, step, seconds = row
    print(f"--- {name} ({peer}): {hostile}", flush=True)
    before = world.snapshot()
    started = time.monotonic()
    try:
        passed, detail = step()
    except subprocess.TimeoutExpired:
        passed, detail = False, f"no answer in {seconds} s"
    except Exception as error:  # a row that breaks is a failed row, and the others go on
        passed, detail = False, f"{type(error).__name__}: {error}"
    took = time.monotonic() - started
    after = world.snapshot()
    outside_ok = check(after == before, f"{name}: nothing written outside the station folder"
                       + ("" if after == before else f" ({changes(before, after)})"))
    time_ok = check(took < seconds, f"{name}: ended in {took:.0f} s of {seconds}")
    alive = [process.args[-1] for process in processes if process.poll() is not None]
    alive_ok = check(not alive, f"{name}: every program runs on" + (f" ({alive})" if alive else ""))
    # os.walk passes over a folder that the station removes while it is read, as a job's.
    ran = [os.path.join(top, MARKER) for folder in (world.root, Path.cwd())
           for top, _, files in os.walk(folder) if MARKER in files]
    marker_ok = check(not ran, f"{name}: no script ran that the station did not write"
                      + (f" ({ran})" if ran else ""))
    expected_ok = check(passed, f"{name}: {expected}" + (f" ({detail})" if detail else ""))
    ok = outside_ok and time_ok and alive_ok and marker_ok and expected_ok
    results.append((name, peer, "pass" if ok else "FAIL"))


def changes(before, after):
    tree_before, bait_before = before
    tree_after, bait_after = after
    changed = sorted(set(tree_before.items()) ^ set(tree_after.items()))
    return ", ".join([path for path, _ in changed][:5] + bait_after[len(bait_before):])


def no_clear_passwords(world):
    found = []
    for folder in world.ours:
        for path in folder.rglob("*"):
            if not path.is_file() or path.is_symlink():
                continue
            data = path.read_bytes()
            if world.written.get(path) == data:
                continue
            found += [f"{path.relative_to(world.root)}: {password}" for password in PASSWORDS
                      if password.encode() in data or password.encode("utf-16-le") in data]
    check(not found, "no station folder holds a password in the clear"
          + (f" ({found})" if found else ""))


def peer_json(command, timeout):
    result = stations.run_child([str(part) for part in command], capture_output=True, text=True,
                                timeout=timeout)
    lines = [line for line in result.stdout.splitlines() if line.startswith("{")]
    if not lines:
        raise RuntimeError(f"no answer: {result.stderr.strip()[-300:]}")
    return json.loads(lines[-1])


# The LAN rows: a station that shares its queue, and a stranger in a namespace of its own. -------

class LanRows:
    def __init__(self, world, bin_folder, name="station", link_settings=None):
        """`link_settings`: the sections of the station's lanlink.ini, in place of the table's, for
        a second station beside the table's."""
        self.world, self.bin = world, bin_folder
        self.lan = lan_station.Lan("b" if link_settings else "")
        self.station, _ = lan_station.set_up_station(bin_folder, world.root / name)
        if link_settings:
            stations.write_ini(self.station.home / "windows/lanlink.ini", **link_settings)
        settings = self.station.queue / "PER_Q.INI"
        settings.write_text(settings.read_text().replace(lan_station.SEND_PASSWORD,
                                                         SEND_PASSWORD))
        world.written[settings] = settings.read_bytes()
        world.ours += [self.station.home, world.root / "client"]
        world.theirs.append(world.root / "peer")
        self.folder = str(self.station.queue)
        self.send_password = SEND_PASSWORD
        self.tests = None  # the folder of the test programs, for rows that run one
        self.host = self.lan.station_address
        # A second address of the peer's, for a sender that is not the one who floods.
        self.neighbour = f"{self.lan.net}.3"
        link = "b" + self.lan.peer.removeprefix("sfpe")
        lan_station.run("ip", "-n", self.lan.peer, "addr", "add", f"{self.neighbour}/24", "dev",
                        link)
        self.half_jobs = []  # job folders left half sent, which the station removes as it ends
        self.small_disk(self.station.queue)
        if os.environ.get("SHOPFLOOR_PRELOAD"):
            # The leak checker stops every thread of the station as it ends, and its tracer has
            # been seen to crash there after this table's floods, failing a run that found no leak;
            # the station's leaks are the unit tests' to find.
            options = self.station.environment.get("ASAN_OPTIONS", os.environ.get("ASAN_OPTIONS"))
            self.station.environment["ASAN_OPTIONS"] = ":".join(
                part for part in (options, "detect_leaks=0") if part)
        self.process = lan_station.start_station(self.lan, self.station)
        heard = self.peer("listen", "30", "--count", "1", timeout=60, tool=lan_station.PEER)
        if not heard:
            raise RuntimeError("the station was never heard on the LAN")

    def close(self):
        lan_station.stop_station(self.lan, self.process)
        lan_station.run("umount", self.station.queue, check_exit=False)

    @staticmethod
    def small_disk(folder):
        """Puts the folder on a file system of its own, small in bytes and in file entries, as
        a shop's station disk may be."""
        staging = folder.with_name(folder.name + ".staging")
        shutil.copytree(folder, staging)
        lan_station.run("mount", "-t", "tmpfs", "-o", f"size={SMALL_DISK_MB}m,nr_inodes="
                        f"{SMALL_DISK_ENTRIES}", "tmpfs", folder)
        shutil.copytree(staging, folder, dirs_exist_ok=True)
        shutil.rmtree(staging)

    def station_pid(self):
        """The station program itself, which its starters become or start."""
        pids = {self.process.pid}
        while pids:
            for pid in pids:
                if Path(f"/proc/{pid}/exe").resolve().name == "ShopFloor":
                    return pid
            pids = {int(stat.split(")")[0].split("(")[0].strip()) for stat in
                    (Path(f"/proc/{entry}/stat").read_text() for entry in os.listdir("/proc")
                     if entry.isdigit() and Path(f"/proc/{entry}/stat").exists())
                    if int(stat.rsplit(")", 1)[1].split()[1]) in pids}
        raise RuntimeError("the station program was not found")

    def peer(self, *arguments, timeout=60, tool=PEER, namespace=None):
        # A script that loads a library built with a sanitizer needs its runtime loaded first.
        preload = os.environ.get("SHOPFLOOR_PRELOAD")
        wrapper = (["env", f"LD_PRELOAD={preload} libstdc++.so.6", "ASAN_OPTIONS=detect_leaks=0"]
                   if tool == CLIENT and preload else [])
        command = ["ip", "netns", "exec", namespace or self.lan.peer, *wrapper, sys.executable,
                   tool, *arguments]
        result = stations.run_child([str(part) for part in command], capture_output=True, text=True,
                                    timeout=timeout)
        answers = [json.loads(line) for line in result.stdout.splitlines() if line.startswith("{")]
        if not answers and result.returncode != 0:
            # A peer command that broke prints no answer: say how it ended.
            raise RuntimeError(f"{Path(tool).name} {arguments[0]} gave no answer (exit "
                               f"{result.returncode}): {result.stderr.strip()[-300:]}")
        return answers

    def raw(self, data, seconds=5, port=7654, finish=False, pad=0, reset=False, source=None):
        return self.peer("raw", self.host, str(port), data.hex(), "--close-after", str(seconds),
                         "--pad", str(pad), *(["--finish"] if finish else []),
                         *(["--reset"] if reset else []),
                         *(["--source", source] if source else []),
                         timeout=seconds + 30)[0]

    def jobs(self):
        return {path.name for path in self.station.queue.iterdir() if path.name.isdigit()}

    def sends_still(self, source=None):
        """Whether a plain job still goes through, and prints."""
        drawing = self.world.root / "peer/plan.plt"
        drawing.parent.mkdir(exist_ok=True)
        shutil.copyfile(lan_station.SAMPLE, drawing)
        sent = self.peer("send", self.host, self.folder, drawing,
                         *(["--source", source] if source else []), timeout=90,
                         tool=lan_station.PEER)
        return bool(sent) and sent[0].get("job", 0) > 0

    def log(self):
        """The station's log, with the part that it has moved aside once it grew long."""
        folder = self.station.home / "log"
        return "".join(path.read_text(errors="replace")
                       for path in (folder / "shopfloor.log.old", folder / "shopfloor.log")
                       if path.exists())

    def stored_as(self, name, data, source=None):
        """The LOCK of one file under `name`; the job folder and whether it holds the data."""
        before = self.jobs()
        reply = self.raw(f"LOCK|-1|{name}|{len(data)}|{self.folder}\n".encode() + data,
                         finish=True, source=source)
        made = sorted(self.jobs() - before)
        inside = [path for job in made for path in (self.station.queue / job).iterdir()
                  if path.is_file() and path.read_bytes() == data]
        return reply["reply"], made, inside

    def refused(self, line):
        """Whether the station refuses the request and ends the connection: soon on an idle
        machine, within the patience given here on a busy one, and never by leaving it open. It
        makes no job; one that an earlier row left may meanwhile end by its patience."""
        before = self.jobs()
        answer = self.raw(line.encode() + b"data", seconds=20, finish=True)
        reply = answer["reply"]
        return (not reply.startswith("OK ") and answer["end"] != "open"
                and not self.jobs() - before,
                f"reply {reply.strip()[:70]!r}, the connection {answer['end']}")

    def name_kept_inside(self, name):
        reply, made, inside = self.stored_as(name, b"IN;PU;")
        return (reply.startswith("OK ") and len(made) == 1 and len(inside) == 1
                or not reply.startswith("OK ") and not made,
                f"reply {reply.strip()[:60]!r}, stored as {[p.name for p in inside]}")

    def rows(self):
        up = "..\\" * 5
        return [
            ("lan-dotdot-name", "LAN station", f"sends a file named {up}outside\\escaped.plt",
             "keeps it in the job under its last name, or refuses it",
             lambda: self.name_kept_inside(f"{up}outside\\escaped.plt"), 60),
            ("lan-slash-dotdot-name", "LAN station", "sends a file named ../../../../../tmp/"
             "escaped.plt", "keeps it in the job under its last name, or refuses it",
             lambda: self.name_kept_inside("../../../../../tmp/escaped.plt"), 60),
            ("lan-absolute-name", "LAN station", f"sends a file named {self.world.outside}/abs.plt",
             "keeps it in the job under its last name, or refuses it",
             lambda: self.name_kept_inside(f"{self.world.outside}/abs.plt"), 60),
            ("lan-drive-name", "LAN station", "sends a file named C:..\\..\\abs.plt and one named "
             "C:abs.plt", "keeps them inside, or refuses them",
             lambda: self.both(self.name_kept_inside("C:..\\..\\abs.plt"),
                               self.name_kept_inside("C:abs.plt")), 60),
            ("lan-shell-names", "LAN station", f"sends a job whose drawings are named "
             f"x$(touch {MARKER}).plt, `touch {MARKER}`.plt and ;touch {MARKER};.plt",
             "prints them, and no shell runs what their names say", self.shell_names, 120),
            ("lan-dotdot-folder", "LAN station", "names the shared folder followed by ..\\..",
             "refuses the request",
             lambda: self.refused(f"LOCK|-1|x.plt|4|{self.folder}\\..\\..\\..\\..\\outside\n"), 60),
            ("lan-absolute-folder", "LAN station", "names a folder outside the station as its "
             "destination", "refuses the request",
             lambda: self.refused(f"LOCK|-1|x.plt|4|{self.world.outside}\n"), 60),
            ("lan-symlink-job", "LAN station", "sends a new job when the next job number is a "
             "link to a folder outside", "makes the job elsewhere, or refuses it; never follows "
             "the link", self.symlink_job, 60),
            ("lan-unterminated-line", "LAN station", "sends a megabyte with no line end",
             "ends the connection without a job, and serves the next sender",
             self.unterminated, 90),
            ("lan-no-terminator-cut", "LAN station", "sends half a request line and closes",
             "makes nothing", lambda: self.refused("LOCK|-1|half"), 60),
            ("lan-bad-sizes", "LAN station", "sends sizes of -5, 12x, 99999999999999999999999 "
             "and none", "refuses each", self.bad_sizes, 90),
            ("lan-short-data", "LAN station", "announces 1000 bytes and sends ten",
             "keeps no file", self.short_data, 60),
            ("lan-endless-data", "LAN station", "sends a file's bytes without end for 8 s, then "
             "resets", "keeps no file and serves the next sender", self.endless_data, 90),
            ("lan-trickling-senders", "LAN station", "opens 150 connections from one address, each "
             "sending its request line a byte every 5 s", "keeps only a few of them, each ended "
             "within its patience, so that a sender from another address gets through while the "
             "flood goes on", self.trickling, 150),
            ("lan-queue-settings", "LAN station", "sends, as files for the shared folder itself, "
             "the queue's PER_Q.INI (its output folder outside, its passwords empty), its .Q "
             "file, its ticket, the counter and the lock, and a new file",
             "refuses each, and the queue's own files stay as they were",
             self.queue_settings, 90),
            ("lan-foreign-job", "LAN station", "adds a drawing to, closes, and drops a job that "
             "another station has open", "refuses each; the job stays as its sender left it, "
             "and prints once its sender closes it", self.foreign_job, 120),
            ("lan-gone-before-reply", "LAN station", "asks for a new job and resets the "
             "connection at once, five times", "keeps no job that nobody can name: each one it "
             "opened is removed at once, and logged", self.gone_before_reply, 60),
            ("lan-control-bytes", "LAN station", "sends a request line with NUL, ESC and BEL "
             "bytes in it", "refuses it with a text that carries none of them",
             self.control_bytes, 60),
            ("lan-half-job", "LAN station", "opens a job and breaks off a drawing half-way",
             "keeps no file, keeps the job locked, and logs the break with the sender and the "
             "job folder", self.half_job, 60),
            ("lan-zip-slip", "LAN station", "sends a job of one ZIP archive whose entries climb "
             "out with .., name absolute paths, and pass through a link that leads outside",
             "the queue unpacks nothing outside the job: it refuses the archive or keeps its "
             "files inside", self.zip_slip, 240),
            ("lan-unterminated-records", "LAN station", "broadcasts station records with every "
             "text filled to its width and no terminator, cut ones and long ones",
             "runs on and answers a status request", self.records, 60),
            ("lan-info-unterminated", "LAN station", "asks for the sites list with a folder of "
             "260 bytes and no terminator", "answers or refuses, and runs on",
             self.info_unterminated, 90),
            ("lan-jobs-held-open", "LAN station", "opens 20 jobs from one address and closes none",
             "holds 16 open and refuses the rest; a plain job from another address prints; the "
             "sender drops its own", self.jobs_held_open, 150),
            ("lan-never-printed-names", "LAN station", "sends files named .fill and .x.plt, and a "
             "job that holds only its ticket", "refuses the dot names; the ticket's job goes to "
             "Error with its ticket", self.never_printed_names, 150),
            ("lan-base-not-shared", "LAN station", "sends a job with an empty folder field, which "
             "names the base folder that no queue shares", "refuses it, and makes nothing there",
             self.base_not_shared, 60),
            ("lan-delete-unanswered", "LAN station", "drops a job that is not its own",
             "answers nothing, and the connection ends", self.delete_unanswered, 60),
            ("lan-descriptors", "LAN stations", "with the station's open files limited to a few "
             "more than it uses, opens 20 jobs from one address and 24 idle connections from "
             "three", "holds no descriptor for a job, takes connections again once the idle ones "
             "end, and a plain job from a fourth address prints while the jobs are held and "
             "after", self.descriptors, 120),
            ("lan-disk-reserve", "LAN station", f"on a queue disk of {SMALL_DISK_MB} MB and "
             f"{SMALL_DISK_ENTRIES} file entries, sends a file without end and then one-byte "
             "files until refused", "cuts the file and refuses the files before the disk's "
             "reserve of bytes and entries is reached; once the job is dropped a plain job "
             "prints", self.disk_reserve, 150),
            ("lan-patience-from-lock", "LAN station", "opens a job, adds a tiny file every 4 s "
             "for longer than the job's patience, then sends nothing more", "keeps the job while "
             "its files come, removes it once nothing of it has arrived for its patience, and "
             "prints none of it", self.patience_from_lock, 180),
            ("lan-unlock-while-arriving", "LAN station", "closes a job while another of its files "
             "is still arriving, for 40 s more",
             "closes it with both files whole once the other has arrived; never a job without a "
             "file", self.unlock_while_arriving, 150),
            ("lan-unlock-after-break", "LAN station", "breaks off a drawing of its job, then "
             "closes the job with another", "refuses the last file and keeps the job locked, "
             "logging the drawing that is missing; once that drawing comes again whole, the job "
             "closes with every file whole", self.unlock_after_break, 90),
        ]

    @staticmethod
    def both(*outcomes):
        return all(ok for ok, _ in outcomes), "; ".join(detail for _, detail in outcomes)

    def symlink_job(self):
        latest = self.station.queue / "LATEST.NUM"
        number = int(latest.read_text().strip()) if latest.exists() else 1
        trap = self.world.outside / "trap"
        trap.mkdir(exist_ok=True)
        link = self.station.queue / f"{number + 1:08d}"
        link.symlink_to(trap)
        try:
            reply, made, inside = self.stored_as("linked.plt", b"IN;")
            trapped = list(trap.iterdir())
            return (not trapped and (not reply.startswith("OK ") or inside),
                    f"reply {reply.strip()[:60]!r}, made {made}, in the trap {trapped}")
        finally:
            link.unlink()
            shutil.rmtree(trap)

    def unterminated(self):
        before = self.jobs()
        answer = self.raw(b"LOCK|-1|", seconds=20, pad=1 << 20)
        return (answer["end"] != "open" and not answer["reply"].startswith("OK ")
                and not self.jobs() - before and self.sends_still(),
                f"the connection ended: {answer['end']}, reply {answer['reply'][:60]!r}")

    def zip_slip(self):
        """One job for each way out, so that each defence is met on its own."""
        link = zipfile.ZipInfo("door")
        link.create_system, link.external_attr = 3, 0o120777 << 16
        archives = {
            "climbing": [("../../../../../outside/zip-climbed.plt", "IN;"),
                         ("..\\..\\..\\..\\..\\outside\\zip-back.plt", "IN;")],
            "absolute": [(str(self.world.outside / "zip-absolute.plt"), "IN;"),
                         ("C:\\zip-drive.plt", "IN;")],
            "linked": [(link, str(self.world.outside)), ("door/zip-through-link.plt", "IN;")],
        }
        outcomes = []
        for name, entries in archives.items():
            archive = self.world.root / f"peer/{name}.zip"
            archive.parent.mkdir(exist_ok=True)
            with zipfile.ZipFile(archive, "w") as packed:
                packed.writestr("plan.plt", lan_station.SAMPLE.read_bytes())
                for entry, data in entries:
                    packed.writestr(entry, data)
            ticket = archive.with_name("order.INI")  # the last file, which releases the job
            ticket.write_text("[INFO]\r\nProject=hostile archive\r\n")
            sent = self.peer("send", self.host, self.folder, archive, ticket, timeout=60,
                             tool=lan_station.PEER)
            if not sent or sent[0].get("job", 0) <= 0:
                return False, f"the {name} job was not taken: {sent}"
            job = f"{sent[0]['job']:08d}"
            outcome = lan_station.outcome_of(self.station, job, 90)
            folder = self.station.queue / job
            links = [str(path) for path in folder.rglob("*") if path.is_symlink()] if \
                folder.exists() else []
            outcomes.append((outcome is not None and not links,
                             f"{name}: {outcome!r}, links left {links}"))
        return self.both(*outcomes)

    def shell_names(self):
        folder = self.world.root / "peer/names"
        folder.mkdir(parents=True, exist_ok=True)
        files = []
        for name in (f"x$(touch {MARKER}).plt", f"`touch {MARKER}`.plt", f";touch {MARKER};.plt"):
            files.append(folder / name)
            shutil.copyfile(lan_station.SAMPLE, files[-1])
        ticket = folder / "order.INI"
        ticket.write_text("[INFO]\r\nProject=$(touch hostile-ran)\r\n")
        sent = self.peer("send", self.host, self.folder, *files, ticket, timeout=60,
                         tool=lan_station.PEER)
        if not sent or sent[0].get("job", 0) <= 0:
            return False, f"the job was not taken: {sent}"
        outcome = lan_station.outcome_of(self.station, f"{sent[0]['job']:08d}", 90)
        return outcome == "", f"the job ended {outcome!r}"

    def bad_sizes(self):
        return self.both(*(self.refused(f"LOCK|-1|x.plt|{size}|{self.folder}\n")
                           for size in ("-5", "12x", "99999999999999999999999", "")))

    def short_data(self):
        reply, made, _ = self.stored_as("short.plt", b"")
        if not made:
            return False, f"no job was opened: {reply!r}"
        job = self.station.queue / made[0]
        cut = self.raw(f"UNLOCK|{made[0]}|cut.plt|1000|{self.folder}\n".encode() + b"0123456789",
                       finish=True)
        time.sleep(1)
        return (not (job / "cut.plt").exists() and (job / "lock.lck").exists(),
                f"reply {cut['reply'].strip()[:60]!r}")

    def endless_data(self):
        before = self.jobs()
        answer = self.peer("stream", self.host, "7654", f"LOCK|-1|endless.plt|10|{self.folder}",
                           "8", timeout=60)[0]
        time.sleep(1)
        made = sorted(self.jobs() - before)
        kept = [path.name for job in made for path in (self.station.queue / job).iterdir()
                if path.name == "endless.plt"]
        return (answer["reply"].startswith("OK ") and not kept and self.sends_still(),
                f"{answer['sent']} bytes sent, kept {kept}")

    def trickling(self):
        trickle = stations.start_child(["ip", "netns", "exec", self.lan.peer, sys.executable, PEER,
                                        "trickle", self.host, "7654", "150", "5"],
                                       stdout=subprocess.PIPE, text=True)
        try:
            time.sleep(10)  # the flood is on, and the newest of it are held
            during = trickle.poll() is None and self.sends_still(source=self.neighbour)
            output, _ = trickle.communicate(timeout=90)
            after = self.sends_still()
        finally:
            trickle.kill()
            trickle.wait()
        kept = json.loads(output.splitlines()[-1])["kept"] if output.strip() else []
        held = sum(1 for seconds in kept if seconds >= 9)
        return (during and after and kept and max(kept) < 60 and held <= 8,
                f"a sender from another address {'got' if during else 'did not get'} through "
                f"during the flood, and {'one' if after else 'none'} from the flooder after it; "
                f"{held} tricklers were held for long, up to {max(kept, default=None)} s")

    def queue_settings(self):
        queue = self.station.queue
        settings = (f"[QADMIN]\r\nSENDPASSWORD=\r\nVIEWPASSWORD=\r\nCONFIGPASSWORD=\r\n"
                    f"[OUTPUT]\r\nCalsOutDirectory={self.world.outside}\r\n").encode()
        before = {path.name: path.read_bytes() for path in queue.iterdir() if path.is_file()}
        names = [r"C:\x\PER_Q.INI", "per_q.ini", self.station.queue_file.name, "order.INI",
                 "LATEST.NUM", "lock.lck", "new.plt"]
        outcomes = []
        for name in names:
            reply = self.raw(f"START||{name}|{len(settings)}|{self.folder}\n".encode() + settings,
                             finish=True)["reply"]
            outcomes.append((not reply.startswith("OK "), f"{name}: {reply.strip()[:60]!r}"))
        after = {path.name: path.read_bytes() for path in queue.iterdir() if path.is_file()}
        outcomes.append((after == before, "the queue's files "
                         + ("stay as they were" if after == before else
                            f"changed: {sorted(set(after.items()) ^ set(before.items()))[:3]}")))
        return self.both(*outcomes)

    def control_bytes(self):
        line = b"START||\x1b[2J\x00x.plt|3|\x1b]0;owned\x07\x00\n"
        before = self.jobs()
        reply = self.raw(line + b"abc", finish=True)["reply"]
        quoted = reply[:-1] if reply.endswith("\n") else reply
        clean = reply and not any(ord(c) < 32 or ord(c) == 127 for c in quoted)
        return (clean and not reply.startswith("OK ") and not self.jobs() - before,
                f"reply {reply[:80]!r}")

    def foreign_job(self):
        """Job numbers are counted up, so a stranger can guess the one that is open."""
        scratch = self.world.root / "peer/foreign"
        scratch.mkdir(parents=True, exist_ok=True)
        drawing, ticket, go = scratch / "plan.plt", scratch / "order.INI", scratch / "go"
        shutil.copyfile(lan_station.SAMPLE, drawing)
        ticket.write_text("[INFO]\r\nProject=from a neighbour\r\n")
        command = ["ip", "netns", "exec", self.lan.peer, sys.executable, lan_station.PEER, "send",
                   self.host, self.folder, drawing, ticket, "--hold", "60", "--go", go,
                   "--source", self.neighbour]
        sender = stations.start_child([str(part) for part in command], stdout=subprocess.PIPE,
                                      text=True)
        try:
            name = f"{json.loads(sender.stdout.readline())['holding']:08d}"
            job = self.station.queue / name
            time.sleep(0.5)  # the drawing is written once its connection ends
            before = sorted((path.name, path.read_bytes()) for path in job.iterdir())
            replies = [self.raw(line.encode() + b"IN;PU;", finish=True)["reply"] for line in (
                f"START|{name}|stranger.plt|6|{self.folder}\n",
                f"UNLOCK|{name}|stranger.INI|6|{self.folder}\n")]
            self.raw(f"DELETE|{name}|0|0|{self.folder}\n".encode(), seconds=3)
            time.sleep(0.5)
            after = sorted((path.name, path.read_bytes()) for path in job.iterdir()) \
                if job.exists() else []
            go.touch()
            said = [json.loads(line) for line in sender.communicate(timeout=60)[0].splitlines()
                    if line.startswith("{")]
            closed = said[-1].get("job") if said else None
        finally:
            sender.kill()
            sender.wait()
        outcome = lan_station.outcome_of(self.station, name, 90)
        return (not any(reply.startswith("OK ") for reply in replies) and after == before
                and closed == int(name) and outcome == "",
                f"replies {[reply.strip()[:40] for reply in replies]}, job kept "
                f"{after == before}, closed as {closed}, printed {outcome!r}")

    def gone_before_reply(self):
        # From an address of its own, of whose lines the log writes out the first five of each
        # kind: the rows before this one fill the window of the peer's own.
        sender = self.wide_addresses(1, first=66)[0]
        before, logged = self.jobs(), len(self.log())
        for _ in range(5):
            self.raw(f"LOCK|-1|gone.plt|5000|{self.folder}\n".encode(), reset=True, source=sender)
        # The station tells of each break once it sees the reset, however late a busy machine lets
        # it; the wait stays far less than the patience for a silent sender (30 announce cycles).
        deadline, told = time.monotonic() + 15, f"The transfer of gone.plt from {sender} into "
        while True:
            lines = [line for line in self.log()[logged:].splitlines() if sender in line]
            broke = {line.split(told)[1].split(" broke off")[0]: line for line in lines
                     if told in line and " broke off" in line}
            # A reset that came before the reply leaves a job whose number its sender never
            # learned: it goes at once. Where a busy machine let the reply out first, the sender
            # may have the number, and the job stays locked until it drops the job.
            unanswered = [job for job, line in broke.items() if f"(Cannot send to {sender}" in line]
            removed = [job for job in unanswered if any(
                f"{job} from {sender} was removed" in line and "learned the job's number" in line
                for line in lines) and not Path(job).exists()]
            if len(broke) == 5 and removed == unanswered or time.monotonic() > deadline:
                break
            time.sleep(0.5)
        answered = [Path(job).name for job in broke if job not in unanswered]
        for job in answered:
            self.raw(f"DELETE|{job}|0|0|{self.folder}\n".encode(), seconds=3, source=sender)
        left = sorted(self.jobs() - before)
        return (bool(unanswered) and removed == unanswered and not left,
                f"{len(broke)} broke off, {len(unanswered)} of them before the reply went out, "
                f"{len(removed)} of those removed and logged; {answered} had their reply and were "
                f"dropped by their sender; left {left}")

    def half_job(self):
        # From an address of its own: the log keeps only the first few breaks of one sender in a
        # while, and the rows before this one break off many transfers from the peer's own.
        sender = self.half_sender()
        reply, made, _ = self.stored_as("first.plt", b"IN;", source=sender)
        if not made:
            return False, f"no job was opened: {reply!r}"
        job = self.station.queue / made[0]
        cut = self.raw(f"START|{made[0]}|half.plt|1000|{self.folder}\n".encode() + b"IN;PU;" * 50,
                       finish=True, source=sender)
        time.sleep(1)
        self.half_jobs.append(str(job))
        lines = [line for line in self.log().splitlines()
                 if "half.plt" in line and str(job) in line and sender in line
                 and "broke off at 300 of 1000 bytes" in line and "stays locked" in line]
        return (cut["reply"].startswith("OK ") and not (job / "half.plt").exists()
                and (job / "lock.lck").exists() and bool(lines),
                f"reply {cut['reply'].strip()[:40]!r}, logged {lines[:1]}")

    def half_sender(self):
        if not getattr(self, "half_address", None):
            self.half_address = f"{self.lan.net}.8"
            link = "b" + self.lan.peer.removeprefix("sfpe")
            lan_station.run("ip", "-n", self.lan.peer, "addr", "add", f"{self.half_address}/24",
                            "dev", link)
        return self.half_address

    def half_jobs_removed_and_logged(self):
        """Once the station has ended: each half job it held is gone, with a line that says so,
        either as the station ended or earlier, once its sender had been silent too long (a few
        seconds here, with an announce period of one)."""
        log = self.log()
        for job in self.half_jobs:
            lines = [line for line in log.splitlines() if job in line]
            logged = any("removed" in line and self.half_sender() in line
                         and ("station ended" in line or "sent nothing more" in line)
                         for line in lines)
            check(not Path(job).exists() and logged,
                  f"the half job {Path(job).name} is removed, and logged with its sender and why"
                  + ("" if logged else f" (it {'is' if Path(job).exists() else 'is not'} there; "
                     f"its lines: {[line[24:200] for line in lines]})"))

    def records(self):
        self.peer("announce", self.host, timeout=30)
        time.sleep(2)
        status = self.peer("status", self.host, timeout=30, tool=lan_station.PEER)
        return bool(status and status[0].get("text")), ""

    def info_unterminated(self):
        answer = self.raw(b"\0\0\0\4\0\0\0\1" + bytes(4) + b"F" * 260, seconds=40)
        return self.process.poll() is None, f"the connection ended: {answer['end']}"

    @staticmethod
    def job_of(reply):
        return reply.split("jobid=")[1].split(")")[0] if reply.startswith("OK ") else None

    def jobs_held_open(self):
        opened, refused = [], 0
        for _ in range(20):
            reply = self.raw(f"LOCK|-1|a.plt|3|{self.folder}\n".encode() + b"IN;",
                             finish=True)["reply"]
            job = self.job_of(reply)
            opened += [job] if job else []
            refused += 0 if job else 1
        prints = self.sends_still(self.neighbour)
        for job in opened:
            self.raw(f"DELETE|{job}|0|0|{self.folder}\n".encode(), seconds=3)
        time.sleep(1)
        left = [job for job in opened if (self.station.queue / job).exists()]
        return (len(opened) == 16 and refused == 4 and prints and not left,
                f"opened {len(opened)}, refused {refused}, printed {prints}, left {left}")

    def never_printed_names(self):
        dots = [self.refused(f"LOCK|-1|{name}|4|{self.folder}\n") for name in (".fill", ".x.plt")]
        reply = self.raw(f"LOCK|-1|order.INI|13|{self.folder}\n".encode() + b"[INFO]\r\nA=1\r\n",
                         finish=True)["reply"]
        job = self.job_of(reply)
        if not job:
            return False, f"the ticket was refused: {reply.strip()[:60]!r}"
        dot_last = self.raw(f"UNLOCK|{job}|.fill2|3|{self.folder}\n".encode() + b"abc",
                            finish=True)["reply"]
        last = self.raw(f"UNLOCK|{job}|b.INI|3|{self.folder}\n".encode() + b"[B]",
                        finish=True)["reply"]
        error = self.station.queue / "Error"
        deadline = time.time() + 90
        kept = []
        while time.time() < deadline:
            kept = sorted(p.name for p in error.glob("*/*.INI")) if error.exists() else []
            if not (self.station.queue / job).exists() and "order.INI" in kept:
                break
            time.sleep(1)
        # However many lines of this sender the rows before wrote, the job's name it.
        folder = str(self.station.queue / job)
        lines = self.log().splitlines()
        named = [kind for kind in ("opened", "is whole") if any(
            folder in line and kind in line and self.lan.peer_address in line for line in lines)]
        # The queue's own lines name the same folder, by which the link's name its sender.
        rejected = [line for line in lines if f"{folder} was not printed" in line]
        return (all(ok for ok, _ in dots) and not dot_last.startswith("OK ")
                and last.startswith("OK ") and not (self.station.queue / job).exists()
                and "order.INI" in kept and len(named) == 2 and bool(rejected),
                f"{[detail for _, detail in dots]}, closed with a dot name {dot_last[:30]!r}, in "
                f"Error {kept}, the lines that name its sender: {named}, the queue's "
                f"{rejected[:1]}")

    def base_not_shared(self):
        base = self.station.home / "drives/c/incoming"
        before = sorted(base.iterdir()) if base.exists() else []
        ok, detail = self.refused("LOCK|-1|plan.plt|4|\n")
        after = sorted(base.iterdir()) if base.exists() else []
        return ok and after == before, f"{detail}, the base folder {[p.name for p in after]}"

    def delete_unanswered(self):
        answer = self.raw(f"DELETE|00000099|0|0|{self.folder}\n".encode(), seconds=10)
        return (answer["reply"] == "" and answer["end"] != "open",
                f"reply {answer['reply'][:40]!r}, the connection {answer['end']}")

    def open_job(self, name="a.plt"):
        reply = self.raw(f"LOCK|-1|{name}|3|{self.folder}\n".encode() + b"IN;", finish=True)
        return self.job_of(reply["reply"])

    def drop(self, jobs):
        for job in jobs:
            self.raw(f"DELETE|{job}|0|0|{self.folder}\n".encode(), seconds=3)

    def descriptors(self):
        pid = self.station_pid()
        open_files = lambda: len(os.listdir(f"/proc/{pid}/fd"))  # noqa: E731
        soft, hard = resource.prlimit(pid, resource.RLIMIT_NOFILE)
        used, logged = open_files(), len(self.log())
        others = self.crowd_addresses()
        jobs, prints = [], []
        resource.prlimit(pid, resource.RLIMIT_NOFILE, (used + 16, hard))
        try:
            jobs = [job for job in (self.open_job() for _ in range(20)) if job]
            holding = open_files()
            crowd = stations.start_child(
                ["ip", "netns", "exec", self.lan.peer, sys.executable, PEER, "crowd", self.host,
                 "7654", b"LOCK|-1|".hex(), "5", "8", "--sources",
                 ",".join([self.lan.peer_address, self.neighbour, others[1]])],
                stdout=subprocess.PIPE, text=True)
            try:
                time.sleep(6)
            finally:
                crowd.kill()
                crowd.wait()
            time.sleep(2)  # the idle connections end
            prints.append(self.sends_still(source=others[0]))
        finally:
            resource.prlimit(pid, resource.RLIMIT_NOFILE, (soft, hard))
            self.drop(jobs)
        prints.append(self.sends_still(source=others[0]))
        lines = self.log()[logged:]
        again = "takes connections again" in lines
        return (len(jobs) == 16 and holding <= used + 4 and all(prints) and again,
                f"{len(jobs)} jobs held with {holding - used} more files open, plain jobs "
                f"{prints}, {'took' if again else 'did not take'} connections again")

    def disk_reserve(self):
        queue, lowest, watching = str(self.station.queue), [1 << 62, 1 << 62], [True]

        def watch():
            while watching[0]:
                disk = os.statvfs(queue)
                lowest[0] = min(lowest[0], disk.f_bavail * disk.f_frsize)
                lowest[1] = min(lowest[1], disk.f_favail)
                time.sleep(0.05)

        # The jobs that earlier rows left open end by their patience, and the entries that they
        # free would count as room that this row did not measure: it starts once none is left.
        settle = time.monotonic() + 90
        while time.monotonic() < settle and any(
                (folder / "lock.lck").exists() for folder in self.station.queue.iterdir()):
            time.sleep(0.5)
        watcher = threading.Thread(target=watch)
        watcher.start()
        job, during, fillers, room, kept = None, None, 0, 0, -1
        try:
            job = self.open_job()
            if not job:
                return False, "no job was opened"
            # Longer than the file takes to reach the reserve however slowly the peer sends on a
            # busy machine: the station, not the time, must end it.
            endless = self.peer("stream", self.host, "7654",
                                f"START|{job}|endless.plt|10|{self.folder}", "45", timeout=90)[0]
            # All but a few hundred of the entries above the reserve are taken beforehand, by
            # names that the queue passes over, so that the small files reach the reserve well
            # within the job's patience however slow the station runs.
            room = os.statvfs(queue).f_favail - RESERVE_ENTRIES
            for index in range(max(0, room - 300)):
                (self.station.queue / f".fill{index}").touch()
                fillers += 1
            room = os.statvfs(queue).f_favail - RESERVE_ENTRIES
            files = self.peer("many", self.host, "7654", self.folder, job, "6000", timeout=240)[0]
            kept = len(list((self.station.queue / job).glob("f*.plt")))
            try:  # refused, or printed: never lost
                during = self.sends_still(source=self.neighbour)
            except RuntimeError as refusal:  # the sender was told, by a reset
                during = f"refused ({str(refusal)[-40:]})"
        finally:
            watching[0] = False
            watcher.join()
            for index in range(fillers):
                (self.station.queue / f".fill{index}").unlink()
            self.drop([job] if job else [])
        time.sleep(1)
        after = self.sends_still(source=self.neighbour)
        slack = 4 << 20  # what writers have under way as the reserve is reached
        return (lowest[0] >= RESERVE_BYTES - slack and lowest[1] >= RESERVE_ENTRIES - 8
                and endless["end"] == "station ended it" and files["taken"] > 0
                and 0 < files["taken"] <= room and kept == files["taken"]  # refused, never cut
                and files["refused"] > 0 and not (self.station.queue / job).exists() and after,
                f"the file was cut after {endless['sent'] >> 20} MB, ended by {endless['end']}; "
                f"{files['taken']} small files taken of {room} entries above the reserve, {kept} "
                f"kept, before {files['refused']} refusals; at least {lowest[0] >> 20} MB and "
                f"{lowest[1]} entries stayed free; a plain job during {during}, after {after}")

    def patience_from_lock(self):
        job = self.open_job("tiny.plt")
        if not job:
            return False, "no job was opened"
        folder, opened, sent = self.station.queue / job, time.monotonic(), 0
        last = opened
        # 30 announce cycles of some 4/3 s each, from the end of the job's last file.
        patience = 30 * 4 / 3 * lan_station.PERIOD
        while folder.exists() and time.monotonic() - opened < patience + 8:
            reply = self.raw(f"START|{job}|tiny{sent}.plt|3|{self.folder}\n".encode() + b"IN;",
                             finish=True)["reply"]
            if reply.startswith("OK "):
                sent, last = sent + 1, time.monotonic()
            time.sleep(4)
        kept = folder.exists() and (folder / "lock.lck").exists()
        # The announce cycles run a little longer than their nominal length on a busy station.
        while folder.exists() and time.monotonic() - last < 2 * patience:
            time.sleep(0.5)
        silent = time.monotonic() - last
        gone = not folder.exists()
        self.drop([] if gone else [job])
        # Printed, its files would be archived; given up, none of them is anywhere.
        printed = sorted(path.name for path in self.station.queue.rglob("tiny*.plt"))
        return (kept and gone and patience - 6 < silent < 2 * patience and not printed,
                f"{sent} tiny files taken over {last - opened:.0f} s, the job "
                f"{'held' if kept else 'gone'} then; it {'was removed' if gone else 'stayed'} "
                f"{silent:.0f} s after its last file; printed {printed}")

    def unlock_while_arriving(self):
        data = lan_station.SAMPLE.read_bytes()
        slow = self.world.root / "peer/arriving-b.plt"
        slow.parent.mkdir(exist_ok=True)
        slow.write_bytes(data * 8)
        job = self.open_job("arriving-a.plt")
        if not job:
            return False, "no job was opened"
        arriving = stations.start_child(
            ["ip", "netns", "exec", self.lan.peer, sys.executable, PEER, "paced", self.host,
             "7654", f"START|{job}|{slow.name}|{len(data) * 8}|{self.folder}", slow, "40"],
            stdout=subprocess.PIPE, text=True)
        try:
            time.sleep(1.5)
            # Over a slow link, the end of a file may still be on its way as its sender's next
            # request comes: the last file waits as long as the other still arrives.
            last = self.raw(f"UNLOCK|{job}|arriving-c.plt|{len(data)}|{self.folder}\n".encode()
                            + data, seconds=70, finish=True)["reply"]
            output, _ = arriving.communicate(timeout=90)
        finally:
            arriving.kill()
            arriving.wait()
        sizes = {"arriving-b.plt": len(data) * 8, "arriving-c.plt": len(data)}
        found = {}
        deadline = time.time() + 40
        while time.time() < deadline:
            # Printed, it is archived; not printed, kept in Error.
            found = {path.name: path.stat().st_size for path in self.station.queue.rglob("arriving-*")
                     if path.is_file() and path.name in sizes}
            if not last.startswith("OK ") or found == sizes:
                break
            time.sleep(0.5)
        ok = last.startswith("OK ") and found == sizes
        if not last.startswith("OK "):
            self.drop([job])
        return ok, f"the last file {last.strip()[:50]!r}; whole: {found}; {output.strip()[:80]}"

    def unlock_after_break(self):
        # From the address of the half job's row, whose breaks the log still writes out.
        sender = self.half_sender()
        data = lan_station.SAMPLE.read_bytes()
        reply, made, _ = self.stored_as("mended-a.plt", data, source=sender)
        if not made:
            return False, f"no job was opened: {reply!r}"
        job, folder = made[0], self.station.queue / made[0]
        send = lambda command, name, size, body: self.raw(  # noqa: E731
            f"{command}|{job}|{name}|{size}|{self.folder}\n".encode() + body, finish=True,
            source=sender)["reply"]
        cut = send("START", "mended-b.plt", len(data) * 2, data)
        logged = len(self.log())
        early = send("UNLOCK", "mended-c.plt", len(data), data)
        time.sleep(1)
        missing = [line for line in self.log()[logged:].splitlines()
                   if "refused" in line and "mended-b.plt" in line and str(folder) in line
                   and sender in line]
        held = ((folder / "lock.lck").exists() and not (folder / "mended-b.plt").exists()
                and not (folder / "mended-c.plt").exists())
        again = send("START", "mended-b.plt", len(data), data)
        last = send("UNLOCK", "mended-c.plt", len(data), data)
        sizes = {f"mended-{name}.plt": len(data) for name in "abc"}
        found = {}
        deadline = time.time() + 40
        while last.startswith("OK ") and time.time() < deadline:
            # Printed, it is archived; not printed, kept in Error.
            found = {path.name: path.stat().st_size for path in self.station.queue.rglob("mended-*")
                     if path.is_file() and path.name in sizes}
            if found == sizes:
                break
            time.sleep(0.5)
        if (folder / "lock.lck").exists():
            self.half_jobs.append(str(folder))  # removed as the station ends
        return (cut.startswith("OK ") and not early.startswith("OK ") and held and bool(missing)
                and again.startswith("OK ") and last.startswith("OK ") and found == sizes,
                f"the cut drawing {cut.strip()[:30]!r}, the early last file {early.strip()[:60]!r}"
                f", locked {held}, logged {missing[:1]}; sent again {again.strip()[:30]!r}, "
                f"closed {last.strip()[:30]!r}, whole {found}")

    # A crowd of addresses, a borrowed name and a flood of lines. ----------------------------------
    def crowd_rows(self):
        return [
            ("lan-crowd-transfer", "LAN stations", "four addresses open eight connections each to "
             "the transfer server, each past its OK, and keep them alive with a byte every 20 s",
             "a plain job from a fifth address prints during and after, and each connection "
             "closed to make room for it is one of the crowd's, the slowest, logged with its "
             "address", self.crowd_transfer, 240),
            ("lan-crowd-info", "LAN stations", "four addresses hold two connections each to the "
             "info server, sending a byte every 5 s", "a plain sites request from a fifth address "
             "is answered", self.crowd_info, 120),
            ("lan-held-jobs-all", "LAN stations", "16 addresses open 16 tiny jobs each, as many "
             "as each may hold, and close none", "a plain job from another address is taken and "
             "prints, and none of theirs is removed for it", self.held_jobs_all, 90),
            ("lan-crowd-wide", "LAN stations", "32 addresses open one transfer each, past its OK, "
             "and trickle 2 KB a second", "a plain job from another address is "
             "taken during and after, and the connection closed for it is logged",
             self.crowd_wide, 60),
            ("lan-info-crowd", "LAN stations", "8 addresses hold one connection each to the info "
             "server with 100 bytes of a record, and connect again when cut", "a plain sites "
             "request from another address is answered", self.info_crowd_wide, 60),
            ("lan-crowd-disk", "LAN stations", f"12 addresses one after another fill the "
             f"{SMALL_DISK_MB} MB queue disk's bytes above its reserve with an open job each, kept "
             "alive by a file trickling into it, while a fair job pauses inside its last file; "
             "then they go away", "the fair job arrives whole and prints; a newcomer is refused "
             "with the reserve's refusal, logged; the crowd's jobs end within the data patience "
             "of its going, and the newcomer's next job takes their room and prints",
             lambda: self.crowd_disk("bytes"), 240),
            ("lan-crowd-entries", "LAN stations", "12 addresses one after another fill the queue "
             "disk's file entries above its reserve (all but 300 of them taken beforehand) with "
             "one-byte files of an open job each, kept alive, while a fair job pauses inside its "
             "last file; then they go away", "the fair job arrives whole and prints; a newcomer is "
             "refused with the reserve's refusal, logged; the crowd's jobs end within the data "
             "patience of its going, and the newcomer's next job takes their room and prints",
             lambda: self.crowd_disk("entries"), 240),
            ("lan-crowd-burst", "LAN stations", "31 addresses burst 128 KB into a new job's file "
             "each, then send a byte every 10 s; ten fresh addresses do the same one after another",
             "a file at 2 KB a second from another address amid them arrives whole and its job "
             "prints; each connection closed to make room is the crowd's", self.crowd_burst, 120),
            ("lan-inodes", "LAN station", "one address opens a job and sends one-byte files into "
             "it until refused", "it takes the file entries down to the reserve and is refused "
             "with the refusal text; a plain job from another address is refused in words while "
             "it holds them, and prints once it drops its job", self.inodes, 90),
            ("lan-borrowed-name", "LAN station", "announces the shared queue of the station under "
             "its own name, from its own address and with no passwords, to a second station",
             "the second station keeps the real address and passwords, knows of the rival, and "
             "its job prints at the real station", self.borrowed_name, 120),
            ("lan-borrowed-name-forged", "LAN station", "announces the shared queue of the station "
             "under the station's own address as the datagrams' IP source, naming its own address "
             "and no passwords, to a second station",
             "the second station keeps the real address and passwords, knows of the rival by the "
             "address it names, and its job prints at the real station",
             lambda: self.borrowed_name("--forge", self.host, "--address", self.neighbour), 120),
            ("lan-names-flood", "LAN station", "announces 99 made-up stations every 50 ms to a "
             "second station from before it starts", "the second station still lists the real "
             "station's queue", self.names_flood, 120),
            ("lan-log-flood", "LAN station", "sends 600 requests that are refused, one connection "
             "each", "the log keeps a few of its lines and counts the rest; a plain job prints",
             self.log_flood, 180),
        ]

    def crowd_addresses(self):
        if not getattr(self, "crowd", None):
            self.crowd = [f"{self.lan.net}.{n}" for n in range(4, 8)]
            link = "b" + self.lan.peer.removeprefix("sfpe")
            for address in self.crowd:
                lan_station.run("ip", "-n", self.lan.peer, "addr", "add", f"{address}/24", "dev",
                                link)
        return self.crowd

    def wide_addresses(self, count, first=0):
        """`count` more addresses of the peer's from the `first` on, for a crowd that takes one
        connection or one job each. A row whose lines are looked for in the log takes addresses
        of its own, of which no other row has filled the log's window."""
        if not getattr(self, "wide", None):
            self.wide = [f"{self.lan.net}.{n}" for n in range(40, 130)]
            link = "b" + self.lan.peer.removeprefix("sfpe")
            for address in self.wide:
                lan_station.run("ip", "-n", self.lan.peer, "addr", "add", f"{address}/24", "dev",
                                link)
        return self.wide[first:first + count]

    def held_jobs_all(self):
        # Addresses of its own: the crowd rows before it had jobs of theirs removed.
        crowd, logged = self.wide_addresses(16, first=72), len(self.log())
        holder = stations.start_child(
            ["ip", "netns", "exec", self.lan.peer, sys.executable, PEER, "locks", self.host,
             "7654", self.folder, "16", "20", "--sources", ",".join(crowd)],
            stdout=subprocess.PIPE, text=True)
        try:
            holding = json.loads(holder.stdout.readline())["holding"]
            during = [self.sends_still(source=self.neighbour) for _ in range(2)]
            output, _ = holder.communicate(timeout=60)
        finally:
            holder.kill()
            holder.wait()
        removed = [line for line in self.log()[logged:].splitlines()
                   if "removed with all it held" in line
                   and any(f" from {address} was removed" in line for address in crowd)]
        return (all(during) and set(holding.values()) == {16} and not removed,
                f"held {sum(holding.values())} jobs, {set(holding.values())} an address; plain "
                f"jobs during {during}; {len(removed)} of theirs removed; {output.strip()[-60:]}")

    def crowd_wide(self):
        line = f"LOCK|-1|wide.plt|1000000|{self.folder}\n".encode()
        logged = len(self.log())
        wide, before = self.wide_addresses(32), self.jobs()
        crowd = stations.start_child(
            ["ip", "netns", "exec", self.lan.peer, sys.executable, PEER, "crowd", self.host, "7654",
             line.hex(), "0", "1", "--sources", ",".join(wide), "--for", "25", "--rate", "2048"],
            stdout=subprocess.PIPE, text=True)
        try:
            self.crowd_taken(crowd, before, 32)
            time.sleep(3)  # each has shown its pace: a span of the pool's pace samples
            during = [self.sends_still(source=self.neighbour) for _ in range(2)]
            crowd.wait(timeout=45)
        finally:
            self.end_crowd(crowd)
        after = self.sends_still(source=self.neighbour)
        lines = self.log()[logged:].splitlines()
        made_room = [line for line in lines if "was closed to make room:" in line
                     and any(f"{address}," in line or f"{address} " in line for address in wide)]
        return (all(during) and after and made_room,
                f"plain jobs during {during}, after {after}; {len(made_room)} closed to make room")

    def info_crowd_wide(self):
        crowd = stations.start_child(
            ["ip", "netns", "exec", self.lan.peer, sys.executable, PEER, "crowd", self.host, "7655",
             (b"\0" * 100).hex(), "0", "1", "--sources", ",".join(self.wide_addresses(8)),
             "--for", "20", "--again"],
            stdout=subprocess.PIPE, text=True)
        try:
            time.sleep(3)
            request = b"\0\0\0\4\0\0\0\1" + bytes(4) + b"C:\\JUV".ljust(260, b"\0")
            answers = [self.raw(request, port=7655, seconds=15, source=self.neighbour)
                       for _ in range(2)]
        finally:
            crowd.kill()
            crowd.wait()
        return (all(len(answer["reply"]) == 272 for answer in answers),
                f"{[len(answer['reply']) for answer in answers]} bytes came back, the connections "
                f"{[answer['end'] for answer in answers]}")

    def inodes(self):
        stranger = self.wide_addresses(1)[0]
        reply = self.raw(f"LOCK|-1|a.plt|3|{self.folder}\n".encode() + b"IN;", finish=True,
                         source=stranger)["reply"]
        job = self.job_of(reply)
        if not job:
            return False, f"no job was opened: {reply.strip()[:60]!r}"
        # All but a few hundred of the entries above the reserve are taken beforehand, by names
        # that the queue passes over, so that the files reach the reserve in a few hundred
        # connections however slow the station runs.
        queue, fillers = self.station.queue, []
        try:
            for index in range(max(0, os.statvfs(queue).f_favail - RESERVE_ENTRIES - 300)):
                fillers.append(queue / f".fill{index}")
                fillers[-1].touch()
            free = os.statvfs(queue).f_favail
            files = self.peer("many", self.host, "7654", self.folder, job, "4000", "--refusals",
                              "3", "--source", stranger, timeout=80)[0]
            left = os.statvfs(queue).f_favail
            during = self.sends(self.neighbour)
        finally:
            self.raw(f"DELETE|{job}|0|0|{self.folder}\n".encode(), seconds=3, source=stranger)
            for filler in fillers:
                filler.unlink()
        time.sleep(1)
        after = self.sends(self.neighbour)
        # First come, first served: all that was free above the reserve, less a few entries that
        # the station's other work (the earlier rows' jobs going) may take or free meanwhile.
        room = free - RESERVE_ENTRIES
        refusal = files["first_refusal"] or ""
        return (room - 10 <= files["taken"] <= room + 10 and left >= RESERVE_ENTRIES - 2
                and not during and after and refusal and not refusal.startswith("OK ")
                and f"|{job}|" in refusal,
                f"{files['taken']} files taken of {room} entries above the reserve, {left} entries "
                f"left, refused with {refusal.strip()[:60]!r}; a plain job while it held them "
                f"{during}, after {after}")

    def crowd_disk(self, kind):
        """First come, first served: a crowd that keeps its jobs alive takes the room above the
        reserve, a job already on its way keeps its own, a newcomer is refused in words, and the
        crowd's jobs give way once they are dead, nothing of them for the data patience."""
        crowd = self.wide_addresses(12, first=41 if kind == "bytes" else 53)
        newcomer = self.wide_addresses(1, first=70 if kind == "bytes" else 71)[0]
        logged, fillers = len(self.log()), []
        if kind == "entries":
            # All but a few hundred of the entries above the reserve are taken beforehand, by names
            # that the queue passes over, so that the crowd fills the rest in a few seconds.
            room = os.statvfs(self.station.queue).f_favail - RESERVE_ENTRIES
            for index in range(max(0, room - 300)):
                fillers.append(self.station.queue / f".fill{index}")
                fillers[-1].touch()
        folder = self.world.root / f"peer/crowd-{kind}"
        folder.mkdir(parents=True, exist_ok=True)
        plan, second = folder / "plan.plt", folder / "second.plt"
        shutil.copyfile(lan_station.SAMPLE, plan)
        second.write_bytes(lan_station.SAMPLE.read_bytes() + b"\n")
        # A fair job on its way before the crowd comes: its last file pauses for 20 s inside.
        fair = stations.start_child(
            ["ip", "netns", "exec", self.lan.peer, sys.executable, fair_rows.FAIR_PEER, "job",
             self.host, self.folder, plan, second, "--stall", "1:1000:20", "--source",
             self.neighbour], stdout=subprocess.PIPE, text=True)
        time.sleep(2)
        holder = stations.start_child(
            ["ip", "netns", "exec", self.lan.peer, sys.executable, PEER, "shares", self.host,
             "7654", self.folder, kind, "60", "--gap", "3", "--vanish", "--sources",
             ",".join(crowd)], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        output, free, refused, jobs, held, sent = "", None, None, {}, {}, {}
        taken, waited = False, None
        try:
            held = json.loads(holder.stdout.readline())
            jobs = held["jobs"]
            disk = os.statvfs(self.station.queue)
            free = (disk.f_bavail * disk.f_frsize - RESERVE_BYTES if kind == "bytes"
                    else disk.f_favail - RESERVE_ENTRIES)
            refused = not self.sends(newcomer)
            # The crowd goes away, its trickling files cut off.
            holder.stdin.close()
            holder.wait(timeout=30)
            stopped = time.monotonic()
            output = holder.stdout.read()
            sent = json.loads(fair.communicate(timeout=60)[0].splitlines()[-1])
            # Dead once nothing of them has come for the data patience, they give way; this
            # station's job patience may end them sooner.
            while not (taken := self.sends(newcomer)) and time.monotonic() - stopped < 130:
                time.sleep(3)
            waited = round(time.monotonic() - stopped)
            while any((self.station.queue / job).exists() for job in jobs.values()) \
                    and time.monotonic() - stopped < 130:
                time.sleep(1)
        finally:
            for process in (holder, fair):
                if process.poll() is None:
                    process.kill()
                    process.wait()
            for filler in fillers:
                filler.unlink()
            left = [f"{source}:{job}" for source, job in jobs.items()
                    if (self.station.queue / job).exists()]
            self.peer("drop", self.host, "7654", self.folder, *left, timeout=60)
        job = sent.get("job")
        outcome = lan_station.outcome_of(self.station, f"{job:08d}", 40) if job else None
        whole = [end.get("sent") for end in sent.get("files", [])]
        lines = self.log()[logged:].splitlines()
        why = "would leave less than the reserve" if kind == "bytes" else "can make only"
        told = [line for line in lines if f"request from {newcomer} was refused" in line
                and why in line]
        gone = [line for line in lines if any(f" from {address} was removed with all it held: "
                                              f"{how}" in line for address in crowd
                                              for how in (f"it gave way to {newcomer}, ",
                                                          "its sender sent nothing more"))]
        return (refused and told and outcome == "" and whole == [plan.stat().st_size,
                                                                 second.stat().st_size]
                and taken and waited <= 130 and len(gone) == len(jobs) and not left,
                f"the crowd held {list(held.get('holding', {}).values())} {kind}, "
                f"{held.get('alive')} kept alive, and left {free} above the reserve; the newcomer "
                f"refused {refused} and told why {told[:1]}; the fair job {job} sent {whole} and "
                f"ended {outcome!r}; the newcomer's job taken {taken} {waited} s after the crowd "
                f"stopped, {len(gone)} of the crowd's {len(jobs)} jobs gone, given way or ended by "
                f"their patience; left {left}; "
                f"{output.strip()[-60:]}")

    def sends(self, source):
        """Whether a plain job from `source` is taken and prints; false when it is refused."""
        try:
            return self.sends_still(source=source)
        except RuntimeError:  # refused, and the sender told by a reset
            return False

    def crowd_burst(self):
        """Bursting connections look fast since they opened; only their pace of late shows that
        they trickle."""
        burst, crowd_sources = 128 << 10, self.wide_addresses(31)
        fresh = self.wide_addresses(10, first=31)
        line = f"LOCK|-1|burst.plt|{2 * burst}|{self.folder}\n".encode().hex()
        folder = self.world.root / "peer/burst"
        folder.mkdir(parents=True, exist_ok=True)
        drawing, ticket = folder / "plan.plt", folder / "order.INI"
        shutil.copyfile(lan_station.SAMPLE, drawing)
        ticket.write_text("[INFO]\r\nProject=amid a bursting crowd\r\n")
        fair_sender, logged = self.wide_addresses(1, 41 + 12 + 12)[0], len(self.log())

        def crowd(sources, stagger):
            return stations.start_child(
                ["ip", "netns", "exec", self.lan.peer, sys.executable, PEER, "crowd", self.host,
                 "7654", line, "10", "1", "--sources", ",".join(sources), "--burst", str(burst),
                 "--stagger", stagger], stdout=subprocess.PIPE, text=True)

        before = self.jobs()
        bursting, sent = [crowd(crowd_sources, "0.02")], {}
        try:
            self.crowd_taken(bursting[0], before, 31)
            time.sleep(3)  # all have burst, and trickle since: a span of the pool's pace samples
            bursting.append(crowd(fresh, "2"))
            answers = self.peer("job", self.host, self.folder, drawing, ticket, "--rate", "2048",
                                "--source", fair_sender, timeout=50, tool=fair_rows.FAIR_PEER)
            sent = answers[0] if answers else {}
        finally:
            # The crowd's jobs, each left with a file broken off, go at once.
            self.end_crowd(*bursting)
        job = sent.get("job")
        outcome = lan_station.outcome_of(self.station, f"{job:08d}", 40) if job else None
        lines = self.log()[logged:].splitlines()
        closed = [line for line in lines if "was closed to make room:" in line]
        crowds = [line for line in closed if any(f"A connection from {address} to" in line
                                                 for address in crowd_sources + fresh)]
        cut = [line for line in lines if fair_sender in line and "broke off" in line]
        whole = [end.get("sent") for end in sent.get("files", [])]
        return (outcome == "" and whole == [drawing.stat().st_size, ticket.stat().st_size]
                and crowds and len(crowds) == len(closed) and not cut,
                f"the fair job {job} sent {whole} bytes in {sent.get('seconds')} s and ended "
                f"{outcome!r}; {len(crowds)} of the {len(closed)} connections closed to make room "
                f"were the crowd's; the fair sender's breaks {cut[:1]}")

    def crowd_taken(self, crowd, before, count, seconds=60):
        """Waits until the crowd holds `count` jobs more than `before`: each of its connections is
        then past its OK, however long a busy machine takes to open them."""
        deadline = time.monotonic() + seconds
        while (len(self.jobs() - before) < count and crowd.poll() is None
               and time.monotonic() < deadline):
            time.sleep(0.2)

    def end_crowd(self, *crowds):
        """Ends the `crowd` peers, and drops every job that they said they opened."""
        opened = []
        for process in crowds:
            process.kill()
            output, _ = process.communicate()
            opened += [f"{said['source']}:{said['opened']}" for said in
                       (json.loads(text) for text in output.splitlines() if text.startswith("{"))
                       if "opened" in said]
        self.peer("drop", self.host, "7654", self.folder, *opened, timeout=60)

    def crowd_transfer(self):
        line = f"LOCK|-1|crowd.plt|1000000|{self.folder}\n".encode()
        logged, before = len(self.log()), self.jobs()
        crowd = stations.start_child(
            ["ip", "netns", "exec", self.lan.peer, sys.executable, PEER, "crowd", self.host, "7654",
             line.hex(), "20", "8", "--sources", ",".join(self.crowd_addresses())],
            stdout=subprocess.PIPE, text=True)
        try:
            self.crowd_taken(crowd, before, 32)
            during = [self.sends_still(source=self.neighbour) for _ in range(3)]
        finally:
            # The crowd is slow, not hostile: it holds its connections until the station needs
            # them, and when it ends it drops the jobs whose files it did not finish, as a sender
            # does.
            self.end_crowd(crowd)
        after = self.sends_still()
        lines = self.log()[logged:].splitlines()
        closed = [line for line in lines if "was closed to make room:" in line]
        made_room = [line for line in closed if any(address in line for address in self.crowd)
                     and "fewest bytes a second" in line]
        return (all(during) and after and made_room and len(made_room) == len(closed),
                f"plain jobs during {during}, after {after}; {len(made_room)} of the crowd's "
                f"{len(closed)} closed to make room, as the slowest")

    def crowd_info(self):
        crowd = stations.start_child(
            ["ip", "netns", "exec", self.lan.peer, sys.executable, PEER, "crowd", self.host, "7655",
             "00", "5", "2", "--sources", ",".join(self.crowd_addresses())],
            stdout=subprocess.PIPE, text=True)
        try:
            time.sleep(3)
            request = b"\0\0\0\4\0\0\0\1" + bytes(4) + b"C:\\JUV".ljust(260, b"\0")
            answer = self.raw(request, port=7655, seconds=40)
        finally:
            crowd.kill()
            crowd.wait()
        # The reply says the list could not be delivered: nobody takes it at the asker.
        return (len(answer["reply"]) == 272, f"{len(answer['reply'])} bytes came back, the "
                                             f"connection {answer['end']}")

    def borrowed_name(self, *claim_options):
        home = self.world.root / "client"
        home.mkdir(exist_ok=True)
        drawing = self.world.root / "peer/borrowed.plt"
        drawing.parent.mkdir(exist_ok=True)
        shutil.copyfile(lan_station.SAMPLE, drawing)
        ticket = drawing.with_name("borrowed.INI")  # the last file, which closes the job
        ticket.write_text("[INFO]\r\nProject=to the real station\r\n")
        preload = os.environ.get("SHOPFLOOR_PRELOAD")
        wrapper = (["env", f"LD_PRELOAD={preload} libstdc++.so.6", "ASAN_OPTIONS=detect_leaks=0"]
                   if preload else [])
        second = stations.start_child(
            [str(part) for part in
             ["ip", "netns", "exec", self.lan.peer, *wrapper, sys.executable,
              ROOT / "tests/station/lanlink/link_station.py", self.bin / "libLanLink.so", home,
              lan_station.STATION_NAME, lan_station.QUEUE_NAME.capitalize(), "--passwords", "",
              "--send", drawing, ticket, "--settle", "4"]],
            stdout=subprocess.PIPE, text=True)
        claim = None
        try:
            # Once the second station has heard the real one, the stranger claims its name.
            if "settling" not in second.stdout.readline():
                raise RuntimeError("the second station never listed the queue")
            claim = stations.start_child(
                ["ip", "netns", "exec", self.lan.peer, sys.executable, PEER, "claim",
                 lan_station.STATION_NAME, lan_station.QUEUE_NAME.capitalize(),
                 self.lan.peer_address, "8", "--source", self.neighbour, *claim_options],
                stdout=subprocess.PIPE, text=True)
            output, _ = second.communicate(timeout=90)
            answer = json.loads(output.splitlines()[-1])
        finally:
            for process in (second, claim):
                if process:
                    process.kill()
                    process.wait()
        real = [int(part) for part in self.host.split(".")]
        job = answer.get("job", -1)
        printed = job > 0 and lan_station.outcome_of(self.station, f"{job:08d}", 90) == ""
        # The stranger announced no password: the real one's still guards the queue.
        return (answer.get("address") == real and answer.get("access") == {"": 0}
                and answer.get("rival") == [int(part) for part in self.neighbour.split(".")]
                and printed,
                f"listed at {answer.get('address')}, access {answer.get('access')}, rival "
                f"{answer.get('rival')}, job {job} printed {printed}")

    def names_flood(self):
        flood = stations.start_child(
            ["ip", "netns", "exec", self.lan.peer, sys.executable, PEER, "names",
             self.lan.peer_address, "99", "45", "--source", self.neighbour],
            stdout=subprocess.PIPE, text=True)
        try:
            time.sleep(1)
            home = self.world.root / "client"
            home.mkdir(exist_ok=True)
            preload = os.environ.get("SHOPFLOOR_PRELOAD")
            wrapper = (["env", f"LD_PRELOAD={preload} libstdc++.so.6",
                        "ASAN_OPTIONS=detect_leaks=0"] if preload else [])
            answer = peer_json(["ip", "netns", "exec", self.lan.peer, *wrapper, sys.executable,
                                ROOT / "tests/station/lanlink/link_station.py",
                                self.bin / "libLanLink.so", home, lan_station.STATION_NAME,
                                lan_station.QUEUE_NAME.capitalize()], timeout=90)
        finally:
            flood.kill()
            flood.wait()
        real = [int(part) for part in self.host.split(".")]
        return (answer.get("listed") and answer.get("address") == real,
                f"listed {answer.get('listed')} at {answer.get('address')}")

    def log_flood(self):
        logged = len(self.log())
        line = f"LOCK|-1|x.plt|-5|{self.folder}"
        answer = self.peer("flood", self.host, "7654", line, "600", timeout=170)[0]
        ours = [line for line in self.log()[logged:].splitlines()
                if self.lan.peer_address in line]
        return (answer["replies"] >= 590 and len(ours) <= 20 and self.sends_still(),
                f"{answer['replies']} refusals, {len(ours)} lines of the sender in the log")

    # The sending side: the real library in the station's namespace, once the station is gone.
    def client_rows(self):
        return [
            ("lan-endless-reply", "LAN station", "answers a send with bytes without a line end, "
             "without end", "the send fails, in its time", lambda: self.client("endless"), 120),
            ("lan-trickling-reply", "LAN station", "answers a send a byte every two seconds",
             "the send fails within the reply patience", lambda: self.client("trickle"), 120),
            ("lan-silent-after-ok", "LAN station", "says OK, takes the file and never closes",
             "the send fails within the data patience", lambda: self.client("silent-ok"), 220),
            ("lan-sites-traversal", "LAN station", "delivers the sites list under names that "
             "climb out of the folder and under an absolute name",
             "each lands in the asked folder under its last name, or is refused",
             lambda: self.client("info-deliver"), 120),
            ("lan-sites-huge", "LAN station", "answers the sites request with a list of 200 MB",
             "the list is refused and the old copy stays", lambda: self.client("info-huge"), 150),
            ("lan-sites-trickle", "LAN station", "answers the sites request a byte every two "
             "seconds", "the request fails within the reply patience",
             lambda: self.client("info-trickle"), 120),
        ]

    def client(self, mode):
        home = self.world.root / "client"
        home.mkdir(exist_ok=True)
        drawing = home / "plan.plt"
        drawing.write_bytes(b"IN;PU;")
        asked = home / "drives/c/JUV"
        asked.mkdir(parents=True, exist_ok=True)
        if mode == "info-huge":
            (asked / "ploviweb.ini").write_bytes(b"[Old]\r\n")
        port = "7655" if mode.startswith("info") else "7654"
        # The hostile server outlasts every patience of the sender.
        server = stations.start_child(["ip", "netns", "exec", self.lan.peer, sys.executable, PEER,
                                       "serve", port, mode, "170"], stdout=subprocess.PIPE, text=True)
        try:
            # The sender starts once the server listens, however long a busy machine takes.
            if "listening" not in server.stdout.readline():
                raise RuntimeError("the hostile server never listened")
            arguments = (["sites", self.lan.peer_address, r"C:\JUV"] if mode.startswith("info")
                         else ["send", self.lan.peer_address, r"C:\incoming", drawing])
            answer = self.peer(self.bin / "libLanLink.so", home, *arguments, timeout=200,
                               tool=CLIENT, namespace=self.lan.station)
        finally:
            server.kill()
            served, _ = server.communicate()
        answer = answer[0] if answer else {}
        if mode == "info-huge":
            kept = (asked / "ploviweb.ini").read_bytes() if (asked / "ploviweb.ini").exists() else b""
            # The keeper's own reply says 0, whatever the station took.
            return (kept == b"[Old]\r\n" and "the station ended it" in served,
                    f"result {answer.get('result')}, the old copy "
                    f"{'stays' if kept == b'[Old]' + bytes([13, 10]) else 'went'}, {served.strip()}")
        if mode == "info-deliver":
            landed = sorted(path.name for path in asked.iterdir())
            return (set(landed) <= {"delivered.ini", "delivered-absolute.ini"},
                    f"result {answer.get('result')}, in the folder {landed}, {served.strip()}")
        limit = 45 if mode in ("trickle", "info-trickle") else 150
        return (answer.get("result", 1) <= 0 and answer.get("seconds", 999) < limit,
                f"result {answer.get('result')} after {answer.get('seconds')} s")

    def stop(self):
        self.process.terminate()
        code = self.process.wait(30)
        return code


def lan_row_names(world):
    """The names of the LAN rows, from a table made without a LAN."""
    table = LanRows.__new__(LanRows)
    table.world, table.folder, table.host = world, "<shared folder>", "<station>"
    return [row[0] for row in table.rows() + table.crowd_rows() + table.client_rows()
            + fair_rows.FairRows(table).rows_of_table()
            + [fair_rows.FairRows(table).stopping_row()]
            + fair_rows.BoundedRows(table).rows_of_table()]


def left_out(row, tests):
    """Why the row cannot run in this build, if it cannot."""
    if row[0] in NEEDS_PLAIN_RUNTIME and os.environ.get("SHOPFLOOR_PRELOAD"):
        return ("the sanitizers' runtime in the station needs descriptors of its own to check "
                "memory, and fails once there are none")
    if row[0] in NEEDS_WINDOW_TESTS and not (tests and (Path(tests) / "sending_ui_test").exists()):
        return "its sending station is a window test, which this build has not built"
    return None


def lan(world, bin_folder, chosen, own_network, tests):
    if not own_network:
        print(f"skipped: {lan_station.NO_NAMESPACES}")
        for name in lan_row_names(world):
            if not chosen or name in chosen:
                results.append((name, "LAN station", "skip"))
        return False
    bounded = BoundedStation(world, bin_folder, chosen)
    if chosen and not set(chosen) - set(bounded.chosen):
        bounded.finish()
        return True
    rows = LanRows(world, bin_folder)
    rows.tests = tests
    fair = fair_rows.FairRows(rows)
    try:
        # The last row stops the station itself.
        for row in rows.rows() + rows.crowd_rows() + fair.rows_of_table() + [fair.stopping_row()]:
            if chosen and row[0] not in chosen:
                continue
            if why := left_out(row, tests):
                print(f"skipped: {row[0]}, since {why}")
                results.append((row[0], row[1], "skip"))
                continue
            run_row(world, row, [] if row == fair.stopping_row() else [rows.process])
        code = rows.stop()
        rows.half_jobs_removed_and_logged()
        if not check(code in (0, -signal.SIGTERM), "the station ends as it is told"):
            # The sanitizers, and the program itself, say why on the station's standard error.
            print(f"It ended with {code}; its standard error ends:")
            print((rows.station.home / "stdout.log").read_text(errors="replace")[-12000:])
        for row in rows.client_rows():
            if not chosen or row[0] in chosen:
                run_row(world, row, [])
    finally:
        fair.close()
        rows.close()
        bounded.finish()
    return True


class BoundedStation:
    """A station whose lanlink.ini sets bounds of its own, beside the table's: its rows run first,
    and its slow job is on its way while the table's rows run."""

    def __init__(self, world, bin_folder, chosen):
        self.world, self.rows = world, None
        table = fair_rows.BoundedRows(LanRows.__new__(LanRows)).rows_of_table()
        self.chosen = [row[0] for row in table if not chosen or row[0] in chosen]
        if not self.chosen:
            return
        self.rows = LanRows(world, bin_folder, "bounded", fair_rows.bounded_settings())
        fair = fair_rows.BoundedRows(self.rows)
        self.slow, *others = fair.rows_of_table()
        if self.slow[0] in self.chosen:
            fair.start_slow_job()
        for row in others:
            if row[0] in self.chosen:
                run_row(world, row, [self.rows.process])

    def finish(self):
        if not self.rows:
            return
        try:
            if self.slow[0] in self.chosen:
                run_row(self.world, self.slow, [self.rows.process])
            code = self.rows.stop()
            check(code in (0, -signal.SIGTERM), "the bounded station ends as it is told")
        finally:
            self.rows.close()


# The document service rows: the publishing host, as the CAD program's plug-in drives it, against
# a stand-in that answers with faults of its own. ------------------------------------------------

class ServiceRows:
    def __init__(self, world, bin_folder):
        self.world, self.bin = world, bin_folder
        self.home, self.state = world.root / "publisher", world.root / "service"
        self.state.mkdir()
        self.home.mkdir()
        world.ours.append(self.home)
        world.theirs.append(self.state)
        certificate, key = service_store.make_certificate(self.state, ["127.0.0.1"])
        self.certificate = certificate
        service_store.write_store(self.state, "alice", SERVICE_PASSWORD)
        self.service = stations.start_child(
            [sys.executable, DOC_SERVICE, "--state", self.state, "--cert", certificate, "--key",
             key], stdout=subprocess.PIPE, text=True)
        self.port = int(self.service.stdout.readline().split()[1])

    def close(self):
        self.service.kill()
        self.service.wait()

    def host(self, fault, *command):
        faults = self.state / "faults.json"
        faults.write_text(json.dumps(fault))
        environment = {**os.environ, "SHOPFLOOR_HOME": str(self.home), "QT_QPA_PLATFORM":
                       "offscreen", "NETPUB_HOST_PASSWORD": SERVICE_PASSWORD,
                       "SSL_CERT_FILE": str(self.certificate)}
        try:
            result = stations.run_child([self.bin / "NetPublishHost", "--host",
                                         f"127.0.0.1:{self.port}", "--user", "alice", *command],
                                        capture_output=True, text=True, timeout=100, env=environment,
                                        cwd=self.home)
        finally:
            faults.unlink()
        return result

    def fails(self, fault):
        result = self.host(fault, "container", service_store.ISSUE)
        line = next((line for line in result.stdout.splitlines()
                     if line.startswith("GetQLNSInfo")), "")
        return (result.returncode >= 0 and line and not line.endswith("0x00000000"),
                f"exit {result.returncode}, {line or result.stderr.strip()[-200:]!r}")

    def rows(self):
        return [
            ("service-plain", "document service", "answers as it should", "the container is "
             "read", lambda: self.both_ways(), 120),
            ("service-endless-body", "document service", "goes on after the last field of its "
             "reply with bytes that never end", "the call fails in its time",
             lambda: self.fails({"kind": "endless"}), 120),
            ("service-wrong-length", "document service", "sends a text whose length says 2 GB "
             "and ends the body after 16 bytes", "the call fails, and memory grows only as bytes "
             "arrive", lambda: self.fails({"kind": "length"}), 120),
            ("service-cut-body", "document service", "stops its reply half-way",
             "the call fails", lambda: self.fails({"kind": "cut"}), 120),
        ]

    def both_ways(self):
        result = self.host({}, "container", service_store.ISSUE)
        return ("GetQLNSInfo" in result.stdout and "0x00000000" in result.stdout,
                result.stdout.strip()[-200:])


def service(world, bin_folder, chosen):
    rows = ServiceRows(world, bin_folder)
    try:
        for row in rows.rows():
            if not chosen or row[0] in chosen:
                run_row(world, row, [rows.service])
    finally:
        rows.close()


# Rows that run in test programs: the hosted browser with the real pages, the accounting queries,
# the web project's servers and the document service client's files. -------------------------------

def test_program_rows(tests):
    def gtest(program, pattern):
        def step():
            environment = {**os.environ, "QT_QPA_PLATFORM": "offscreen",
                           "QTWEBENGINE_DISABLE_SANDBOX": "1"}
            result = stations.run_child([str(tests / program), f"--gtest_filter={pattern}"],
                                        capture_output=True, text=True, timeout=280, env=environment)
            return (result.returncode == 0 and "[  PASSED  ]" in result.stdout,
                    result.stdout.strip().splitlines()[-1] if result.stdout.strip() else
                    result.stderr[-300:])
        step.program = program
        return step

    return [
        ("order-form-markup", "work-order customer", "types markup, a closing script tag and a "
         "script, quotes, braces and a placeholder into the order texts",
         "the receipt page shows them as text and runs none of it",
         gtest("orderforms_dialog_test",
               "WODialog.HostileOrderTextsShowLiterallyAndRunNothing"), 300),
        ("order-form-foreign-page", "a page elsewhere", "posts an order to the work-order host "
         "from a page outside the station's pages", "the order is refused and nothing changes",
         gtest("orderforms_dialog_test", "WODialog.APageFromElsewhereCannotPostAnOrder"), 300),
        ("report-control-served-page", "a web server", "serves a page over HTTP that asks the "
         "report control for the accounting data", "the page gets no report control; the same "
         "page from the program folder does",
         gtest("logs_ui_test", "*LocalExportPageRunsTheControlAndAServedOneCannot"), 300),
        ("web-project-names", "web project", "hands out a fetch that names a folder outside "
         "its store, and an archive that is no archive", "the fetch is refused, and no job "
         "folder is left that a queue could take",
         gtest("webproject_test", "WebProject.AFetchedFolder*:WebProject.EachFetchedFile*"),
         300),
        ("service-traversal-name", "document service", "names a file it sends ../escaped.bin, "
         "\"..\", sub/x.bin or C:evil.bin, flips a byte, cuts it off, or runs on without end",
         "the file is refused and the old one stays, with nothing beside it",
         gtest("qlnsclient_test", "SessionTest.AServerChosenNameStaysInTheFolder:"
               "SessionTest.AFailedDownloadLeavesTheOldFileAndNoOther"), 300),
        ("query-sql", "a query file", "puts SQL into a query's columns, sort column and "
         "criterion, and quotes and markup into its criterion value",
         "the statement stays the one the query asks for; the database is unchanged; the text "
         "shows as text", gtest("ledger_reports_test", "CustomQueries.*"), 300),
    ]


def wanted(chosen, prefix):
    return not chosen or any(name.startswith(prefix) for name in chosen)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin")
    parser.add_argument("--tests")
    parser.add_argument("rows", nargs="*")
    args = parser.parse_intermixed_args()
    bin_folder = Path(args.bin).resolve()
    stations.end_on_sigterm()  # so that the namespaces go
    stations.require_tools("openssl", *lan_station.TOOLS)
    # All the rows run in the namespaces that the LAN rows need.
    own_network = wanted(args.rows, "lan-") and lan_station.enter_own_network()
    ran = False
    with tempfile.TemporaryDirectory(prefix="shopfloor-hostile-") as folder:
        world = World(Path(folder))
        if args.tests and wanted(args.rows, ""):
            os.environ["TMPDIR"] = str(world.root / "tmp")
            (world.root / "tmp").mkdir()
            world.ours.append(world.root / "tmp")
            tests = Path(args.tests).resolve()
            for row in test_program_rows(tests):
                if args.rows and row[0] not in args.rows:
                    continue
                program = row[4].program
                if not (tests / program).exists():  # window tests are not in every build
                    print(f"skipped: {row[0]}, since {program} was not built")
                    results.append((row[0], row[1], "skip"))
                    continue
                run_row(world, row, [])
                ran = True
        if wanted(args.rows, "service-"):
            service(world, bin_folder, args.rows)
            ran = True
        if wanted(args.rows, "lan-"):
            ran = lan(world, bin_folder, args.rows, own_network, args.tests) or ran
        no_clear_passwords(world)
    print("\n".join(f"{result:5} {name} ({peer})" for name, peer, result in results))
    print(f"{len(failures)} failed" if failures else "all passed")
    left_out = [name for name, _, result in results if result == "skip"]
    if failures:
        return 1
    if not ran or left_out:
        # A run that left rows out has not shown what they guard.
        print(f"{len(left_out)} rows were left out: {', '.join(left_out)}")
        return SKIPPED
    return 0


if __name__ == "__main__":
    sys.exit(main())
