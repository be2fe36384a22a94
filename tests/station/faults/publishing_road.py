"""The publishing road of the fault run: jobs of sheets (a scan, or sheets that the queues have
printed) are published to the document service stand-in, page by page, as the CAD program's
publishing plug-in does (the real publishing host NetPublishHost, one run a job, one at a time),
while the stand-in is killed and started again, answers every request of one kind with an error
for a while, and stalls. Each fault strikes as a publication starts, or a moment after.

The stand-in listens over TLS on --service-address, on a port that stays the same through its
restarts; its certificate names that address and 127.0.0.1. By default that is 127.0.0.1; given
the address of the run's side of a link into another network namespace, a station there reaches
it as the host here does (0.0.0.0 listens everywhere, and the host comes through 127.0.0.1). It
keeps its folder, and through a restart the sessions and the uploads under way, as a service does.

A job is over when its host has ended: published when the host says that every page was; else in
Error, with the failure that the host was told (its result codes, its result box and the service's
words in its log). At the end every page that the host took as published is a whole layered
document of the service, in the job's order, every document of the service that a job did not take
as published is counted and put down to a fault, no document folder of the service holds a file
that is not whole or not in its store, the host left no document, plot preferences or pen set in
its temporary folder, and the stand-in has not grown in memory or open files in its long life.
"""

import hashlib
import json
import os
import random
import re
import shutil
import socket
import subprocess
import sys
import time
from pathlib import Path

import station as stations
from road import Road

sys.path.insert(0, str(Path(__file__).resolve().parents[1]))
import service_store  # noqa: E402
from service_store import ISSUE  # noqa: E402

ROOT = Path(__file__).resolve().parents[3]
DOC_SERVICE = ROOT / "src/peers/docservice/docservice.py"
SCAN = ROOT / "data/samples/elevation_scan.tif"
USER, PASSWORD = "faults", "Faults-Service-7h"  # the stand-in's own log-in, made for the run
SUCCESS = "0x00000000"
HOST_PATIENCE = 600  # seconds; the host has a time-out of its own for every request
RZM_MARKER = b"RZM\0"
# The operations of a publication, and those of them that a spell of errors may strike.
ERROR_OPERATIONS = [None, "Open", "GetContainer", "PutRzm2", "ChunkedRequestStart",
                    "ChunkedRequestContinue", "ChunkedRequestEnd", "SetRzmSearchCriteria"]
FAULT_REACH = 60  # seconds after a fault in which a failure is put down to it
IDLE_STRIKE = 3  # seconds that an armed fault waits for a publication, once none is coming


class Publication:
    """One job: its pages, and what its host said of them."""

    def __init__(self, name, files, bad):
        self.name, self.files, self.bad = name, files, bad
        self.process = None
        self.began = self.ended = None
        self.pages = {}  # page number: result
        self.result = None  # of the final call
        self.boxes = []
        self.warnings = []
        self.output = ""

    @property
    def published(self):
        return self.result == SUCCESS

    def reason(self):
        codes = " ".join(f"page {page} {result}" for page, result in sorted(self.pages.items())
                         if result != SUCCESS)
        said = " ".join(self.boxes + self.warnings)
        return f"{codes or 'no page failed'}; {said or self.output.strip()[-200:]}"


class PublishingRoad(Road):
    name = "publishing"
    tools = ("openssl",)
    # The service is killed in the first and last stretches, and lives through the second.
    faults = {"kill service": (0, 2), "service errors": (0, 1, 2), "service stall": (0, 1, 2)}
    long_life = 1
    # What a good job may fail of in each fault: the host was told that it failed, and why.
    failures = {
        # The connection broke under a request or its reply, or the service came back without it.
        "kill service": r"could not be published.*(connection with the server|secure connection|"
                        r"Error reading data|Unknown (session|upload)|No finished upload)",
        # The service's own error, as it gave it.
        "service errors": r"could not be published.*Line one line two",
    }

    def __init__(self, run):
        super().__init__(run)
        self.address = getattr(run.options, "service_address", "127.0.0.1")
        self.folder = run.home / "service"
        self.publisher = run.home / "publisher"
        self.port = free_port(self.address)
        self.rng = random.Random(run.options.seed + 1)
        self.jobs = []  # in the order they came
        self.waiting = []
        self.running = None
        self.events = []  # (from, to, kind) of the road's faults, on the wall clock
        self.service = None
        self.counts = {kind: 0 for kind in self.faults}
        self.unrecorded = []  # whole documents that the service keeps outside its store
        self.armed = []  # (kind, since) of the faults that wait for a publication to meet
        self.active = None  # (kind, wall clock from, monotonic end) of the fault under way

    def set_up(self):
        self.folder.mkdir()
        (self.publisher / "jobs").mkdir(parents=True)
        self.certificate, key = service_store.make_certificate(
            self.folder, [self.connect_address(), "127.0.0.1"])
        service_store.write_store(self.folder, USER, PASSWORD)
        self.service = self.run.program(
            [sys.executable, DOC_SERVICE, "--state", self.folder, "--bind", self.address,
             "--port", str(self.port), "--cert", self.certificate, "--key", key],
            {**os.environ, "PYTHONDONTWRITEBYTECODE": "1"})
        self.service.name = "service stand-in"
        self.programs = [self.service]
        self.start_service()

    def start_service(self):
        self.service.start()
        deadline = time.monotonic() + 30
        while time.monotonic() < deadline:
            try:
                socket.create_connection((self.connect_address(), self.port), 1).close()
                return
            except OSError:
                time.sleep(0.05)
        raise RuntimeError("the document service stand-in did not start")

    def connect_address(self):
        return "127.0.0.1" if self.address == "0.0.0.0" else self.address

    def make_job(self, number, scratch):
        name = f"job{number:05}"
        folder = self.publisher / "jobs" / name
        folder.mkdir()
        bad = self.rng.random() < 0.1
        files = []
        printed = [sheet for queue in self.run.queues
                   for sheet in queue.sheets.glob("*/job[0-9]*_*.TIF")]
        for page in range(self.rng.randint(1, 3)):
            source = self.rng.choice(printed) if printed and self.rng.random() < 0.7 else SCAN
            if bad and page == 0:
                source = self.run.damaged(SCAN, self.rng, scratch)
            copy = folder / f"{name}_{page}.tif"
            try:
                shutil.copyfile(source, copy)
            except OSError:  # a sheet whose folder is away for a while
                shutil.copyfile(SCAN, copy)
            files.append((copy, hashlib.sha256(copy.read_bytes()).hexdigest()))
        job = Publication(name, files, bad)
        self.jobs.append(job)
        self.waiting.append(job)
        self.tick()

    def environment_of_host(self):
        return {**os.environ, "SHOPFLOOR_HOME": str(self.publisher), "QT_QPA_PLATFORM":
                "offscreen", "DISPLAY": "", "WAYLAND_DISPLAY": "", "NETPUB_HOST_PASSWORD":
                PASSWORD, "SSL_CERT_FILE": str(self.certificate)}

    def tick(self):
        self.end_fault()
        if self.running and (self.running.process.poll() is not None or
                             time.time() - self.running.began > HOST_PATIENCE):
            self.finish(self.running)
            self.running = None
        idle = not self.running and not self.waiting
        if self.armed and not self.active and idle and \
                time.monotonic() - self.armed[0][1] > IDLE_STRIKE:
            self.strike()
        if not self.running and self.waiting:
            job = self.running = self.waiting.pop(0)
            job.began = time.time()
            job.process = stations.start_child(
                [self.run.bin / "NetPublishHost", "--host",
                 f"{self.connect_address()}:{self.port}", "--user", USER, "--choose",
                 f"issue={ISSUE},sheet={job.name}", "pages", *(str(f) for f, _ in job.files)],
                env=self.environment_of_host(), cwd=self.publisher, stdin=subprocess.DEVNULL,
                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, errors="replace")
            if self.armed and not self.active:
                self.strike()

    def finish(self, job):
        if job.process.poll() is None:
            job.process.kill()
            job.warnings.append(f"the host hung for {HOST_PATIENCE} s, and was ended")
        job.output, _ = job.process.communicate()
        job.ended = time.time()
        for line in job.output.splitlines():
            if match := re.match(r"SendFileNavigate (\d+) (0x[0-9A-F]{8})$", line):
                if match[1] == "0":
                    job.result = match[2]
                else:
                    job.pages[int(match[1])] = match[2]
            elif line.startswith(("timed ", "box ")):
                job.boxes.append(line.split(" ", 3)[-1] if line.startswith("timed ") else line)
        job.warnings += self.logged(job.process.pid)
        job.process = None

    def logged(self, pid):
        log = self.publisher / "log/shopfloor.log"
        text = log.read_text(errors="replace") if log.exists() else ""
        return re.findall(rf"NetPublishHost\[{pid}\] (?:warning|error): (.*)", text)

    def pending(self):
        """The jobs not over, and the faults still to strike or to end."""
        return [job.name for job in self.jobs if job.ended is None] + \
            [f"the fault {kind}" for kind, _ in self.armed] + \
            ([f"the fault {self.active[0]}"] if self.active else [])

    def inject(self, kind):
        """Arms the fault: it strikes as the next publication starts, or a moment after, so that
        it meets one; when none comes for a while, it strikes all the same."""
        self.counts[kind] += 1
        self.armed.append((kind, time.monotonic()))
        self.tick()

    def strike(self):
        kind, _ = self.armed.pop(0)
        time.sleep(self.rng.uniform(0, 0.3))
        began = time.time()
        if kind == "kill service":
            self.service.kill()
            lasts = self.rng.uniform(0, 3)
        else:
            self.set_fault({"kind": "error", "op": self.rng.choice(ERROR_OPERATIONS)}
                           if kind == "service errors" else
                           {"kind": "stall", "seconds": round(self.rng.uniform(2, 20), 1)})
            lasts = self.rng.uniform(5, 20)
        self.active = (kind, began, time.monotonic() + lasts)

    def end_fault(self, now=False):
        if not self.active or (time.monotonic() < self.active[2] and not now):
            return
        kind, began, _ = self.active
        if kind == "kill service":
            self.start_service()
        else:
            self.set_fault(None)
        self.events.append((began, time.time(), kind))
        self.active = None

    def set_fault(self, fault):
        path = self.folder / "faults.json"
        if fault is None:
            path.unlink(missing_ok=True)
            return
        part = path.with_suffix(".part")
        part.write_text(json.dumps({key: value for key, value in fault.items() if value}))
        part.replace(path)

    def stop(self):
        self.end_fault(now=True)
        self.service.stop()

    # At the end -----------------------------------------------------------------------------

    def check(self):
        faults = []
        store = json.loads((self.folder / "store.json").read_text())
        documents = {}  # job: its documents in the order of the store
        for record in sorted(store["documents"].values(), key=lambda r: r.get("Order", 0)):
            job = record.get("search", {}).get("FileName") or record["Name"].split(" ")[0]
            documents.setdefault(job, []).append(record)
        recorded = {record["file"] for record in store["documents"].values()}
        faults += self.check_folders(recorded)

        published = [job for job in self.jobs if job.published]
        partly = unknown = 0
        for job in self.jobs:
            if job.ended is None:
                faults.append(f"{job.name} is lost: its host never ended")
                continue
            mine = documents.get(job.name, [])
            told = sorted(page for page, result in job.pages.items() if result == SUCCESS)
            for record in mine:
                if not self.whole(record):
                    faults.append(f"{job.name}: the service's document {record['ID']} is not "
                                  "a whole layered document")
            if job.published and (len(told) != len(job.files) or len(mine) != len(job.files)):
                faults.append(f"{job.name} was published as {len(job.files)} pages, but the host "
                              f"was told of {len(told)} and the service has {len(mine)}")
            elif len(mine) < len(told):
                faults.append(f"{job.name}: the host took {len(told)} pages as published, the "
                              f"service has {len(mine)}")
            elif job.published:
                chain = [record.get("InsertAfter", "") for record in mine[1:]]
                if chain != [record["ID"] for record in mine[:-1]]:
                    faults.append(f"{job.name}: its pages are not in their order in the service")
            else:
                partly += 1 if told else 0
                unknown += len(mine) - len(told)
            for file, digest in job.files:
                if not file.exists() or hashlib.sha256(file.read_bytes()).hexdigest() != digest:
                    faults.append(f"{job.name}: its drawing {file.name} did not stay as it was")
        faults += self.report(published, partly, unknown)
        return faults

    def whole(self, record):
        path = self.folder / record["file"]
        return path.is_file() and path.read_bytes()[:4] == RZM_MARKER

    def check_folders(self, recorded):
        faults = []
        for path in (self.folder / "documents").glob("*"):
            name = f"documents/{path.name}"
            if name not in recorded:
                data = path.read_bytes()[:4]
                what = "a whole document" if data == RZM_MARKER else "no whole document"
                (faults.append if data != RZM_MARKER else self.unrecorded.append)(
                    f"the service keeps {name}, {what}, that its store does not know")
        temporary = self.publisher / "temp"
        for path in temporary.rglob("*") if temporary.exists() else []:
            lower = path.name.lower()
            if path.is_file() and (lower.endswith((".rzm", ".pen")) or lower.startswith("plotpref")):
                faults.append(f"the host left {path.relative_to(self.publisher)} behind")
        return faults

    def report(self, published, partly, unknown):
        faults = []
        failed = [job for job in self.jobs if job.ended is not None and not job.published]
        good = [job for job in failed if not job.bad]
        print(f"Publishing: {len(self.jobs)} jobs ({sum(job.bad for job in self.jobs)} damaged), "
              f"{len(published)} published, {len(failed)} in Error ({len(good)} undamaged, "
              f"{partly} of them partly published); {unknown} documents reached the service "
              f"without the host knowing, {len(self.unrecorded)} of them kept outside its store")
        print("Service faults: " + ", ".join(f"{kind} {count}" for kind, count in
                                             self.counts.items()) +
              f"; the stand-in was started {self.service.starts} times")
        causes = {}
        for job in good:
            met = [kind for began, ended, kind in self.events
                   if began <= job.ended and job.began <= ended + FAULT_REACH]
            reason = job.reason()
            cause = next((kind for kind in reversed(met)
                          if re.search(self.failures.get(kind, "(?!)"), reason, re.DOTALL)),
                         met[-1] if met else "no fault")
            why = re.sub(r"job\d{5}", "jobN", reason)
            causes.setdefault(cause, {}).setdefault(why, []).append(job.name)
        for cause, reasons in sorted(causes.items()):
            print(f"Undamaged publishing jobs in Error after {cause}: "
                  f"{sum(map(len, reasons.values()))}")
            for why, names in sorted(reasons.items()):
                print(f"    {len(names)}: {why} ({', '.join(sorted(names)[:5])})")
                if not re.search(self.failures.get(cause, "(?!)"), why, re.DOTALL):
                    faults += [f"{name} was undamaged, but was not published after {cause}: "
                               f"{why}" for name in names]
        return faults


def free_port(address):
    """A port that nobody listens on now; the stand-in takes it at each of its starts."""
    with socket.socket() as probe:
        probe.bind((address, 0))
        return probe.getsockname()[1]
