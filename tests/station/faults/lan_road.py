#!/usr/bin/env python3
"""The LAN road of the fault run: a second station on a LAN of its own, which sends jobs to the
station's shared queue and gets jobs sent on to its own.

The run goes on in a network namespace of its own (faults.py enters it, host name PLOTA, for the
road's `own_network`): ShopFloor, plotter and every stand-in of the station's side run there and
reach each other on its loopback. The second station, a real ShopFloor named PLOTB, runs in a
second network namespace, joined to the first by a veth pair slowed to a shop's LAN. Both share a
queue over the LAN link and print what arrives to files. Each station's plain print command goes
to the other's queue: a job goes from one station to the other as a DDE client prints it there,
which is the road of a job window's print on a LAN station.

Its faults: the second station is killed and started again, and the link drops for a spell (the
veth goes down on one side or the other). Its jobs are the run's, checked as the queues' are: every
job that either station says it sent is whole at the other, printed (each sheet accounted) or in
its queue's Error folder; every job that it says it did not send has printed nowhere and was not
accounted as sent; every sent job was; no locked or half-received job folder is left in either
shared queue; and the second station has not grown in its long life.

    lan_road.py send HOME PID JOB FILE...   prints on HOME's station, whose ShopFloor is PID,
                                            through its DDE service, a job of the files saved as
                                            JOB, and says as JSON what the station logged
"""

import hashlib
import json
import os
import random
import re
import shutil
import socket
import sqlite3
import subprocess
import sys
import time
from pathlib import Path
from xml.etree import ElementTree

HERE = Path(__file__).resolve().parent
sys.path.insert(0, str(HERE.parent))
sys.path.insert(0, str(HERE.parent / "lanlink"))
import dde_client  # noqa: E402
import second_station  # noqa: E402

ROOT = HERE.parents[2]
sys.path.insert(0, str(ROOT / "scripts"))
import station as stations  # noqa: E402
from road import Road  # noqa: E402

STATION_NAME, SECOND_NAME = "PLOTA", "PLOTB"
SECOND_QUEUE = "SHARED"
NET = "10.77.0"
PERIOD = 1  # seconds between announcements; a station is stale after three
RECORD_SIZE = 752
LAN_STATION = 1  # the remembered station, as the plain print command's destination
MULTI_MACHINE = 12  # the accounting kind of a job sent to another station
REFUSED = {8, 9}  # DDE statuses: not a drawing that the station knows, or failed
DROP_SPELL = (5, 20)  # seconds
LAN_RATE = "2mbit"

# What a good job may fail of, in each fault of this road, beside those of faults.py.
UNREACHABLE = r"could not be sent to the other station|is not on the network now"
SENDER_ENDED = "The sending station ended before the job was sent."
# What the sending station logs of a job that it did not send.
NOT_SENT = re.compile(r"could not be sent to the other station\. Error -?\d+|"
                      r"is not on the network now\. Nothing was sent\.|printed nothing|"
                      r"has no drawing that is marked for printing, and was not sent\.")


def station_record(name, queue):
    """A station table entry, as the main program remembers the station it printed on last."""
    record = bytearray(RECORD_SIZE)
    record[4:8] = (1).to_bytes(4, "little")  # a queue announcement
    record[8:12] = bytes([10, 77, 0, 9])  # any address: the station is found again by its names
    record[12:12 + len(name)] = name.encode()
    record[324:324 + len(queue)] = queue.encode()
    return bytes(record)


def print_on_lan(home, name, queue, sheets):
    """Makes the plain print command of the station of `home` print on the LAN station `name`, in
    its queue `queue`, as the program stores that choice: in the settings tree, which the first
    start wrote, and in the remembered station's record. The job goes with the station's options,
    which are made those of the run's queues, its sheets going to the folder `sheets` there."""
    (home / "windows/nqueue.ini").write_bytes(station_record(name, queue) * 2)
    tree_file = home / "windows/job.xml"
    tree = ElementTree.parse(tree_file)
    for key, value in {"PRINT/DEFAULTS/DEFAULTPRINTER": LAN_STATION,
                       "PRINT/SETTINGS/OUTPUT/CALSOUTMODE": 2,
                       "PRINT/SETTINGS/OUTPUT/CALSOUTDIRECTORY": sheets,
                       "PRINT/SETTINGS/OPTIONS/FILEFORMAT": 1,
                       "PRINT/SETTINGS/OUTPUT/WRITETOQUEUE": "TRUE",
                       "PRINT/SETTINGS/OUTPUT/WRITEJOBFILE": "TRUE",
                       "PRINT/SETTINGS/GENERAL/MINLENGTH": 0,
                       "PRINT/SETTINGS/COLLATION/REVERSECOLLATION": "FALSE"}.items():
        field = tree.getroot().find(f"{key}/DATA/VAL")
        if field is None:
            raise RuntimeError(f"{tree_file} has no {key}")
        field.text = str(value)
    tree.write(tree_file, encoding="ISO-8859-1", xml_declaration=True)


def share(queue_folder, home):
    settings = queue_folder / "PER_Q.INI"
    settings.write_text(settings.read_text().replace("ENABLEBROADCAST=0", "ENABLEBROADCAST=1"))
    stations.write_ini(home / "windows/lanlink.ini", LanLink={"Sleep": PERIOD})


def request(client, text, pid):
    """The statuses of one DDE execute request; raises OSError once the program `pid` is gone.
    A request that the station refuses (it does so only while a dialog waits for its operator) is
    sent again, as a workflow program does, for up to a minute; one still refused then ends in
    "refused"."""
    head = dde_client.HEAD.pack(dde_client.SENT, dde_client.EXECUTE, client.id, 0, len(text))
    client.socket.settimeout(2)
    give_up = time.time() + 60
    while True:
        client.socket.sendto(head + text, client.address(client.server))
        heard = []
        while heard[-1:] != [dde_client.CLOSING]:
            try:
                datagram = client.socket.recv(65536)
            except socket.timeout:
                os.kill(pid, 0)  # raises when the program has ended; a held request may wait long
                continue
            if len(datagram) < dde_client.HEAD.size:
                if any(datagram):
                    return heard
                heard.append("refused")
                break
            _, kind, _, status, _ = dde_client.HEAD.unpack_from(datagram)
            if kind == dde_client.STATUS:
                heard.append(status)
        if heard[-1:] != ["refused"] or time.time() > give_up:
            return heard
        time.sleep(0.2)


def send(home, pid, job_file, files):
    """Prints a job of `files` on the station of `home`, whose ShopFloor is `pid`, through its DDE
    service, as a workflow program does; gives what the station logged meanwhile. The job is saved
    as `job_file` first, whose name it then travels under."""
    log = home / "log/shopfloor.log"
    before = log.stat().st_size if log.exists() else 0
    try:
        client = dde_client.Client(home)
        # A program that was killed left its service's name behind: the live one answers.
        for entry in (home / "run/windows").iterdir():
            if entry.read_bytes().endswith(b"dde|job|system"):
                client.server = int(entry.name)
                try:
                    replies = [request(client, b'[createjob("")]', pid)]
                    break
                except ConnectionRefusedError:
                    continue
        else:
            raise ConnectionRefusedError("no DDE service answers")
        replies += [request(client, f'[addfile("{file}")]'.encode(), pid) for file in files]
        replies.append(request(client, f'[savejobfile("{job_file}")]'.encode(), pid))
        replies.append(request(client, b'[printnormal("")]', pid))
        printed = log.read_bytes()[before:].decode(errors="replace") if log.exists() else ""
        replies.append(request(client, b'[closejob("")]', pid))
    except (OSError, StopIteration, ValueError) as error:
        return {"answered": False, "error": f"{type(error).__name__}: {error}"}
    return {"answered": all(reply and "refused" not in reply for reply in replies),
            "replies": replies, "log": printed}


def digest(file):
    return hashlib.sha256(file.read_bytes()).hexdigest()


class Link:
    """The veth pair between the run's namespace, at .1, and the second station's, at .2."""

    def __init__(self):
        tag = os.getpid() % 100000
        self.peer = f"sfsecond{tag}"
        self.near, self.far = "lan0", "lan1"
        second_station.run("ip", "netns", "add", self.peer)
        second_station.run("ip", "link", "add", self.near, "type", "veth", "peer", "name",
                           self.far, "netns", self.peer)
        second_station.run("ip", "addr", "add", f"{NET}.1/24", "brd", "+", "dev", self.near)
        second_station.run("ip", "link", "set", self.near, "up")
        for command in (("addr", "add", f"{NET}.2/24", "brd", "+", "dev", self.far),
                        ("link", "set", self.far, "up"), ("link", "set", "lo", "up")):
            second_station.run("ip", "-n", self.peer, *command)
        # A shop's LAN, slow enough that a fault may meet a job on its way.
        for prefix, link in ((), self.near), (("ip", "netns", "exec", self.peer), self.far):
            second_station.run(*prefix, "tc", "qdisc", "add", "dev", link, "root", "tbf", "rate",
                               LAN_RATE, "burst", "32kbit", "latency", "500ms", check_exit=False)

    def drop(self, side, up):
        prefix = ("ip",) if side == "near" else ("ip", "-n", self.peer)
        second_station.run(*prefix, "link", "set", self.near if side == "near" else self.far,
                           "up" if up else "down")

    def in_peer(self, *command):
        return ["ip", "netns", "exec", self.peer, *command]

    def close(self):
        second_station.run("ip", "netns", "del", self.peer, check_exit=False)


class LanRoad(Road):
    name = "lan"
    needs = "it needs root or a user namespace, which this user cannot make here"
    tools = ("ip", "tc", "unshare", "hostname", "mount")
    own_network = True
    orderless = True  # a job sent over the LAN has no order
    # The second station is killed in the first and last stretches, and lives through the second.
    faults = {"kill second station": (0, 2), "link drop": (0, 1, 2)}
    long_life = 1
    failures = {
        # The other station cannot be reached: the sender says so, and keeps the job.
        "link drop": UNREACHABLE,
        # The same; or it was the sender, and it was printing the job on the other station.
        "kill second station": f"{UNREACHABLE}|{re.escape(SENDER_ENDED)}",
        "kill shopfloor": f"{UNREACHABLE}|{re.escape(SENDER_ENDED)}",
    }

    def __init__(self, run):
        super().__init__(run)
        self.rng = random.Random(run.options.seed + 32)
        self.link = None
        self.second = None
        self.receiver = stations.Station(run.bin / "ShopFloor", run.home / "second", SECOND_QUEUE,
                                         "SHEETS")
        self.sent = {}  # job: [the sending station, the receiving Station, what the sender said,
        #                      when it said it]
        self.sending = {}  # sending station: (job, the DDE client's process) while it prints
        self.drops = 0
        self.cut_off = 0  # sends that a fault met while they were under way
        self.refused = []  # jobs that went without a drawing that the sender refused
        self.unanswered = []  # drawings whose adding the sender did not answer

    # Set-up.

    def set_up(self):
        run = self.run
        self.link = Link()
        home = self.receiver.home
        program = self.receiver.program
        self.receiver.set_up(stations.AUTO_PRINT | stations.NO_FLASH, {"UnattendedMode": "Yes"},
                             {"WriteToQueue": "Yes", "WriteJobFile": "Yes", "MinLength": 0,
                              "ReverseCollation": "No"})
        stations.write_ini(home / "windows/size.ini",
                           STD_PAPER_SIZES={f"SIZE_{group}_ACTIVE": 0 for group in "ABCD"})
        share(self.receiver.queue, home)
        share(run.queues[0].queue, run.home)
        environment = {**run.environment, "SHOPFLOOR_HOME": str(home)}
        # The settings tree of each station is written at its first start; then the plain print
        # command of each is pointed at the other.
        for first_environment in (run.environment, environment):
            first = run.program([program], first_environment)
            first.start()
            time.sleep(4)
            first.stop()  # which saves the tree
        print_on_lan(run.home, SECOND_NAME, SECOND_QUEUE.capitalize(),
                     "C:\\" + self.receiver.sheets_name)
        print_on_lan(home, STATION_NAME, run.queues[0].queue.name.capitalize(),
                     "C:\\" + run.queues[0].sheets_name)
        self.second = run.program(
            self.link.in_peer("unshare", "--uts", "sh", "-c",
                              f'hostname {SECOND_NAME} && exec "$0" "$@"', program,
                              self.receiver.queue_file), environment)
        self.second.name = "ShopFloor of the second station"
        self.programs = [self.second]
        self.second.start()

    def other_queues(self):
        return [self.receiver]

    # Jobs.

    def make_job(self, number, scratch):
        """The job goes from one station to the other over the LAN, half of them each way, the DDE
        client printing it while the run goes on."""
        run = self.run
        name = f"job{number:05}"
        outward = self.rng.random() < 0.5  # sent on from the station to the second
        sources, bad = run.pick_sources(scratch, self.rng)
        folder = scratch / name
        folder.mkdir()
        files = []
        for index, source in enumerate(sources):
            files.append(folder / f"{name}_{index}_{source.name}")
            shutil.copyfile(source, files[-1])
        sender = "the station" if outward else "the second station"
        receiver = self.receiver if outward else run.queues[0]
        run.jobs[name] = (receiver, [(file.name, digest(file)) for file in files], bad)
        self.sent[name] = [sender, receiver, None, None]
        # One job at a time through a station's DDE service: its commands work on the job window
        # that it opened last.
        while sender in self.sending:
            run.tick(0.5)
        program = run.shopfloor if outward else self.second
        # A station that has just started has not heard the other yet.
        while not program.usage() or time.monotonic() - program.born < 3 * PERIOD + 2:
            run.tick(0.5)
        command = [sys.executable, __file__, "send", str(run.home if outward else
                                                         self.receiver.home),
                   str(program.process.pid), str(folder / f"{name}.JOB"), *map(str, files)]
        client = stations.start_child(command if outward else self.link.in_peer(*command),
                                      stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True,
                                      env=run.environment)
        self.sending[sender] = (name, client, time.time())

    def tick(self):
        self.finish_sends()
        if self.second:
            self.second.ensure_running()

    def finish_sends(self):
        for sender, (name, client, began) in list(self.sending.items()):
            if client.poll() is None:
                continue
            out, error = client.communicate()
            try:
                said = json.loads(out.strip().splitlines()[-1])
            except (IndexError, ValueError):
                said = {"answered": False, "error": error[-300:]}
            said.update(began=began, ended=time.time(), stderr=error[-300:])
            if any(at <= time.time() and ended >= began for at, ended, _ in self.run.events):
                self.cut_off += 1
            self.sent[name][2:] = [said, time.time()]
            del self.sending[sender]
            # Only a drawing that the sender added travels; one it refused as no drawing or as
            # failed (a damaged one) rightly stays behind, and one whose request it never took is
            # a fault of the send.
            queue, files, bad = self.run.jobs[name]
            added = said.get("replies", [])[1:1 + len(files)]
            if len(added) == len(files):
                kept = [file for file, statuses in zip(files, added) if statuses[-1:] == [0]]
                self.run.jobs[name] = (queue, kept, bad)
                if len(kept) < len(files):
                    self.refused.append(name)
                for file, statuses in zip(files, added):
                    if statuses[-1:] != [0] and not set(statuses) & REFUSED:
                        self.unanswered.append(f"{name}: {Path(file).name} {statuses}")

    def kept_by_sender(self, name):
        """Whether the job stayed with the station that was to send it: it said why, or it ended
        before the job had left."""
        said = self.sent[name][2]
        return said is not None and (self.said_not_sent(name) or not said["answered"] and
                                     self.arrived_folder(self.sent[name][1], name) is None)

    def whole_in_error(self, name):
        return not self.kept_by_sender(name)

    def said_not_sent(self, name):
        """Whether the sending station logged that it did not send the job."""
        said = self.sent[name][2]
        return said is not None and bool(NOT_SENT.search(said.get("log", "")))

    def outcome(self, name):
        """None while the job may still arrive or print; "" when it printed, or why it did not."""
        self.finish_sends()
        _, receiver, said, _ = self.sent[name]
        if said is None:
            return None
        if self.said_not_sent(name):
            return NOT_SENT.search(said["log"])[0]
        if (folder := self.arrived_folder(receiver, name)) is not None:
            return receiver.outcome(folder)
        return None if said["answered"] else SENDER_ENDED

    @staticmethod
    def arrived_folder(receiver, name):
        """The numbered folder in which the job arrived: from the folder itself while it is there,
        else from the receiving station's log."""
        for folder in receiver.queue.glob("[0-9]*"):
            if (folder / f"{name}.JOB").exists() and not (folder / "lock.lck").exists():
                return folder.name
        log = receiver.home / "log/shopfloor.log"
        text = log.read_text(errors="replace") if log.exists() else ""
        found = re.search(re.escape(str(receiver.queue)) + rf"/(\d{{8}})/{name}\.JOB ", text)
        return found[1] if found else None

    def failures_logged(self):
        """{job: (wall clock time, the whole reason)} of the jobs that failed: those that stayed
        with their sender, when it said so, and those that arrived, from the receiver's log."""
        failures = {}
        for name, (_, receiver, said, finished) in self.sent.items():
            if self.kept_by_sender(name):
                failures[name] = (finished, self.outcome(name))
                continue
            folder = self.arrived_folder(receiver, name)
            log = receiver.home / "log/shopfloor.log"
            if folder is None or not log.exists():
                continue
            found = re.search(r"^(\S+ [\d:]+)(\.\d+)? \S+ error: " + re.escape(
                str(receiver.queue / folder)) + r"\S* was not printed\. (.*)",
                log.read_text(errors="replace"), re.MULTILINE)
            if found:
                at = time.mktime(time.strptime(found[1], "%Y-%m-%d %H:%M:%S"))
                failures[name] = (at + float(found[2] or 0), found[3])
        return failures

    def accounted(self):
        """{job: sheets accounted as printed} of this road's jobs. A job sent over the LAN has no
        order, so its sets bear no project: the drawing that each set names tells its job."""
        counts = {}
        for database in self.run.home.rglob("*.MDB"):
            with sqlite3.connect(database) as db:
                for path, sheets in db.execute(
                        "select e.Filename, s.NumberOfSheets from SetAccounting s join "
                        "ExtendedAccounting e on e.Key = s.Key where s.Type != ?",
                        (MULTI_MACHINE,)):
                    name = Path(path.replace("\\", "/")).name.split("_")[0]
                    if name in self.sent:
                        counts[name] = counts.get(name, 0) + sheets
        return counts

    def sends_recorded(self):
        """{job: the sends that a station accounted}."""
        counts = {}
        for database in self.run.home.rglob("*.MDB"):
            with sqlite3.connect(database) as db:
                for (project,) in db.execute("select Project from SetAccounting where Type = ?",
                                             (MULTI_MACHINE,)):
                    name = project.removesuffix(".JOB")
                    counts[name] = counts.get(name, 0) + 1
        return counts

    # Faults.

    def arriving(self):
        """Whether a job is on its way: a locked folder in either shared queue."""
        return any((folder / "lock.lck").exists()
                   for receiver in (self.run.queues[0], self.receiver)
                   for folder in receiver.queue.glob("[0-9]*"))

    def inject(self, kind):
        # A fault that meets a job on its way tells most: it waits for one a little while.
        deadline = time.monotonic() + 15
        while self.sending and not self.arriving() and time.monotonic() < deadline:
            time.sleep(0.05)
            self.finish_sends()
        if kind == "kill second station":
            self.second.kill()
            self.run.tick(self.rng.uniform(0, 3))
            self.second.start()
        else:
            self.drops += 1
            side = self.rng.choice(("near", "far"))
            self.link.drop(side, False)
            self.run.tick(self.rng.uniform(*DROP_SPELL))
            self.link.drop(side, True)

    def stop(self):
        for _, client, _ in self.sending.values():
            client.kill()
            client.wait()
        if self.second and self.second.process:
            self.second.stop()
        if self.link:
            self.link.close()

    # Checks.

    def check(self):
        run = self.run
        faults = []
        # What each DDE client was answered and saw logged, kept with the station folder.
        (run.home / "lan-sends.json").write_text(json.dumps(
            {"faults": run.events, "jobs": {
                name: {"sender": sender, "receiver": str(receiver.queue), "said": said,
                       "files": run.jobs[name][1], "damaged": run.jobs[name][2]}
                for name, (sender, receiver, said, _) in self.sent.items()}}, indent=1))
        recorded = self.sends_recorded()
        for name, (sender, receiver, _, _) in self.sent.items():
            result = run.outcomes.get(name)
            if self.kept_by_sender(name):
                if sheets := run.sheets_of(receiver, name):
                    faults.append(f"{name} was not sent, {sender} said, but printed as "
                                  f"{sheets[0]}")
                if recorded.get(name):
                    faults.append(f"{name} was not sent, {sender} said, but it accounted the send")
            elif recorded.get(name, 0) < 1 and result is not None:
                faults.append(f"{sender} sent {name}, but did not account the send")
            elif result is None:
                faults.append(f"{sender} sent {name}, but it did not arrive whole")
        for receiver in (run.queues[0], self.receiver):
            for folder in receiver.queue.glob("[0-9]*"):
                if folder.is_dir():
                    faults.append(f"{folder} was left behind"
                                  + (", locked" if (folder / "lock.lck").exists() else ""))
        for drawing in self.unanswered:
            faults.append(f"the sender did not answer the adding of {drawing}")
        if self.second.refusals:
            faults.append(f"the second station ended by itself {self.second.refusals} times")
        self.report()
        return faults

    def report(self):
        by = {}
        for name, (sender, _, _, _) in self.sent.items():
            result = self.run.outcomes.get(name)
            state = ("not sent" if self.kept_by_sender(name) else "lost" if result is None
                     else "printed" if result == "" else "in Error")
            by.setdefault(sender, {}).setdefault(state, 0)
            by[sender][state] += 1
        for sender, states in sorted(by.items()):
            print(f"LAN, sent by {sender}: " + ", ".join(f"{count} {state}"
                                                         for state, count in sorted(states.items())))
        print(f"LAN faults: the second station was killed {self.second.kills} times, the link "
              f"dropped {self.drops} times; {self.cut_off} sends met a fault")
        if self.refused:
            print(f"LAN jobs that went without a drawing that the sender refused to add, as it "
                  f"should: {', '.join(self.refused)}")


def main():
    if sys.argv[1] == "send":
        print(json.dumps(send(Path(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5:])))
        return 0
    return 2


if __name__ == "__main__":
    sys.exit(main())
