#!/usr/bin/env python3
"""A ShopFloor station and a stranger on a LAN of their own: two network namespaces joined by a
veth pair. The station shares its queue; the stranger (tests/support/lan_peer.py) hears it, asks for
its status and queues, sends it jobs, good and bad, and asks for the remote sites list.

    second_station.py BIN [STEP...]   BIN is the folder of the built programs; STEP names the
                                      steps to run, by default all.

It makes them inside namespaces of its own, as root or, for another user, as root of a user
namespace where the system allows one; where it does not, the run is skipped.
"""

import json
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
sys.path.insert(0, str(ROOT / "scripts"))
import station as stations  # noqa: E402

PEER = ROOT / "tests/support/lan_peer.py"
SKIPPED = 77
STATION_NAME, QUEUE_NAME, SEND_PASSWORD = "PLOTA", "SHARED", "secret1"
PERIOD = 1  # seconds: announcements every 4/3 of it, stale after three
SAMPLE = ROOT / "data/samples/floor_plan.plt"
TOOLS = ("ip", "unshare", "mount", "hostname", "socat")  # of the LAN, and of its peer
NAMESPACE_MARKER = "SHOPFLOOR_OWN_NETWORK"  # set in the namespaces that a run entered
NO_NAMESPACES = "the LAN needs root or a user namespace, which this user cannot make here"
failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def run(*command, check_exit=True, **options):
    result = stations.run_child([str(part) for part in command], capture_output=True, text=True,
                                **options)
    if check_exit and result.returncode:
        raise RuntimeError(f"{' '.join(map(str, command))}: {result.stderr.strip()}")
    return result


def enter_own_network(host_name=None):
    """Returns when this process may make network namespaces, having run this script again in
    namespaces of its own: a network (its loopback up), mounts, and a /run for `ip netns` to keep
    its names in, so that the namespaces that it makes go with its last process however it ends;
    with `host_name`, a host name too. Another user than root goes on as root of a user namespace.
    Returns False where the system allows neither."""
    if os.environ.get(NAMESPACE_MARKER):
        return True
    namespaces = ["unshare", "--net", "--mount", *(["--uts"] if host_name else [])]
    if os.geteuid() != 0:
        namespaces[1:1] = ["--user", "--map-root-user"]
    if subprocess.run([*namespaces, "true"], stdout=subprocess.DEVNULL,
                      stderr=subprocess.DEVNULL).returncode:
        return False
    environment = {**os.environ, NAMESPACE_MARKER: "1"}
    environment.pop("XDG_RUNTIME_DIR", None)  # hidden by the new /run
    set_up = "ip link set lo up && mount -t tmpfs tmpfs /run"
    if host_name:
        set_up += f" && hostname {host_name}"
    sys.stdout.flush()
    os.execvpe("unshare", [*namespaces, "--fork", "--kill-child=SIGTERM", "sh", "-c",
                           set_up + ' && exec "$0" "$@"', sys.executable, *sys.argv], environment)


class Lan:
    """Two namespaces, `station` at .1 and `peer` at .2 of one /24; `suffix` tells the names of
    a second such pair apart."""

    def __init__(self, suffix=""):
        tag = f"{os.getpid() % 100000}{suffix}"
        self.station, self.peer = f"sfst{tag}", f"sfpe{tag}"
        self.net = f"10.{77 + os.getpid() % 100}.{os.getpid() // 100 % 250}"
        self.station_address, self.peer_address = f"{self.net}.1", f"{self.net}.2"
        run("ip", "netns", "add", self.station)
        run("ip", "netns", "add", self.peer)
        run("ip", "link", "add", f"a{tag}", "type", "veth", "peer", "name", f"b{tag}")
        for namespace, link, address in ((self.station, f"a{tag}", self.station_address),
                                         (self.peer, f"b{tag}", self.peer_address)):
            run("ip", "link", "set", link, "netns", namespace)
            run("ip", "-n", namespace, "addr", "add", f"{address}/24", "brd", "+", "dev", link)
            run("ip", "-n", namespace, "link", "set", link, "up")
            run("ip", "-n", namespace, "link", "set", "lo", "up")

    def close(self):
        for namespace in (self.station, self.peer):
            run("ip", "netns", "del", namespace, check_exit=False)

    def peer_says(self, *arguments, timeout=60, script=False):
        """The JSON of lan_peer.py, or of the script that `arguments` begins with, run in the
        peer's namespace."""
        command = arguments if script else (PEER, *arguments)
        # A script that loads a library built with a sanitizer needs its runtime loaded first.
        preload = os.environ.get("SHOPFLOOR_PRELOAD")
        wrapper = (("env", f"LD_PRELOAD={preload} libstdc++.so.6", "ASAN_OPTIONS=detect_leaks=0")
                   if script and preload else ())
        result = run("ip", "netns", "exec", self.peer, *wrapper, sys.executable, *command,
                     timeout=timeout)
        return [json.loads(line) for line in result.stdout.splitlines() if line.strip()]


def set_up_station(bin_folder, home):
    station = stations.Station(bin_folder / "ShopFloor", home, queue=QUEUE_NAME)
    station.set_up(stations.AUTO_PRINT | stations.NO_FLASH | stations.ARCHIVE,
                   {"UnattendedMode": "Yes"},
                   {"WriteToQueue": "Yes", "WriteJobFile": "Yes", "MinLength": 0})
    settings = station.queue / "PER_Q.INI"
    text = settings.read_text().replace("ENABLEBROADCAST=0", "ENABLEBROADCAST=1")
    settings.write_text(text.replace("[QADMIN]", f"[QADMIN]\r\nSENDPASSWORD={SEND_PASSWORD}"))
    stations.write_ini(station.home / "windows/lanlink.ini", LanLink={"Sleep": PERIOD})
    sites = station.home / "drives/d/ploviweb/ploviweb.ini"
    sites.parent.mkdir(parents=True)
    sites.write_bytes(b"[North Yard]\r\nLocation=Dock 4\r\nPhone=555 0100\r\n" * 200)
    return station, sites


def start_station(lan, station):
    environment = {**station.environment, "DISPLAY": "", "WAYLAND_DISPLAY": "",
                   "QT_QPA_PLATFORM": "offscreen"}
    log = open(station.home / "stdout.log", "w")
    return stations.start_child(
        ["ip", "netns", "exec", lan.station, "unshare", "--uts", "sh", "-c",
         f'hostname {STATION_NAME} && exec "$0" "$@"', station.program, station.queue_file],
        env=environment, stdin=subprocess.DEVNULL, stdout=log, stderr=log)


def stop_station(lan, process):
    """Ends the station, if it was started, and takes the namespaces down."""
    if process:
        process.terminate()
        try:
            process.wait(20)
        except subprocess.TimeoutExpired:
            process.kill()
    lan.close()


def job_folders(queue):
    return sorted(path.name for path in queue.iterdir() if path.is_dir() and path.name.isdigit())


def outcome_of(station, name, seconds=120):
    """"" when the job printed, why it did not, or None when it is still in the queue."""
    end = time.monotonic() + seconds
    while (result := station.outcome(name)) is None and time.monotonic() < end:
        time.sleep(0.2)
    return result


def announcements(lan, station, queue):
    heard = lan.peer_says("listen", "30", "--count", "3")
    ours = [packet for packet in heard if packet["station"] == STATION_NAME]
    check(len(ours) == 3, "the station announces its shared queue on the LAN")
    if not ours:
        return None
    first = ours[0]
    check(first["kind"] == 0 and first["queue_flag"] == 1 and first["serving"] == 1,
          "an announcement is of kind 0, with the queue flag and the serving flag")
    check(first["address"] == lan.station_address == first["source"],
          "it names the address of the station's adapter")
    check(first["queue"] == QUEUE_NAME.capitalize() and first["folder"] == str(queue),
          "it names the queue and its folder")
    check(first["password1"] == SEND_PASSWORD and first["password2"] == first["password3"] == "",
          "the send password travels complemented, the empty ones empty")
    check(first["zero305"] and first["zero316"] == 0, "the bytes that are zero on the wire are")
    gaps = [b["at"] - a["at"] for a, b in zip(ours, ours[1:])]
    check(all(0.9 * PERIOD < gap < 2.5 * PERIOD for gap in gaps),
          f"announcements keep the pace of the period: {gaps}")
    return first


def status_and_queues(lan):
    status = lan.peer_says("status", lan.station_address)[0]
    check(status["head"] == "Content-Type: text/plain" and status["keys"] == [
        "status", "printer", "st", "ss", "sg", "sp", "se", "ht", "hs", "hg", "ts", "tc", "te", "tg",
        "tt", "tf", "jc", "jr", "jw", "jh", "jf", "jn"], "a status request gets the status text")
    check(status["values"].get("jw", "").endswith("in"), "widths are given in inches")
    answer = lan.peer_says("queues", lan.station_address)[0]
    check(any(p["queue"] == QUEUE_NAME.capitalize() for p in answer["at_port"])
          and answer["at_source"] == 0,
          "a queue request is answered at the configured port, not at the source port")


def stale_and_revive(lan, process):
    process.send_signal(signal.SIGSTOP)
    silent = lan.peer_says("listen", str(3.5 * PERIOD))
    process.send_signal(signal.SIGCONT)
    check(not [p for p in silent if p["station"] == STATION_NAME],
          "a stopped station falls silent, long enough to go stale")
    again = lan.peer_says("listen", str(4 * PERIOD), "--count", "1")
    check(any(p["station"] == STATION_NAME for p in again), "and is heard again once it goes on")


def jobs(lan, station, announced, scratch):
    """A three-file job prints only once its last file is in, even when the queue is saved and
    announced again meanwhile; parallel senders get folders of their own."""
    folder = announced["folder"]
    drawing, second = scratch / "floor_plan.plt", scratch / "copy.plt"
    shutil.copyfile(SAMPLE, drawing)
    second.write_bytes(SAMPLE.read_bytes() + b"\n")
    ticket = scratch / "order.INI"
    ticket.write_text("[INFO]\r\nProject=from the LAN\r\n[JOB]\r\nSameAsDrawingSize=Yes\r\nScale=1\r\n"
                      "PenSet=C:\\AS_DRAWN.PEN\r\n")
    go = scratch / "go"
    peer = stations.start_child(["ip", "netns", "exec", lan.peer, sys.executable, PEER, "send",
                                 lan.station_address, folder, drawing, second, ticket, "--hold", "300",
                                 "--go", go], stdout=subprocess.PIPE, text=True)
    holding = json.loads(peer.stdout.readline())["holding"]
    name = f"{holding:08d}"
    job = station.queue / name
    check(job.is_dir() and (job / "lock.lck").exists(), f"job {name} waits locked for its last file")
    check(all((job / file.name).read_bytes() == file.read_bytes() for file in (drawing, second)),
          "the files that came are whole, under their own names")
    saved = station.queue_file.stat().st_mtime_ns

    senders = [stations.start_child(["ip", "netns", "exec", lan.peer, sys.executable, PEER, "send",
                                     lan.station_address, folder, drawing, ticket],
                                    stdout=subprocess.PIPE, text=True) for _ in range(3)]
    numbers = [json.loads(sender.communicate()[0].splitlines()[-1])["job"] for sender in senders]
    check(len(set(numbers)) == 3 and holding not in numbers,
          f"parallel senders get folders of their own: {numbers}")
    for number in numbers:
        check(outcome_of(station, f"{number:08d}") == "", f"job {number:08d} prints")
    check(station.queue_file.stat().st_mtime_ns != saved, "the queue was saved meanwhile")
    check(station.outcome(name) is None and (job / "lock.lck").exists(),
          "and announced again, but leaves the job alone while its files arrive")

    go.touch()
    sent = json.loads(peer.stdout.readline())["job"]
    peer.wait()
    check(sent == holding, "the last file closes the job it belongs to")
    latest = (station.queue / "LATEST.NUM").read_text().strip()
    check(int(latest) == max(holding, *numbers), f"the job counter names the last folder made ({latest})")
    outcome = outcome_of(station, name)
    check(outcome == "", f"the job prints once its last file is in: {outcome!r}")


def second_station(lan, station, bin_folder, scratch):
    """The real link of a second station lists the queue, checks its send password, and sends a
    job that the first station prints."""
    drawing, ticket = scratch / "second.plt", scratch / "second.INI"
    shutil.copyfile(SAMPLE, drawing)
    ticket.write_text("[INFO]\r\nProject=from the second station\r\n")
    answer = lan.peer_says(ROOT / "tests/station/lanlink/link_station.py",
                           bin_folder / "libLanLink.so", scratch / "second", STATION_NAME,
                           QUEUE_NAME.capitalize(), "--passwords", "wrong", "", SEND_PASSWORD,
                           SEND_PASSWORD + "x", "--send", drawing, ticket, script=True)[0]
    check(answer["listed"] and answer["address"] == [int(part) for part in
                                                     lan.station_address.split(".")],
          "a second station lists the first's shared queue at its address")
    check(answer.get("access") == {"wrong": 0, "": 0, SEND_PASSWORD: 1, SEND_PASSWORD + "x": 0},
          f"only the send password opens the queue: {answer.get('access')}")
    job = answer.get("job", -1)
    check(job > 0 and outcome_of(station, f"{job:08d}") == "",
          f"the job that the second station sends is printed ({job})")
    # The record-level request of the real link gets the list that it asks for.
    sites = scratch / "second-sites"
    sites.mkdir()
    answer = lan.peer_says(ROOT / "tests/station/lanlink/link_station.py",
                           bin_folder / "libLanLink.so", scratch / "second", STATION_NAME,
                           QUEUE_NAME.capitalize(), "--sites", str(sites), script=True)[0]
    listed = station.home / "drives/d/ploviweb/ploviweb.ini"
    check(answer.get("sites") == 0 and (sites / "ploviweb.ini").exists()
          and (sites / "ploviweb.ini").read_bytes() == listed.read_bytes(),
          f"SendInfoRequest of a second station gets the list whole ({answer.get('sites')})")


def socat(lan, data, seconds=3):
    """Sends bytes as they stand and gives the reply."""
    result = stations.run_child(["ip", "netns", "exec", lan.peer, "socat", "-t", str(seconds), "-",
                                 f"TCP:{lan.station_address}:7654"], input=data, capture_output=True,
                                timeout=seconds + 30)
    return result.stdout.decode("latin-1")


def strangers(lan, station, announced, scratch):
    folder = announced["folder"]
    base = station.home / "drives/c/incoming"
    base.mkdir(parents=True, exist_ok=True)
    (base / "keep.txt").write_text("kept")
    foreign = station.home / "foreign"
    kept = base / "00000042"
    kept.mkdir()
    (kept / "keep.plt").write_text("kept")
    before = job_folders(station.queue)

    silent = stations.start_child(["ip", "netns", "exec", lan.peer, "socat", "-u", "-",
                                   f"TCP:{lan.station_address}:7654"], stdin=subprocess.PIPE)
    refused = {
        "a folder that is not shared": f"LOCK|-1|x.plt|4|{foreign}\n",
        "a name of '..'": f"LOCK|-1|..|4|{folder}\n",
        "a start into a job that no lock opened": "START|00000042|x.plt|4|\n",
        "a job field that is a folder": f"START|../..|x.plt|4|{folder}\n",
        "a line without its size": f"LOCK|-1|x.plt\n",
        "a line of 300 characters": "LOCK|-1|" + "x" * 300 + "|4|\n",
    }
    for what, line in refused.items():
        reply = socat(lan, line.encode() + b"data")
        check(reply and not reply.startswith("OK "), f"refused: {what} ({reply.strip()[:60]!r})")
    socat(lan, b"DELETE||0|0|\n")
    socat(lan, b"DELETE|00000042|0|0|\n")
    check((base / "keep.txt").exists() and (kept / "keep.plt").exists() and not foreign.exists(),
          "a delete without a job, or of a job that no lock opened, removes nothing")

    # A last file cut off: the job stays locked, and the piece is not kept.
    first = socat(lan, f"LOCK|-1|a.plt|4|{folder}\n".encode() + b"abcd")
    job = int(first.split("jobid=")[1].split(")")[0])
    cut = socat(lan, f"UNLOCK|{job:08d}|b.plt|1000|{folder}\n".encode() + b"only ten b")
    check(cut.startswith("OK "), "a last file is accepted before it arrives")
    arrived = station.queue / f"{job:08d}"
    check((arrived / "lock.lck").exists() and not (arrived / "b.plt").exists()
          and (arrived / "a.plt").read_bytes() == b"abcd",
          "a cut-off last file is discarded, and its job stays locked")
    time.sleep(12)
    check(station.outcome(f"{job:08d}") is None, "and the queue does not take it")

    silent.stdin.write(b"LOCK|-1|half a line")
    silent.stdin.flush()
    again = lan.peer_says("send", lan.station_address, folder, SAMPLE)[0]
    check(again["job"] > 0, "a silent connection keeps nobody else waiting")
    silent.kill()
    silent.wait()
    new = set(job_folders(station.queue)) - set(before)
    check(new == {f"{job:08d}", f"{again['job']:08d}"}, f"nothing else was made: {sorted(new)}")


def remote_sites(lan, sites, scratch):
    received = scratch / "received"
    received.mkdir()
    answer = lan.peer_says("info", lan.station_address, r"C:\JUV", "--receive", received)[0]
    check(answer.get("result") == 0 and answer["kind"] == 4 and answer["version"] == 1
          and answer["folder"] == r"C:\JUV", f"the list is delivered, and the reply is little-endian")
    check((received / "ploviweb.ini").read_bytes() == sites.read_bytes()
          and answer["lines"][0].startswith("START||"), "the list arrives whole under its name")
    answer = lan.peer_says("info", lan.station_address, "here", "--kind", "5")[0]
    check(answer["length"] == 0, "a request of another kind gets no answer")
    answer = lan.peer_says("info", lan.station_address, "here", "--receive", received,
                           "--fail-after", "1000")[0]
    check(answer.get("result", 0) < 0, f"a delivery that breaks is reported ({answer.get('result')})")
    sites.rename(sites.with_suffix(".away"))
    answer = lan.peer_says("info", lan.station_address, "here", "--receive", received)[0]
    check(answer.get("result") == -3, f"a missing list gives -3 ({answer.get('result')})")


def main():
    bin_folder = Path(sys.argv[1]).resolve()
    stations.end_on_sigterm()  # so that the namespaces go
    stations.require_tools(*TOOLS)
    if not enter_own_network():
        print(f"skipped: {NO_NAMESPACES}")
        return SKIPPED
    # The station ends before its folder goes, so that what it writes as it ends goes too.
    with tempfile.TemporaryDirectory(prefix="shopfloor-lan-") as folder:
        lan = Lan()
        process = None
        try:
            scratch = Path(folder)
            station, sites = set_up_station(bin_folder, scratch / "station")
            process = start_station(lan, station)
            announced = announcements(lan, station, station.queue)
            steps = {"status": lambda: status_and_queues(lan),
                     "stale": lambda: stale_and_revive(lan, process),
                     "jobs": lambda: jobs(lan, station, announced, scratch),
                     "second": lambda: second_station(lan, station, bin_folder, scratch),
                     "strangers": lambda: strangers(lan, station, announced, scratch),
                     "sites": lambda: remote_sites(lan, sites, scratch)}
            for name in sys.argv[2:] or steps:
                if announced:
                    steps[name]()
            check(process.poll() is None, "the station runs on")
            if failures:
                print((station.home / "stdout.log").read_text()[-4000:])
        finally:
            stop_station(lan, process)
    check(not os.path.lexists(folder), "nothing of the station is left after the run")
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
