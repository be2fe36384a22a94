#!/usr/bin/env python3
"""A run that ends leaves none of its children running, whether it returns, breaks off with an
exception, is told to end, or is killed; a run that made network namespaces and is killed leaves
none of them; and a run finds the tools in /usr/sbin with a plain user's PATH.

    children_test.py [lan]   with lan, it is the run that makes the namespaces, and waits
"""

import os
import signal
import subprocess
import sys
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parents[3]
SCRIPTS = ROOT / "scripts"
sys.path.insert(0, str(SCRIPTS))
sys.path.insert(0, str(ROOT / "tests/station/lanlink"))
import second_station  # noqa: E402
import station  # noqa: E402

# A run that starts a child that would sleep on, says the child's number, and then ends as told.
RUN = f"""
import os, sys, time
sys.path.insert(0, {str(SCRIPTS)!r})
import station
station.end_on_sigterm()
child = station.start_child(["sleep", "300"])
print(child.pid, flush=True)
how = sys.argv[1]
if how == "raises":
    raise RuntimeError("the run broke off")
if how == "waits":
    time.sleep(300)
"""

failures = []


def check(condition, what):
    print(("ok   " if condition else "FAIL ") + what, flush=True)
    if not condition:
        failures.append(what)


def alive(pid):
    """Whether the process runs: one that ended but that nobody has reaped yet does not."""
    try:
        return Path(f"/proc/{pid}/stat").read_text().rsplit(")", 1)[1].split()[0] != "Z"
    except (OSError, IndexError):
        return False


def ends_with_its_run(how, signal_number=None):
    run = subprocess.Popen([sys.executable, "-c", RUN, how], stdout=subprocess.PIPE,
                           stderr=subprocess.DEVNULL, text=True)
    child = int(run.stdout.readline())
    try:
        if signal_number:
            run.send_signal(signal_number)
        run.wait(30)
        deadline = time.monotonic() + 10
        while alive(child) and time.monotonic() < deadline:
            time.sleep(0.05)
        return not alive(child)
    finally:
        run.kill()
        run.wait()
        if alive(child):
            os.kill(child, signal.SIGKILL)


def lan_run():
    """Makes the LAN of two namespaces, says its process and the namespaces' names, and waits."""
    if not second_station.enter_own_network():
        print("none", flush=True)
        return 0
    lan = second_station.Lan()
    print(os.getpid(), lan.station, lan.peer, flush=True)
    time.sleep(300)
    return 1


def namespaces_go_with_a_killed_run():
    station.require_tools("ip", "unshare", "mount")
    run = subprocess.Popen([sys.executable, __file__, "lan"], stdout=subprocess.PIPE, text=True)
    try:
        said = run.stdout.readline().split()
        if said == ["none"]:
            print("skipped: a killed run leaves no namespace, since this user cannot make them")
            return
        if len(said) != 3:
            return check(False, f"the run that makes the namespaces starts ({said})")
        pid, names = int(said[0]), said[1:]
        os.kill(pid, signal.SIGKILL)
        run.wait(30)
    finally:
        run.kill()
        run.wait()
    listed = subprocess.run(["ip", "netns", "list"], capture_output=True, text=True).stdout.split()
    left = [name for name in names if name in listed]
    for name in left:
        subprocess.run(["ip", "netns", "del", name])
    check(not left and not alive(pid),
          f"a killed run leaves none of its network namespaces {names} (left: {left})")


def main():
    if sys.argv[1:] == ["lan"]:
        return lan_run()
    for how, signal_number, what in (
            ("returns", None, "a run that returns"),
            ("raises", None, "a run that breaks off with an exception"),
            ("waits", signal.SIGTERM, "a run that is told to end"),
            ("waits", signal.SIGKILL, "a run that is killed")):
        check(ends_with_its_run(how, signal_number), f"{what} leaves no child running")
    namespaces_go_with_a_killed_run()

    plain = {**os.environ, "PATH": "/usr/local/bin:/usr/bin:/bin"}
    found = subprocess.run(
        [sys.executable, "-c", f"import sys; sys.path.insert(0, {str(SCRIPTS)!r}); import station, "
         "shutil, subprocess; print(shutil.which('tc'), station.missing_tools('ip', 'tc', "
         "'no-such-tool')); subprocess.run(['tc', '-V'], check=True, capture_output=True)"],
        env=plain, capture_output=True, text=True)
    check(found.returncode == 0 and found.stdout.split(None, 1)[0] in ("/usr/sbin/tc", "/sbin/tc")
          and found.stdout.split(None, 1)[1] == "['no-such-tool']\n",
          "with a plain user's PATH, tc is found in /usr/sbin and runs, and a tool that is not "
          f"there is named ({found.stdout.strip()}{found.stderr.strip()[-300:]})")
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
