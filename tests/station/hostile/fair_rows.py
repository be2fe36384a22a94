"""Fair peers beside the attacks: senders that keep the job-file transfer however slow or unlucky
their link, and our own sending station, against the real station. A bound may refuse or end
such a peer's work only where the peer breaks the transfer, or where another sender needs the room
that it holds; a row here fails where a bound turns such a peer away, and where a bound that
lanlink.ini sets does not take effect."""

import json
import os
import shutil
import signal
import subprocess
import sys
import threading
import time
from datetime import datetime
from pathlib import Path

import second_station as lan_station
import station as stations

HERE = Path(__file__).resolve().parent
FAIR_PEER, CLIENT = HERE / "fair_peer.py", HERE / "link_client.py"
# The station of the bound rows: a longer announce period than the table's, so that its job
# patience of 30 announce cycles (4/3 of the period each) is 80 s, twice the slow job's stall.
BOUNDED_PERIOD, MAX_JOBS, RESERVE_MB = 2, 2, 160
PATIENCE = 30 * 4 * BOUNDED_PERIOD / 3
SLOW_RATE, STALL = 2048, 40  # a slow link's bytes a second, and its silence inside a file
LONE_ROOM = 58  # MB above the queue disk's reserve for the rows of one big job
BROKEN = 16  # sends that break off, as many as one address may hold jobs open by default
# The network between our own sending station and the relay that breaks its link.
RELAY_NET = "172.30.77"


class FairRows:
    """The fair rows of one station of the table (`rows`, a LanRows)."""

    def __init__(self, rows):
        self.rows = rows
        self.added = set()
        self.sender_namespace = None

    def address(self, number):
        """An address of the peer's own, .`number` of the LAN, for a sender of one row."""
        lan = self.rows.lan
        address = f"{lan.net}.{number}"
        if address not in self.added:
            lan_station.run("ip", "-n", lan.peer, "addr", "add", f"{address}/24", "dev",
                            "b" + lan.peer.removeprefix("sfpe"))
            self.added.add(address)
        return address

    def fair(self, *arguments, timeout=120):
        return self.rows.peer(*arguments, timeout=timeout, tool=FAIR_PEER)

    def scratch(self, name):
        folder = self.rows.world.root / "peer/fair" / name
        folder.mkdir(parents=True, exist_ok=True)
        return folder

    def plain_job(self, folder):
        """A drawing and the ticket that closes its job."""
        drawing, ticket = folder / "plan.plt", folder / "order.INI"
        drawing.write_bytes(lan_station.SAMPLE.read_bytes())
        ticket.write_text("[INFO]\r\nProject=from a fair station\r\n")
        return drawing, ticket

    def printed(self, job):
        return job is not None and lan_station.outcome_of(self.rows.station, f"{job:08d}",
                                                          60) == ""

    def drop_left(self, jobs, source):
        """Drops those of the jobs that the station still holds, so that later rows have the
        room."""
        left = [f"{job:08d}" for job in jobs if (self.rows.station.queue / f"{job:08d}").exists()]
        for job in left:
            self.rows.raw(f"DELETE|{job}|0|0|{self.rows.folder}\n".encode(), seconds=3,
                          source=source)
        return left

    def rows_of_table(self):
        return [
            ("lan-fair-broken-sends", "fair LAN station", f"{BROKEN} times, the first file of a "
             "new job breaks off after the OK (the connection ends early or is reset), and the "
             "sender, which keeps the transfer, does not drop the job",
             "the same address's next job is taken at once and prints", self.broken_sends, 90),
            ("lan-fair-broken-sends-link", "our own sending station", f"sends {BROKEN} jobs "
             "through a link that breaks in the middle of each first file, then one whole",
             "the sender drops each job it was given a number for, and the next job prints at "
             "once", self.broken_sends_link, 150),
            ("lan-fair-slow-link", "our own sending station", "prints a job on the station "
             f"through a link of {SLOW_RATE} bytes a second", "the job prints; the progress "
             "window reaches its end only as the send ends, and the wait window, which calls the "
             "station silent, never shows", self.slow_link, 150),
            ("lan-fair-cut-for-room", "our own sending station", "prints a job on the station "
             "through a link that stalls in the middle of its ticket; meanwhile 31 addresses take "
             "the other connections, each sending, and one more asks for one", "the ticket's "
             "connection is closed to make room with a reset: the send fails, is not booked, and "
             "the operator is told", self.cut_for_room, 120),
            ("lan-fair-busy-history", "fair LAN station", "sends 30 jobs in a row",
             "all print, and the log names each job's sender where it was opened and where it "
             "was closed", self.busy_history, 240),
            ("lan-fair-lone-job", "fair LAN station", f"with {LONE_ROOM} MB free above the "
             "queue disk's reserve and nobody else sending, sends a job of three 12 MB files "
             "and its ticket", "takes every file, and the job is whole", self.lone_job, 120),
            ("lan-fair-restart", "fair LAN station", f"with {LONE_ROOM} MB free above the "
             "reserve, sends the first 12 MB file of a job and half of the second, stops as a "
             "station that restarts, and sends the whole job again at once", "takes every file "
             "of the new job, and it is whole", self.restart, 120),
            ("lan-fair-two-senders", "fair LAN stations", f"with {LONE_ROOM} MB free above the "
             "reserve, two addresses each send a job of five 5 MB files at once, one file after "
             "another", "both jobs are whole, and neither loses its job to the other",
             self.two_senders, 120),
        ]

    def two_senders(self):
        rows, logged = self.rows, len(self.rows.log())
        senders = [self.address(29), self.address(30)]
        jobs = []
        for number in range(2):
            folder = self.scratch(f"two{number}")
            files = []
            for index in range(5):
                files.append(folder / f"part{index}.dat")
                files[-1].write_bytes(bytes([65 + index]) * (5 << 20))
            jobs.append(files)
        filler = self.lone_room()
        try:
            running = [stations.start_child(
                ["ip", "netns", "exec", rows.lan.peer, sys.executable, FAIR_PEER, "job", rows.host,
                 rows.folder, *files, "--rate", str(20 << 20), "--source", sender],
                stdout=subprocess.PIPE, text=True) for files, sender in zip(jobs, senders)]
            sent = [json.loads(process.communicate(timeout=90)[0].splitlines()[-1])
                    for process in running]
        finally:
            filler.unlink()
        whole = [self.whole(answer, sender, logged, files=5)
                 for answer, sender in zip(sent, senders)]
        lost = [line[24:200] for line in rows.log()[logged:].splitlines()
                if "was removed with all it held" in line]
        said = [line[24:400] for line in rows.log()[logged:].splitlines()
                if "refused" in line and any(sender in line for sender in senders)]
        return (all(whole) and not lost,
                f"whole {whole}: {[answer['replies'][-1][:40] for answer in sent]}; removed {lost}"
                + (f"; refused {said[:2]}" if said else ""))

    def lone_room(self):
        """Fills the queue disk, with a name that the queue passes over, until `LONE_ROOM` MB are
        free above the reserve; the filler, to remove once the row is done."""
        queue = self.rows.station.queue
        disk = os.statvfs(queue)
        free = disk.f_bavail * disk.f_frsize - (100 << 20)
        filler = queue / ".fill-lone"
        with open(filler, "wb") as file:
            os.posix_fallocate(file.fileno(), 0, max(4096, free - (LONE_ROOM << 20)))
        return filler

    def big_job(self, name):
        folder = self.scratch(name)
        files = []
        for index in range(3):  # files that the queue does not print: nothing long to print
            files.append(folder / f"part{index}.dat")
            files[-1].write_bytes(bytes([65 + index]) * (12 << 20))
        files.append(folder / f"{name}.INI")
        files[-1].write_text(f"[INFO]\r\nProject={name}\r\n")
        return files

    def whole(self, sent, sender, logged, files=4):
        """Whether the job that `sent` tells of was taken whole; its folder is removed then."""
        job = sent.get("job")
        name = f"{job:08d}" if job else None
        ok = bool(job) and len(sent["replies"]) == files and all(
            reply.startswith("OK ") for reply in sent["replies"]) and (
            f"{self.rows.station.queue / name} from {sender} is whole") in self.rows.log()[logged:]
        if name:
            # The queue moves a job with nothing to print to its Error folder, under a number of
            # that folder's, after it says so: it is removed wherever it lands, by the name of its
            # first file, so that the rows after it have the room.
            lan_station.outcome_of(self.rows.station, name, 30)
            end, gone_since = time.monotonic() + 30, None
            while time.monotonic() < end and (gone_since is None
                                              or time.monotonic() - gone_since < 2):
                found = [path.parent for path in self.rows.station.queue.rglob("part0.dat")]
                for folder in found:
                    shutil.rmtree(folder, ignore_errors=True)
                gone_since = None if found else gone_since or time.monotonic()
                time.sleep(0.2)
        return ok

    def lone_job(self):
        sender, logged = self.address(27), len(self.rows.log())
        files = self.big_job("lone")
        filler = self.lone_room()
        try:
            sent = self.fair("job", self.rows.host, self.rows.folder, *files, "--source", sender)[0]
        finally:
            filler.unlink()
        return (self.whole(sent, sender, logged),
                f"{sent['replies']}, {sent['files']} in {sent['seconds']} s")

    def restart(self):
        rows, sender, logged = self.rows, self.address(28), len(self.rows.log())
        files = self.big_job("restart")
        filler = self.lone_room()
        first = None
        try:
            reply = rows.raw(f"LOCK|-1|{files[0]}|{12 << 20}|{rows.folder}\n".encode(),
                             pad=12 << 20, finish=True, source=sender)["reply"]
            first = rows.job_of(reply)
            half = rows.raw(f"START|{first}|{files[1]}|{12 << 20}|{rows.folder}\n".encode(),
                            pad=6 << 20, finish=True, source=sender)["reply"] if first else ""
            sent = self.fair("job", rows.host, rows.folder, *files, "--source", sender)[0]
        finally:
            filler.unlink()
            self.drop_left([int(first)] if first else [], sender)
        return (bool(first) and half.startswith("OK ") and self.whole(sent, sender, logged),
                f"the first job {first}, its half file {half.strip()[:30]!r}; sent again "
                f"{sent['replies']}, {sent['files']} in {sent['seconds']} s")

    def broken_sends(self):
        sender = self.address(20)
        rows = self.rows
        broken = self.fair("broken", rows.host, rows.folder, str(BROKEN), "100000", "10000",
                           "--source", sender)[0]
        drawing, ticket = self.plain_job(self.scratch("broken"))
        time.sleep(1)  # as a station sends again once it has shown the failure
        try:
            sent = self.fair("job", rows.host, rows.folder, drawing, ticket, "--source", sender)[0]
            printed = self.printed(sent["job"])
        finally:
            left = self.drop_left(broken["jobs"], sender)
        return (len(broken["jobs"]) == BROKEN and printed,
                f"{len(broken['jobs'])} broken jobs were numbered ({broken['ends'][-2:]}); the "
                f"next job: {sent['replies']}, printed {printed}; {len(left)} broken jobs still "
                "held after it")

    def sender_network(self):
        """A namespace for our own sending station, whose link to the station goes through a
        relay in the peer's namespace: its own servers take the ports they take at a station."""
        if not self.sender_namespace:
            lan = self.rows.lan
            tag = lan.peer.removeprefix("sfpe")
            self.sender_namespace = f"sfsn{tag}"
            lan_station.run("ip", "netns", "add", self.sender_namespace)
            lan_station.run("ip", "link", "add", f"c{tag}", "type", "veth", "peer", "name",
                            f"d{tag}")
            for namespace, link, host in ((lan.peer, f"c{tag}", 1),
                                          (self.sender_namespace, f"d{tag}", 2)):
                lan_station.run("ip", "link", "set", link, "netns", namespace)
                lan_station.run("ip", "-n", namespace, "addr", "add", f"{RELAY_NET}.{host}/24",
                                "dev", link)
                lan_station.run("ip", "-n", namespace, "link", "set", link, "up")
            lan_station.run("ip", "-n", self.sender_namespace, "link", "set", "lo", "up")
        return self.sender_namespace

    def close(self):
        if self.sender_namespace:
            lan_station.run("ip", "netns", "del", self.sender_namespace, check_exit=False)

    def broken_sends_link(self):
        rows = self.rows
        namespace, source = self.sender_network(), self.address(21)
        home = rows.world.root / "sender"
        home.mkdir(exist_ok=True)
        if home not in rows.world.ours:
            rows.world.ours.append(home)
        folder = self.scratch("link")
        drawing, ticket = self.plain_job(folder)
        # Far more than the relay lets through, so that each breaks in the middle.
        big = folder / "big.plt"
        big.write_bytes(lan_station.SAMPLE.read_bytes() * 24)
        relay = stations.start_child(
            ["ip", "netns", "exec", rows.lan.peer, sys.executable, FAIR_PEER, "relay",
             f"{RELAY_NET}.1:7654", f"{rows.host}:7654", str(BROKEN), "65536", "--source",
             source], stdout=subprocess.PIPE, text=True)
        passed = []
        try:
            if "listening" not in relay.stdout.readline():
                raise RuntimeError("the relay never listened")
            link = rows.bin / "libLanLink.so"
            broken = rows.peer(link, home, "job", f"{RELAY_NET}.1", rows.folder, str(BROKEN), big,
                               ticket, timeout=120, tool=CLIENT, namespace=namespace)
            time.sleep(1)
            whole = rows.peer(link, home, "job", f"{RELAY_NET}.1", rows.folder, "1", drawing,
                              ticket, timeout=60, tool=CLIENT, namespace=namespace)
            calls = whole[0]["calls"] if whole else []
            job = calls[-1][1] if len(calls) == 2 and calls[-1][1] > 0 else None
            printed = self.printed(job)
        finally:
            relay.kill()
            output, _ = relay.communicate()
            passed = [json.loads(line) for line in output.splitlines() if line.startswith("{")]
        cut = [rows.job_of(told["reply"]) for told in passed if told["cut"]]
        dropped = {told["line"].split("|")[1] for told in passed
                   if told["line"].startswith("DELETE|")}
        kept = [job for job in cut if job not in dropped]
        left = self.drop_left([int(job) for job in cut if job], source)
        return (len(cut) == BROKEN and all(cut) and not kept and printed,
                f"the link broke {len(cut)} first files after their OK, the sender's calls "
                f"{[answer['calls'] for answer in broken][:2]}...; it did not drop {len(kept)} of "
                f"them; the whole job {calls}, printed {printed}; {len(left)} broken jobs still "
                "held after it")

    def send_slowly(self, source, outcome, rate=SLOW_RATE, hold=False, during=None, gate=None):
        """Our own sending station, the window test StationOverASlowLink, prints a job of a
        drawing on the station through a link of `rate` bytes a second (or the speed of the LAN)
        from `source`, which, with `hold`, stalls half-way through its last file, whose end then
        reaches the sender only once the file `gate` exists; `during(told)` runs as the relay
        tells of each request and held file. Gives what the window test said
        (the windows it saw, what it told and booked), whether it passed, and what the relay
        told."""
        rows = self.rows
        program = Path(rows.tests or "") / "sending_ui_test"
        namespace = self.sender_network()
        # The link itself is slow, so that what the station has taken is what crossed it.
        link = "d" + rows.lan.peer.removeprefix("sfpe")
        if rate:
            lan_station.run("ip", "netns", "exec", namespace, "tc", "qdisc", "add", "dev", link,
                            "root", "tbf", "rate", f"{8 * rate}bit", "burst", "1600", "latency",
                            "1s")
        # The relay itself keeps no pace: it passes the station's end back as it came.
        relay = stations.start_child(
            ["ip", "netns", "exec", rows.lan.peer, sys.executable, FAIR_PEER, "relay",
             f"{RELAY_NET}.1:7654", f"{rows.host}:7654", "0", "0", "--rate", str(1 << 30),
             *(["--hold"] if hold else []), *(["--gate", gate] if gate else []),
             "--source", source], stdout=subprocess.PIPE, text=True)
        told, output, listener = [], "", None

        def listen():
            for line in relay.stdout:
                if line.startswith("{"):
                    told.append(json.loads(line))
                    if during and ("request" in told[-1] or "held" in told[-1]):
                        during(told[-1])

        try:
            if "listening" not in relay.stdout.readline():
                raise RuntimeError("the relay never listened")
            listener = threading.Thread(target=listen, daemon=True)
            listener.start()
            environment = {**os.environ, "QT_QPA_PLATFORM": "offscreen",
                           "SHOPFLOOR_SLOW_STATION": f"{RELAY_NET}.1",
                           "SHOPFLOOR_SLOW_FOLDER": rows.folder,
                           "SHOPFLOOR_SLOW_PASSWORD": rows.send_password,
                           "SHOPFLOOR_SLOW_DRAWING": str(self.plain_job(self.scratch("slow"))[0]),
                           "SHOPFLOOR_SLOW_OUTCOME": outcome}
            result = stations.run_child(
                ["ip", "netns", "exec", namespace, program,
                 "--gtest_filter=StationOverASlowLink.*"], env=environment, capture_output=True,
                text=True, timeout=240)
            output = result.stdout
            # The relay tells of each connection once it has passed the connection's end on, as
            # late as a busy machine lets it: once as many have ended as have begun.
            deadline = time.monotonic() + 30
            while (sum("request" in said for said in told) > sum("passed" in said for said in told)
                   and time.monotonic() < deadline):
                time.sleep(0.1)
        finally:
            relay.kill()
            relay.wait()
            if listener:
                listener.join(30)
            if rate:
                lan_station.run("ip", "netns", "exec", namespace, "tc", "qdisc", "del", "dev",
                                link, "root", check_exit=False)
        said = [json.loads(line.split(" ", 1)[1]) for line in output.splitlines()
                if line.startswith("SLOW-SEND ")]
        passed = "[  PASSED  ] 1 test" in output
        if not passed:
            print(output[-4000:])
            print("\n".join(line for line in output.splitlines() if line.startswith("SLOW-SEND")))
        return (said[0] if said else {}), passed, told

    def slow_link(self):
        logged = len(self.rows.log())
        said, passed, _ = self.send_slowly(self.address(23), "prints")
        opened = [line for line in self.rows.log()[logged:].splitlines()
                  if "was opened for a job from" in line and f"{self.address(23)}." in line]
        job = opened[0].split("job folder ")[1].split(" ")[0] if opened else None
        printed = job is not None and lan_station.outcome_of(
            self.rows.station, Path(job).name, 60) == ""
        bars = said.get("bars", [])
        return (passed and printed,
                f"the window test passed {passed}; the job {job} printed {printed}; the wait window "
                f"showed {said.get('waits')} times; the bar {bars[:1]}...{bars[-3:]}, the send ended "
                f"at {said.get('ended')} s; told {said.get('told')!r}")

    def cut(self, source, during, gate=None):
        """Our own station sends a job whose ticket the station cuts short as `during` makes it;
        whether the send failed as it must, and what was told."""
        rows = self.rows
        logged = len(rows.log())
        said, passed, told = self.send_slowly(source, "fails", rate=0, hold=True,
                                              during=during, gate=gate)
        ticket = [end for end in told if end.get("line", "").startswith("UNLOCK|")]
        lines = rows.log()[logged:].splitlines()
        cut = [line for line in lines if "broke off" in line and source in line]
        return (passed and bool(ticket) and ticket[0].get("end") == "reset" and bool(cut)
                and not said.get("booked") and said.get("told", "").startswith("The job could "
                                                                               "not be sent"),
                cut, f"the window test passed {passed}; the ticket's link ended by "
                     f"{[t.get('end') for t in ticket]}; the station logged {cut[:1]}; told "
                     f"{said.get('told')!r}, booked {said.get('booked')!r}")

    def cut_for_room(self):
        rows = self.rows
        crowd, said, newcomer = [], [], {}
        addresses = rows.wide_addresses(31)
        # Our own station drops its job at once when the ticket is cut, from an address that
        # holds no connection then: while the crowd holds the rest, it would close the one
        # slowest of late, the newcomer's, which has sent no more than its request. The link
        # tells the station of the cut only once the newcomer has its job.
        gate = self.scratch("room") / "newcomer-done"
        gate.unlink(missing_ok=True)

        def when(told):
            if "held" not in told:
                return
            try:
                line = f"LOCK|-1|fast.plt|1000000|{rows.folder}\n".encode().hex()
                crowd.append(stations.start_child(
                    ["ip", "netns", "exec", rows.lan.peer, sys.executable, rows_peer(), "crowd",
                     rows.host, "7654", line, "0", "1", "--sources", ",".join(addresses),
                     "--for", "90", "--rate", str(8 * SLOW_RATE)], stdout=subprocess.PIPE,
                    text=True))
                newcomer["crowd"] = opened(crowd[0], said, len(addresses))
                # Each has shown its pace: a span of the pool's pace samples, in which each of
                # the crowd sends and the held ticket sends nothing.
                time.sleep(3)
                newcomer["sent"] = rows.sends_still(source=rows.neighbour)
            except Exception as error:  # told in the row's detail, not lost with the thread
                newcomer["sent"] = f"{type(error).__name__}: {error}"
            finally:
                gate.touch()

        try:
            ok, cut, what = self.cut(self.address(24), when, gate=str(gate))
        finally:
            gate.touch()
            for process in crowd:
                process.kill()
                process.wait()
            rows.peer("drop", rows.host, "7654", rows.folder,
                      *(f"{told['source']}:{told['opened']}" for told in said), timeout=60)
        for_room = [line for line in cut if "closed to make room" in line]
        return (ok and bool(for_room) and newcomer.get("sent") is True,
                f"{what}; the crowd opened {newcomer.get('crowd')} of {len(addresses)} jobs; the "
                f"newcomer's job went {newcomer.get('sent')}")

    def stopping_row(self):
        """The row that stops the station, run after every other."""
        return ("lan-fair-cut-by-stop", "our own sending station", "prints a job on the station "
                "through a link that stalls in the middle of its ticket, and the station is "
                "stopped meanwhile", "the ticket's connection ends with a reset: the send fails, "
                "is not booked, and the operator is told", self.cut_by_stop, 120)

    def cut_by_stop(self):
        rows = self.rows
        stopped = {}

        def when(told):
            if "held" in told:
                stopped["code"] = rows.stop()

        ok, cut, what = self.cut(self.address(25), when)
        said_so = [line for line in cut if "(the station stopped)" in line]
        return (ok and bool(said_so) and stopped.get("code") in (0, -signal.SIGTERM),
                f"{what}; the station ended with {stopped.get('code')}")

    def busy_history(self):
        rows = self.rows
        sender = self.address(22)
        drawing, ticket = self.plain_job(self.scratch("busy"))
        logged = len(rows.log())
        sent = self.fair("job", rows.host, rows.folder, drawing, ticket, "--times", "30",
                         "--source", sender, timeout=120)
        jobs = [answer["job"] for answer in sent]
        unprinted = [job for job in jobs if not self.printed(job)]
        lines = rows.log()[logged:].splitlines()
        nameless = []
        for job in jobs:
            folder = f"{rows.station.queue / f'{job:08d}' if job else None} "
            named = [line for line in lines if folder in line and sender in line]
            opened = [line for line in named if "opened" in line]
            if not opened or len(named) <= len(opened):
                nameless.append(job)
        return (len(jobs) == 30 and all(jobs) and not unprinted and not nameless,
                f"{len(jobs)} jobs sent, {len(unprinted)} not printed {unprinted[:3]}, "
                f"{len(nameless)} without a line naming their sender where they were opened and "
                f"where closed {nameless[:3]}")


class BoundedRows(FairRows):
    """A station of its own, whose lanlink.ini sets bounds other than the defaults and a longer
    announce period. Its slow job is on its way while the other rows of the table run."""

    def rows_of_table(self):
        self.slow_row = (
            "lan-fair-slow-job", "fair LAN station", f"sends a job whose files take twice the "
             f"patience of {PATIENCE:.0f} s at {SLOW_RATE} bytes a second, with a silence of "
             f"{STALL} s inside a file", "takes every file and prints the job whole",
             self.slow_job, round(2 * PATIENCE + STALL + 90))
        return [
            self.slow_row,
            ("lan-fair-max-jobs", "fair LAN stations", f"with MaxJobs={MAX_JOBS}, opens three "
             "jobs from one address, then one from another", "refuses the third job, and takes "
             "the other address's", self.max_jobs, 60),
            ("lan-fair-reserve", "fair LAN station", f"with ReserveMB={RESERVE_MB}, sends a file "
             "that would leave less than that free, into its job and as a new one, and a small "
             "one", "refuses both of the first before any OK, and keeps the small one whole",
             self.reserve, 90),
        ]

    def start_slow_job(self):
        rows = self.rows
        folder = self.scratch("slow")
        total = int(2 * PATIENCE * SLOW_RATE)
        body = lan_station.SAMPLE.read_bytes()
        head, tail = body[:body.rindex(b"PG;")], body[body.rindex(b"PG;"):]
        self.slow_files = []
        for index in range(3):  # three drawings, padded with pen-up commands, and the ticket
            drawing = folder / f"slow{index}.plt"
            drawing.write_bytes(head + b"PU;" * ((total // 3 - len(body)) // 3) + tail)
            self.slow_files.append(drawing)
        ticket = folder / "slow.INI"
        ticket.write_text("[INFO]\r\nProject=over a slow link\r\n")
        self.slow_files.append(ticket)
        stall = f"1:{self.slow_files[1].stat().st_size // 2}:{STALL}"
        self.slow = stations.start_child(
            ["ip", "netns", "exec", rows.lan.peer, sys.executable, FAIR_PEER, "job", rows.host,
             rows.folder, *self.slow_files, "--rate", str(SLOW_RATE), "--stall", stall,
             "--source", self.address(23)], stdout=subprocess.PIPE, text=True)

    def slow_job(self):
        try:
            output, _ = self.slow.communicate(timeout=2 * PATIENCE + STALL + 60)
        finally:
            self.slow.kill()
            self.slow.wait()
        sent = [json.loads(line) for line in output.splitlines() if line.startswith("{")]
        if not sent:
            return False, "the sender gave no answer"
        job = sent[0]["job"]
        printed = self.printed(job)
        took = self.opened_to_printed(job) if printed else None
        # Printed, the job is archived with its drawings (its ticket is the queue's to read).
        found = {path.name: path.read_bytes() for path in self.rows.station.queue.rglob("slow*")
                 if path.is_file()}
        drawings = self.slow_files[:-1]
        whole = [path.name for path in drawings if found.get(path.name) == path.read_bytes()]
        ok = (len(sent[0]["replies"]) == len(self.slow_files) and printed
              and len(whole) == len(drawings) and took is not None and took < self.slow_row[-1])
        # Where it fails, what the station logged of the sender says why.
        said = [] if ok else [line[24:220] for line in self.rows.log().splitlines()
                              if self.address(23) in line][-3:]
        return ok, (f"the sender took {sent[0]['seconds']} s: {sent[0]['replies']}, "
                    f"{sent[0]['files']}; printed {printed}, whole {whole}; from its opening "
                    f"to its print {took} s of {self.slow_row[-1]:.0f}"
                    + (f"; logged {said}" if said else ""))

    def opened_to_printed(self, job):
        """The seconds from the line that says the job was opened to the one that says it was
        printed: the row's own time, which the rows beside it share."""
        folder = str(self.rows.station.queue / f"{job:08d}")
        moments = [datetime.strptime(line[:23], "%Y-%m-%d %H:%M:%S.%f")
                   for line in self.rows.log().splitlines() if folder in line
                   and (" was opened" in line or " was printed." in line)]
        return round((moments[-1] - moments[0]).total_seconds()) if len(moments) > 1 else None

    def max_jobs(self):
        rows = self.rows
        one, other = self.address(24), self.address(25)
        opened = [self.open_job(one) for _ in range(MAX_JOBS + 1)]
        another = self.open_job(other)
        self.drop_left([job for job in opened if job], one)
        self.drop_left([another] if another else [], other)
        return (all(opened[:MAX_JOBS]) and opened[MAX_JOBS] is None and another is not None,
                f"from one address {opened}, from another {another}")

    def open_job(self, source):
        reply = self.rows.raw(f"LOCK|-1|a.plt|3|{self.rows.folder}\n".encode() + b"IN;",
                              finish=True, source=source)["reply"]
        job = self.rows.job_of(reply)
        return int(job) if job else None

    def reserve(self):
        rows = self.rows
        source = self.address(26)
        disk = os.statvfs(rows.station.queue)
        free = disk.f_bavail * disk.f_frsize
        # Such that it would leave 8 MB less than the reserve free, and would be taken under the
        # default reserve: at most half of what is free above it.
        big = free - (RESERVE_MB << 20) + (8 << 20)
        small = 5 << 20
        before = rows.jobs()
        reply = rows.raw(f"LOCK|-1|small.plt|{small}|{rows.folder}\n".encode(), pad=small,
                         finish=True, source=source)["reply"]
        job = rows.job_of(reply)
        try:
            into = rows.raw(f"START|{job}|big.plt|{big}|{rows.folder}\n".encode(),
                            source=source)["reply"] if job else ""
            new = rows.raw(f"LOCK|-1|big.plt|{big}|{rows.folder}\n".encode(),
                           source=source)["reply"]
            made = sorted(rows.jobs() - before - {job})
            kept = (rows.station.queue / job / "small.plt").stat().st_size if job and (
                rows.station.queue / job / "small.plt").exists() else None
        finally:
            self.drop_left([int(job)] if job else [], source)
        return (job is not None and kept == small and not into.startswith("OK ")
                and not new.startswith("OK ") and not made,
                f"{free >> 20} MB free; the small file {reply.strip()[:30]!r}, kept "
                f"{kept} bytes; a file of {big >> 20} MB into its job {into.strip()[:50]!r}, as a "
                f"new job {new.strip()[:50]!r}; jobs made {made}")


def rows_peer():
    return HERE / "hostile_peer.py"


def bounded_settings():
    return {"LanLink": {"Sleep": BOUNDED_PERIOD},
            "Vendrask": {"MaxJobs": MAX_JOBS, "ReserveMB": RESERVE_MB}}


def opened(crowd, said, count, seconds=60):
    """Reads what the `crowd` peer tells into `said` until it has told of `count` jobs opened,
    each then holding its connection, or for `seconds`; how many it told of. The rest of what it
    tells is read on, so that every job it opened can be dropped."""
    told = threading.Event()

    def read():
        for line in crowd.stdout:
            if line.startswith("{") and "opened" in line:
                said.append(json.loads(line))
                if len(said) >= count:
                    told.set()

    threading.Thread(target=read, daemon=True).start()
    told.wait(seconds)
    return len(said)
