#!/usr/bin/env python3
"""Runs the real programs through faults, and checks that no job is lost.

    faults.py BIN [--jobs N] [--seed S] [--roads ROAD,...] [--service-address A] [--keep]

Mixed jobs, one in ten damaged, go with accounting on through three queues: two print to files,
one through the print host. Meanwhile ShopFloor and plotter are killed at random and started again,
one output folder turns unwritable for a while, and some jobs are copied into their queue slowly.
At the end every job is printed or whole in its queue's Error folder, every output file is whole,
every sheet of a printed job is accounted, the settings and databases open, and the programs have
not grown in memory or open files. It prints what it found, how often a job cut off by a kill
printed again, and for each undamaged job in Error the fault that met it and why it failed, which
must be a failure of its print that the station names; it exits nonzero on a fault. BIN is the
folder of the built programs.

Beside the queues run the roads that --roads names (all by default; "none" for the queues
alone): "publishing" publishes drawings to the document service stand-in while it is killed,
answers with errors and stalls (publishing_road.py); "receipts" brings jobs with work orders into a
fourth queue, whose receipts print unattended on the station's printer (receipts_road.py); and
"lan" sends jobs over the LAN link between the station and a second station, which is killed while
the link drops (lan_road.py). Every job number falls to the queues or to one road in turn; each
road checks its own jobs, and the run reports, for the queues and each road, why each undamaged job
failed (road.py says what a road gives the run).

Where each program runs: with the LAN road, the whole run goes on in a network namespace of its
own, with its own mounts, /run and host name (PLOTA), entered as root or as root of a user
namespace before anything starts. There ShopFloor, plotter, the service stand-in and the
publishing host NetPublishHost, the receipts road's print server (cupsd, on a socket in the station
folder) and the DDE client that sends the station's LAN jobs all run as they would without it,
reaching each other on its loopback and in the station folder. Only the second station, another
ShopFloor (host name PLOTB), and the DDE client that drives it run in a second network namespace,
joined to the first by a veth pair slowed to 2 Mbit/s. Where no namespace can be had, the LAN road
is left out, or the run is skipped with exit 77 when the road was asked for by name. The stand-in
listens on --service-address, 127.0.0.1 by default: the run's address on the link lets a station in
the second namespace reach it too.

The jobs go in three stretches: in the first both programs are killed, in the second only plotter,
so that ShopFloor lives through it, in the third only ShopFloor, so that plotter does. Growth is
judged on those two long lives, each at rest (every job over) after a warm-up and at the end.
"""

import argparse
import configparser
import hashlib
import os
import random
import re
import shutil
import signal
import sqlite3
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path
from xml.etree import ElementTree

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "scripts"))
sys.path.insert(0, str(ROOT / "tests/station/lanlink"))
import station as stations  # noqa: E402
import lan_road  # noqa: E402
import second_station  # noqa: E402
import publishing_road  # noqa: E402
import receipts_road  # noqa: E402

ROADS = {"publishing": publishing_road.PublishingRoad, "receipts": receipts_road.ReceiptsRoad,
         "lan": lan_road.LanRoad}
SKIPPED = 77
STATION_NAME = "PLOTA"

MARJEL = 0x80  # a roll plotter, driven by the print engine
JOB_MARKER = 0xED34FC8C  # the first word of a job file, before its version and header length
JOB_NOTE_FIELD = slice(12 + 4915, 12 + 4915 + 40)  # the job's note, in its header
SAMPLES = sorted((ROOT / "data/samples").iterdir())
SECONDS_PER_JOB = 120
FAULT_REACH = 60  # seconds after a fault in which a job's failure is put down to it
# What an undamaged job may fail of, in each fault: its print did fail, and the station says so.
# Any other failure of an undamaged job is a fault of the station.
GOOD_JOB_FAILURES = {
    # Its sheets have nowhere to go.
    "unwritable": r"is a file, not a folder",
    # Its turn came while the print host was down: the station then prints directly, and has no
    # plotter of its own.
    "kill plotter": r"has no plotter",
    # The print host had it when the station ended; what became of it is not known.
    "kill shopfloor": r"was closed before the job was over",
}
GOOD_JOB_FAILURES["a kill earlier on"] = "|".join(
    GOOD_JOB_FAILURES[kind] for kind in ("kill plotter", "kill shopfloor"))


def damaged(file, rng, folder):
    """A copy of a sample, cut short or with noise in its body, or bytes that are no drawing."""
    data = bytearray(file.read_bytes())
    kind = rng.choice(("cut", "noise", "garbage"))
    if kind == "cut":
        data = data[: rng.randrange(len(data) // 8, len(data) // 2)]
    elif kind == "noise":
        for _ in range(64):
            data[rng.randrange(200, len(data))] = rng.randrange(256)
    else:
        data = bytearray(rng.randbytes(rng.randrange(200, 4000)))
    copy = folder / f"{kind}_{file.name}"
    copy.write_bytes(bytes(data))
    return copy


class Program:
    """One of the station's programs, which the run kills and starts again."""

    def __init__(self, command, environment, log):
        self.command, self.environment, self.log = command, environment, log
        self.name = Path(command[0]).name
        self.process = None
        self.starts = 0
        self.kills = 0
        self.refusals = 0

    def start(self):
        self.process = stations.start_child(self.command, env=self.environment,
                                            stdin=subprocess.DEVNULL,
                                            stdout=self.log, stderr=self.log)
        self.starts += 1
        self.born = time.monotonic()

    def usage(self):
        """(pid, resident kB, open files) of the running process, or None."""
        if not self.process or self.process.poll() is not None:
            return None
        try:
            status = Path(f"/proc/{self.process.pid}/status").read_text()
            files = len(os.listdir(f"/proc/{self.process.pid}/fd"))
        except OSError:
            return None
        return self.process.pid, int(re.search(r"VmRSS:\s+(\d+)", status)[1]), files

    def pooled_threads(self):
        """The workers of Qt's shared thread pool, which a print starts, one a core. Each holds its
        event loop's descriptor until it retires, 30 seconds after its last work: an open file
        that is no leak."""
        try:
            return sum(1 for task in Path(f"/proc/{self.process.pid}/task").iterdir()
                       if (task / "comm").read_text().strip() == "Thread (pooled)")
        except OSError:
            return 0

    def kill(self):
        self.kills += 1
        self.process.send_signal(signal.SIGKILL)
        self.process.wait()
        self.process = None  # down until started again

    def stop(self):
        self.process.terminate()
        try:
            self.process.wait(60)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()

    def ensure_running(self):
        """A print host does not start while the main program runs an engine of its own, which it
        does when it finds no host; it is tried again now and then."""
        if not self.process or self.process.poll() is None or time.monotonic() - self.born < 20:
            return
        self.refusals += 1
        self.start()


class Run:
    def __init__(self, bin_folder, home, options):
        self.rng = random.Random(options.seed)
        self.options = options
        self.home = home
        bin_folder = Path(bin_folder).resolve()
        self.bin = bin_folder
        self.queues = [stations.Station(bin_folder / "ShopFloor", home, f"QUEUE{n}", f"SHEETS{n}")
                       for n in (1, 2, 3)]
        self.environment = {**self.queues[0].environment, "DISPLAY": "", "WAYLAND_DISPLAY": "",
                            "QT_QPA_PLATFORM": "offscreen"}
        self.log = open(home / "programs.log", "ab")
        self.roads = [ROADS[name](self) for name in options.roads]
        for road in self.roads:
            self.environment.update(road.environment())
            self.queues += road.queues()
        self.shopfloor = self.program([bin_folder / "ShopFloor",
                                       *(q.queue_file for q in self.queues)], self.environment)
        self.host = self.program([bin_folder / "plotter", "--output", "files", "--accounting",
                                  "sheets"], self.environment)
        self.jobs = {}  # name: (queue, [(file name, sha256)], damaged)
        self.outcomes = {}
        self.at_kill = {}  # name of a job that was waiting or printing at a kill: count
        self.spells = 0  # of the unwritable output folder
        self.events = []  # (wall clock from, to, kind) of every fault, for what it did to jobs
        self.slow = 0
        self.rest = {}  # program name: [(pid, kB, open files)] at rest, in its long life
        self.peak = {}  # program name: the most resident kB seen
        self.faults = []
        self.started = time.monotonic()

    damaged = staticmethod(damaged)

    def program(self, command, environment):
        return Program(command, environment, self.log)

    def programs(self):
        return [self.shopfloor, self.host] + [p for road in self.roads for p in road.programs]

    def road_of(self, number):
        """The road whose job this is; None for the queues, which take three numbers in a row."""
        slot = number % (3 + len(self.roads))
        return self.roads[slot - 3] if slot >= 3 else None

    def road_of_job(self, name):
        return self.road_of(int(name.removeprefix("job")))

    def pick_sources(self, scratch, rng):
        """One to three samples, and whether the first is a damaged copy."""
        sources = rng.sample(SAMPLES, rng.randint(1, min(3, len(SAMPLES))))
        bad = rng.random() < 0.1
        if bad:
            sources[0] = damaged(sources[0], rng, scratch)
        return sources, bad

    def set_up(self):
        plotter = {"WriteToQueue": "Yes", "WriteJobFile": "Yes", "MinLength": 0,
                   "ReverseCollation": "No"}
        for number, queue in enumerate(self.queues):
            queue.set_up(stations.AUTO_PRINT | stations.NO_FLASH, {"UnattendedMode": "Yes"},
                         {**plotter, **({"DefaultPrinter": MARJEL} if number == 2 else {})})
            queue.sheets.mkdir(parents=True, exist_ok=True)
        stations.write_ini(self.home / "windows/size.ini",
                           STD_PAPER_SIZES={f"SIZE_{group}_ACTIVE": 0 for group in "ABCD"})
        for road in self.roads:
            road.set_up()
        self.host.start()
        time.sleep(2)
        self.shopfloor.start()

    def make_job(self, number, scratch):
        if road := self.road_of(number):
            road.make_job(number, scratch)
        else:
            self.make_queue_job(number, scratch, self.queues[number % 3])

    def make_queue_job(self, number, scratch, queue, order=None):
        """A job of one to three drawings, with `order` beside its project in the order part of
        its ticket."""
        name = f"job{number:05}"
        sources, bad = self.pick_sources(scratch, self.rng)
        files = [(f"{name}_{i}_{file.name}", hashlib.sha256(file.read_bytes()).hexdigest())
                 for i, file in enumerate(sources)]
        self.jobs[name] = (queue, files, bad)
        order = {"Project": name, "Company": "Faults", **(order or {})}
        if self.rng.random() < 0.15:
            self.slow += 1
            self.copy_slowly(queue, name, sources, files, order)
        else:
            folder = Path(tempfile.mkdtemp(dir=self.home))
            for source, (copy, _) in zip(sources, files):
                shutil.copyfile(source, folder / copy)
            stations.write_ini(folder / f"{name}.INI", INFO=order,
                               JOB={"SameAsDrawingSize": "Yes", "Scale": 1})
            folder.rename(queue.queue / name)

    def copy_slowly(self, queue, name, sources, files, order):
        """Writes the job in place, a piece every second, as a slow network copy does."""
        folder = queue.queue / name
        folder.mkdir()
        stations.write_ini(folder / f"{name}.INI", INFO=order,
                           JOB={"SameAsDrawingSize": "Yes", "Scale": 1})
        for source, (copy, _) in zip(sources, files):
            data = source.read_bytes()
            with open(folder / copy, "wb") as out:
                for start in range(0, len(data), max(1, len(data) // 4)):
                    out.write(data[start:start + max(1, len(data) // 4)])
                    out.flush()
                    self.tick(1)

    def tick(self, seconds):
        """Waits, watching the programs."""
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            for program in (self.shopfloor, self.host):
                program.ensure_running()
            for road in self.roads:
                road.tick()
            for program in self.programs():
                if usage := program.usage():
                    self.peak[program.name] = max(self.peak.get(program.name, 0), usage[1])
            time.sleep(min(0.5, max(0, end - time.monotonic())))

    def pending(self):
        return [name for name in self.jobs if name not in self.outcomes]

    def collect(self):
        for name in self.pending():
            road = self.road_of_job(name)
            result = road.outcome(name) if road else self.jobs[name][0].outcome(name)
            if result is not None:
                self.outcomes[name] = result

    def in_flight(self):
        """The jobs that a kill now may cut off: in a queue, and not over."""
        self.collect()
        return self.pending()

    def fault(self, kind):
        began = time.time()
        self.inject(kind)
        self.events.append((began, time.time(), kind))

    def inject(self, kind):
        if road := next((road for road in self.roads if kind in road.faults), None):
            road.inject(kind)
        elif kind.startswith("kill"):
            program = self.shopfloor if kind == "kill shopfloor" else self.host
            for name in self.in_flight():
                if program is self.shopfloor or self.jobs[name][0] is self.queues[2]:
                    self.at_kill[name] = self.at_kill.get(name, 0) + 1
            program.kill()
            self.tick(self.rng.uniform(0, 3))
            program.start()
        elif kind == "unwritable":
            self.spells += 1
            sheets = self.queues[1].sheets
            away = sheets.with_name(sheets.name + ".away")
            sheets.rename(away)
            sheets.write_text("not a folder\n")  # unwritable even for root
            self.tick(self.rng.uniform(10, 30))
            sheets.unlink()
            away.rename(sheets)

    def run(self):
        self.set_up()
        count = self.options.jobs
        kinds = ["kill shopfloor", "kill plotter", "unwritable"]
        # Who lives through a stretch, and the faults of that stretch.
        stretches = [(None, kinds), (self.shopfloor, kinds[1:]), (self.host, kinds[::2])]
        with tempfile.TemporaryDirectory(dir=self.home) as scratch:
            for number, (survivor, faults) in enumerate(stretches):
                numbers = range(number * count // 3 + 1, (number + 1) * count // 3 + 1)
                survivors = [survivor] if survivor else []
                for road in self.roads:
                    faults = faults + [kind for kind, when in road.faults.items() if number in when]
                    survivors += road.programs if road.long_life == number else []
                # Warm once each road has had a job: its first may load what stays loaded.
                warm = max([numbers[max(1, len(numbers) // 10) - 1]] + [
                    next((job for job in numbers if self.road_of(job) is road), 0)
                    for road in self.roads]) if numbers else None
                first = self.rng.sample(faults, len(faults))  # even a short run meets each fault
                for job in numbers:
                    self.make_job(job, Path(scratch))
                    self.tick(self.rng.uniform(0, self.options.pace))
                    self.collect()
                    if self.rng.random() < self.options.faults:
                        self.fault(first.pop() if first else self.rng.choice(faults))
                    if job == warm:
                        for program in survivors:
                            self.at_rest(program)
                    if job % 50 == 0:
                        self.progress()
                for kind in first:
                    self.fault(kind)
                for program in survivors:
                    self.at_rest(program)
        self.drain()
        self.progress()
        self.shopfloor.stop()
        self.host.stop()
        for road in self.roads:
            road.stop()
        self.end_strays()
        return self.check()

    def every_pending(self):
        return self.pending() + [name for road in self.roads for name in road.pending()]

    def drain(self):
        """Waits until every job is over, while the station keeps getting through them."""
        deadline = time.monotonic() + SECONDS_PER_JOB
        done = len(self.every_pending())
        while self.every_pending() and time.monotonic() < deadline:
            self.tick(1)
            self.collect()
            if len(self.every_pending()) < done:
                done, deadline = len(self.every_pending()), time.monotonic() + SECONDS_PER_JOB

    def at_rest(self, program):
        """Notes what a program holds when it has nothing to do: every job is over."""
        self.drain()
        self.tick(5)
        settled = time.monotonic() + 60
        while program.usage() and program.pooled_threads() and time.monotonic() < settled:
            self.tick(1)
        if usage := program.usage():
            self.rest.setdefault(program.name, []).append(usage)

    def progress(self):
        printed = sum(1 for result in self.outcomes.values() if result == "")
        print(f"{time.monotonic() - self.started:6.0f} s: {len(self.jobs)} jobs, {printed} printed, "
              f"{len(self.outcomes) - printed} in Error, {len(self.pending())} waiting; kills "
              f"{self.shopfloor.kills} ShopFloor, {self.host.kills} plotter; {self.spells} "
              f"unwritable, {self.slow} slow; {self.usage_text()}", flush=True)

    def usage_text(self):
        return ", ".join(f"{program.name} {usage[1] // 1024} MB {usage[2]} files"
                         for program in self.programs() if (usage := program.usage()))

    def end_strays(self):
        """Any process still running on this station is one that escaped the run's control."""
        marker = f"SHOPFLOOR_HOME={self.home}".encode()
        for entry in Path("/proc").iterdir():
            try:
                if entry.name.isdigit() and marker in (entry / "environ").read_bytes().split(b"\0"):
                    program = (entry / "cmdline").read_bytes().split(b"\0")[0].decode()
                    self.faults.append(f"{program} ({entry.name}) was left running")
                    os.kill(int(entry.name), signal.SIGKILL)
            except OSError:
                pass

    def check(self):
        printed = [name for name, result in self.outcomes.items() if result == ""]
        failed = {name: result for name, result in self.outcomes.items() if result}
        for name in self.pending():
            self.faults.append(f"{name} is lost: neither printed nor in Error")
        for name, reason in failed.items():
            if (road := self.road_of_job(name)) is None or road.whole_in_error(name):
                self.check_in_error(name, reason)
        accounted = self.accounted()
        again = 0
        unsheeted = []
        for name in printed:
            queue, files, _ = self.jobs[name]
            sheets = self.sheets_of(queue, name)
            # A drawing's sheets bear its number: job00001_2_plan.TIF, job00001_2_plan_P1.TIF. A
            # road's job may go without some of the drawings that it was made of.
            number = lambda file: int(file.split("_")[1])  # noqa: E731
            missing = {number(file) for file, _ in files} - {number(sheet.name) for sheet in sheets}
            if missing:
                unsheeted.append(name)
                self.faults.append(f"{name} was printed, but no sheet of its drawings "
                                   f"{sorted(missing)} came out")
            # A sheet printed again is accounted again; each must be accounted at least once.
            distinct = len({sheet.name for sheet in sheets})
            if accounted.get(name, 0) < distinct:
                self.faults.append(f"{name} was printed as {distinct} sheets, "
                                   f"{accounted.get(name, 0)} accounted")
            if len({sheet.parent for sheet in sheets}) > 1:
                again += 1
        for queue in self.queues:
            if not any(self.jobs[name][0] is queue for name in printed):
                self.faults.append(f"{queue.queue.name} printed no job")
        if self.shopfloor.refusals:
            self.faults.append(f"ShopFloor ended by itself {self.shopfloor.refusals} times")
        self.check_outputs()
        self.check_settings()
        self.check_growth()
        for road in self.roads:
            self.faults += road.check()

        damaged = sum(1 for _, _, bad in self.jobs.values() if bad)
        good_in_error = self.good_jobs_in_error(failed)
        print(f"{len(self.jobs)} jobs ({damaged} damaged, {self.slow} copied slowly): "
              f"{len(printed)} printed, {len(failed)} in Error "
              f"({sum(1 for name in failed if not self.jobs[name][2])} of them undamaged), "
              f"{len(self.pending())} lost, in {(time.monotonic() - self.started) / 60:.0f} min")
        if unsheeted:
            print(f"FAILED: {len(unsheeted)} jobs were logged as printed without a sheet of each of "
                  f"their drawings: " + ", ".join(
                      name + " (damaged)" * self.jobs[name][2] for name in unsheeted))
        print(f"Kills: ShopFloor {self.shopfloor.kills}, plotter {self.host.kills}; the output "
              f"folder was unwritable {self.spells} times; {len(self.at_kill)} jobs were waiting or "
              f"printing at a kill, and {again} printed jobs came out of more than one print run")
        for (road, cause), reasons in sorted(good_in_error.items()):
            print(f"Undamaged {road or 'queue'} jobs in Error after {cause}: "
                  f"{sum(map(len, reasons.values()))}")
            for reason, names in sorted(reasons.items()):
                print(f"    {len(names)}: {reason} ({', '.join(sorted(names)[:5])})")
                if not re.search(self.good_job_failures(names[0]).get(cause, "(?!)"), reason):
                    self.faults += [f"{name} was undamaged, but failed after {cause}: {reason}"
                                    for name in names]
        for program in self.programs():
            rest = " -> ".join(f"{kb // 1024} MB {files} files"
                               for _, kb, files in self.rest.get(program.name, []))
            print(f"{program.name}: started {program.starts} times ({program.refusals} after ending "
                  f"by itself); at rest in its long life "
                  f"{rest or 'not measured'}; at most {self.peak.get(program.name, 0) // 1024} MB")
        for fault in self.faults:
            print("FAULT:", fault)
        return 1 if self.faults else 0

    def good_job_failures(self, name):
        """{kind of fault: what an undamaged job may fail of in it}: the run's table, and that of
        the job's road beside it."""
        table = dict(GOOD_JOB_FAILURES)
        road = self.road_of_job(name)
        for kind, why in (road.failures if road else {}).items():
            table[kind] = f"{table[kind]}|{why}" if kind in table else why
        return table

    def good_jobs_in_error(self, failed):
        """{(the job's road, the fault that met them): {why they failed: [undamaged jobs]}}. A job
        failed in the fault that was under way when the station gave it up, or that had ended at
        most FAULT_REACH seconds before."""
        when = self.failure_times()
        causes = {}
        for name, reason in failed.items():
            if self.jobs[name][2]:
                continue
            at = when.get(name)
            kinds = self.good_job_failures(name)
            met = [kind for began, ended, kind in self.events if kind in kinds
                   and at is not None and began <= at <= ended + FAULT_REACH]
            cause = (met[-1] if met else "a kill earlier on" if name in self.at_kill
                     else "no fault")
            why = re.sub(r"job\d{5}", "jobN", reason.rsplit(" was not printed. ", 1)[-1])
            road = self.road_of_job(name)
            causes.setdefault((road.name if road else "", cause), {}).setdefault(why, []).append(
                name)
        return causes

    def failure_times(self):
        """{job: the wall clock time at which the station logged that it was not printed}."""
        return {name: at for name, (at, _) in self.failures_logged().items()}

    def failures_logged(self):
        """{job: (wall clock time, the whole reason)} of the log's first word that a job was not
        printed."""
        log = self.home / "log/shopfloor.log"
        text = log.read_text(errors="replace") if log.exists() else ""
        failures = {}
        for stamp, fraction, name, reason in re.findall(
                r"^(\S+ [\d:]+)(\.\d+)? \S+ error: \S*/(job\d{5})\S* was not printed\. (.*)", text,
                re.MULTILINE):
            # To the millisecond: a spell may begin in the second in which a job fails of it.
            at = time.mktime(time.strptime(stamp, "%Y-%m-%d %H:%M:%S")) + float(fraction or 0)
            failures.setdefault(name, (at, reason))
        for road in self.roads:
            failures.update(road.failures_logged())
        return failures

    @staticmethod
    def sheets_of(queue, name):
        """Each print run has a numbered folder; the sheets bear the names of their drawings."""
        return sorted(queue.sheets.glob(f"*/{name}_*.TIF"))

    def check_in_error(self, name, reason):
        """Its drawings, whole and under their names, in a numbered folder of the queue's Error
        folder. Other jobs have drawings of the same bytes, so a name alone or bytes alone prove
        nothing."""
        queue, files, _ = self.jobs[name]
        for folder in (queue.queue / "Error").glob("*"):
            found = {(f.name, hashlib.sha256(f.read_bytes()).hexdigest())
                     for f in folder.rglob(f"{name}_*") if f.is_file()}
            if set(files) <= found:
                logged = self.failures_logged().get(name, (0, reason))[1]
                return self.check_note(folder / f"{name}.JOB", logged)
        self.faults.append(f"{name} failed ({reason}), but is not whole in Error")

    def check_note(self, job_file, reason):
        """The job file of a failed job begins its note with why it failed, as far as it goes: the
        reason, after the names of what was not printed. Loose drawings that the queue turned down
        before they became a job have none."""
        if not job_file.exists():
            return
        note = job_file.read_bytes()[JOB_NOTE_FIELD].split(b"\0")[0].decode(errors="replace")
        words = lambda text: " ".join(text.split())  # noqa: E731
        why = reason.rsplit(" was not printed. ", 1)[-1]
        if not note or not words(why).startswith(words(note)):
            self.faults.append(f"{job_file} failed ({reason}), but its note says {note!r}")

    def accounted(self):
        totals = {}
        for database in self.home.rglob("*.MDB"):
            with sqlite3.connect(database) as db:
                for project, sheets in db.execute(
                        "select Project, sum(NumberOfSheets) from SetAccounting group by 1"):
                    totals[project] = totals.get(project, 0) + sheets
        for road in self.roads:
            for name, sheets in road.accounted().items():
                totals[name] = totals.get(name, 0) + sheets
        return totals

    def every_queue(self):
        return self.queues + [queue for road in self.roads for queue in road.other_queues()]

    def check_outputs(self):
        for queue in self.every_queue():
            for sheet in queue.sheets.rglob("*.TIF"):
                # libtiff decodes no strip of more than 2 GiB; of such a sheet only the frame counts.
                decode = ["-D"] if self.unpacked_size(sheet) < 2**31 else []
                result = subprocess.run(["tiffinfo", "-M", "0", *decode, sheet], capture_output=True,
                                        text=True)
                errors = [line for line in result.stderr.splitlines() if "Warning" not in line]
                if result.returncode or errors:
                    self.faults.append(f"{sheet} is not whole: {' '.join(errors)[:200]}")
            for debris in queue.sheets.rglob(".unfinished*"):
                self.faults.append(f"{debris} was left behind")
            for job_file in queue.sheets.glob("*/*.JOB"):
                self.check_job_file(job_file)

    def check_job_file(self, job_file):
        """A run's job file is whole as far as its header goes, and names the job of its sheets."""
        data = job_file.read_bytes()
        project = data[stations.JOB_PROJECT_FIELD].split(b"\0")[0].decode(errors="replace")
        others = {sheet.name.split("_")[0] for sheet in job_file.parent.glob("*.TIF")} - {project}
        if (int.from_bytes(data[:4], "little") != JOB_MARKER or
                not stations.JOB_PROJECT_FIELD.stop <= int.from_bytes(data[8:12], "little") <= len(data)):
            self.faults.append(f"{job_file} is not whole")
        elif others and not (project == "" and len(others) == 1 and all(
                (road := self.road_of_job(name)) and road.orderless for name in others)):
            self.faults.append(f"{job_file} names {project}, beside sheets of {sorted(others)}")

    @staticmethod
    def unpacked_size(sheet):
        """The bytes of a one-bit TIFF's first page, from its directory; 0 when it has none."""
        data = sheet.read_bytes()[:4096]
        if len(data) < 8 or data[:2] != b"II":
            return 0
        offset = int.from_bytes(data[4:8], "little")
        fields = {}
        for entry in range(int.from_bytes(data[offset:offset + 2], "little")):
            at = offset + 2 + 12 * entry
            tag, kind = int.from_bytes(data[at:at + 2], "little"), int.from_bytes(data[at + 2:at + 4], "little")
            fields[tag] = int.from_bytes(data[at + 8:at + (10 if kind == 3 else 12)], "little")
        return fields.get(256, 0) * fields.get(257, 0) // 8

    def check_settings(self):
        for path in self.home.rglob("*"):
            try:
                if path.name == "nqueue.ini":
                    # Despite its name the network printer's record, stored twice as its check.
                    data = path.read_bytes()
                    if data[:len(data) // 2] != data[len(data) // 2:]:
                        self.faults.append(f"{path} is damaged")
                elif path.suffix.lower() == ".ini" or path.name == "registry.txt":
                    configparser.ConfigParser(strict=False, interpolation=None).read(
                        path, encoding="latin-1")
                elif path.suffix.lower() == ".xml":
                    ElementTree.parse(path)
            except (configparser.Error, ElementTree.ParseError) as error:
                self.faults.append(f"{path} does not open: {error}")
        for queue in self.every_queue():
            if not self.queue_file_whole(queue.queue_file.read_bytes()):
                self.faults.append(f"{queue.queue_file} is damaged")
        for database in self.home.rglob("*.MDB"):
            with sqlite3.connect(database) as db:
                if db.execute("pragma integrity_check").fetchone()[0] != "ok":
                    self.faults.append(f"{database} is damaged")

    @staticmethod
    def queue_file_whole(data):
        """Marker, version and header size, then the header, eight column widths and the items
        that the header counts."""
        if len(data) < 12 + stations.QUEUE_HEADER_SIZE:
            return False
        marker, _, header = struct.unpack_from("<3I", data)
        item_size, items = struct.unpack_from("<2I", data, 12 + 16)
        return (marker == stations.QUEUE_MARKER and header == stations.QUEUE_HEADER_SIZE and
                len(data) >= 12 + header + 8 * 4 + items * item_size)

    def check_growth(self):
        """Each program at rest at the end of its long life against the same after its warm-up."""
        for program in self.programs():
            rest = self.rest.get(program.name, [])
            if len(rest) != 2 or rest[0][0] != rest[1][0]:
                self.faults.append(f"{program.name} did not live through its stretch")
                continue
            (_, kb, files), (_, last_kb, last_files) = rest
            if last_files > files + 4:
                self.faults.append(f"{program.name} went from {files} to {last_files} open files")
            if last_kb > kb * 1.2 + 20_000:
                self.faults.append(f"{program.name} grew from {kb} to {last_kb} kB")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("bin", help="the folder of ShopFloor and plotter")
    parser.add_argument("--jobs", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--pace", type=float, default=2, help="most seconds between two jobs")
    parser.add_argument("--faults", type=float, default=0.08, help="the chance of a fault per job")
    parser.add_argument("--keep", action="store_true", help="keep the station folder")
    parser.add_argument("--service-address", default="127.0.0.1",
                        help="where the document service stand-in listens: 0.0.0.0 for all")
    parser.add_argument("--roads", help=f"the roads beside the queues, of {', '.join(ROADS)} "
                                        "(by default all that can be taken here); none for none")
    options = parser.parse_args()
    asked = options.roads is not None
    options.roads = [name for name in (options.roads if asked else ",".join(ROADS)).split(",")
                     if name and name != "none"]
    if unknown := set(options.roads) - set(ROADS):
        parser.error(f"no road {', '.join(sorted(unknown))}; the roads are {', '.join(ROADS)}")
    stations.end_on_sigterm()
    stations.require_tools("tiffinfo",
                           *(tool for name in options.roads for tool in ROADS[name].tools))
    for name in list(options.roads):
        road = ROADS[name]
        if road.own_network and not second_station.enter_own_network(STATION_NAME):
            print(f"The {name} road cannot be taken here: {road.needs}.", flush=True)
            if asked:
                return SKIPPED
            options.roads.remove(name)
    home = Path(tempfile.mkdtemp(prefix="faults-"))
    try:
        return Run(options.bin, home, options).run()
    finally:
        stations.end_children()  # those of a run that broke off
        if options.keep:
            print("The station is in", home)
        else:
            shutil.rmtree(home, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
