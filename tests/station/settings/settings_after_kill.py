#!/usr/bin/env python3
"""A station that is killed straight after each setting the operator makes starts again with it.

    settings_after_kill.py BIN [--shots FOLDER]

ShopFloor runs in an X display of its own and is worked as an operator works it, by keys and
clicks (xdotool). After each change it is killed with SIGKILL, so that nothing is saved at an end,
and started again:

- a transfer method added in the send dialog (whose box still stands at the kill) is in job.xml
  and offered by the send dialog after the restart;
- a job sent by that method, with a customer typed into its order form, makes that customer the
  order of the jobs made after the restart, in job.xml and in the job file that such a job saves;
- Raster Files chosen in Print To, with an output folder typed into its sheet, is the checked
  output and the folder after the restart;
- a switch of the Tools menu is flipped over and over, each flip writing job.xml, and the program
  is stopped at random moments until it holds a file of its settings folder open for writing, and
  killed there: every restart finds a job.xml that loads whole, and once the restarted station
  has written its settings, no unfinished copy of them is left in its folder.

BIN is the folder of the built programs; --shots keeps the screenshots, which show the send
dialog offering the method, the status bar of a new job and the sheet with its folder. Exits 77
when Xvfb or xdotool is missing.
"""

import argparse
import hashlib
import os
import random
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path
from xml.etree import ElementTree

sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "scripts"))
import station as stations  # noqa: E402

SKIPPED = 77
TOOLS = ("Xvfb", "xdotool", "import")
METHOD, PROGRAM = "Plotter room", "/bin/true"
COMPANY, CONTACT = "Big Co", "Buyer One"
RASTER_FILE = 0x40  # the output code of Raster Files in Print To
# Where a job file keeps its customer: the header follows a 12-byte head.
JOB_CONTACT, JOB_COMPANY = slice(12, 92), slice(92, 172)
# The order form's fields and buttons, from the top left of its window, which the form's page lays
# out the same on every screen of this size.
COMPANY_FIELD, SUBMIT, SEND_JOB = (463, 85), (565, 48), (761, 32)
WAIT = 30

failures = []


def check(condition, what):
    print(("ok: " if condition else "FAILED: ") + what, flush=True)
    if not condition:
        failures.append(what)
    return condition


class Display:
    """An Xvfb server of the run's own. It never resets: a server resets as its last client goes,
    as the station does at each kill, and the start that follows at once could not connect while
    it does."""

    def __init__(self):
        read, write = os.pipe()
        self.server = stations.start_child(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
             "-noreset"], pass_fds=(write,), stderr=subprocess.DEVNULL)
        os.close(write)
        with os.fdopen(read) as answer:
            self.name = ":" + answer.readline().strip()

    def end(self):
        self.server.terminate()
        self.server.wait()


class Operator:
    """One run of ShopFloor on the station, and the keys and clicks of the operator at it."""

    def __init__(self, program, home, display, shots):
        self.program, self.home, self.shots = program, home, shots
        # The order form loads the system's browser engine, which frees some of its own objects
        # with a size other than they were made with: under the address sanitizer that check alone
        # is left out, so that the run judges our code.
        sanitizer = ":".join(filter(None, (os.environ.get("ASAN_OPTIONS"),
                                           "new_delete_type_mismatch=0")))
        self.environment = {**os.environ, "SHOPFLOOR_HOME": str(home), "DISPLAY": display,
                            "QT_QPA_PLATFORM": "xcb", "QTWEBENGINE_DISABLE_SANDBOX": "1",
                            "ASAN_OPTIONS": sanitizer}
        self.process = None

    def start(self, *files):
        log = open(self.home / "stdout.log", "ab")
        self.process = stations.start_child([self.program, *map(str, files)], env=self.environment,
                                            stdout=log, stderr=subprocess.STDOUT)
        self.window("ShopFloor - .*")

    def kill(self):
        self.process.kill()
        self.process.wait()

    def stop(self):
        self.process.terminate()
        self.process.wait(120)

    def xdotool(self, *arguments):
        return subprocess.run(["xdotool", *map(str, arguments)], env=self.environment,
                              capture_output=True, text=True).stdout.split()

    def find(self, title):
        return self.xdotool("search", "--onlyvisible", "--name", f"^{title}$")

    def window(self, title):
        deadline = time.monotonic() + WAIT
        while not (found := self.find(title)):
            if (code := self.process.poll()) is not None:
                raise RuntimeError(f"ShopFloor ended with {code} while {title} was awaited")
            if time.monotonic() > deadline:
                self.shot("awaited")
                raise RuntimeError(f"no window {title} came up")
            time.sleep(0.2)
        time.sleep(0.3)  # for its controls to take the focus
        return found[0]

    def gone(self, title):
        deadline = time.monotonic() + WAIT
        while self.find(title):
            if time.monotonic() > deadline:
                raise RuntimeError(f"the window {title} stays")
            time.sleep(0.2)

    def focus(self, title):
        """Gives the window the keyboard: a window that has just come up takes it only once the
        program has seen it drawn, which a busy machine may not have done yet."""
        self.xdotool("windowfocus", "--sync", self.window(title))

    def keys(self, title, *keys):
        self.focus(title)
        self.xdotool("key", "--delay", 60, *keys)

    def type(self, text):
        self.xdotool("type", "--delay", 20, text)

    def click(self, title, place):
        self.xdotool("mousemove", "--window", self.window(title), *place, "click", 1)
        time.sleep(0.3)

    def settled(self, title):
        """Waits until the window's picture has changed since it came up (or a while has passed) and
        then stays the same for two seconds: the page that it loads is drawn, however long a busy
        machine takes, so that its fields are where they go."""
        window, began = self.window(title), time.monotonic()
        first = last = None
        changed, same = False, 0
        while same < 4 and time.monotonic() < began + WAIT:
            time.sleep(0.5)
            picture = hashlib.sha1(subprocess.run(
                ["import", "-window", window, "-depth", "8", "rgb:-"], env=self.environment,
                capture_output=True, check=False).stdout).digest()
            first = first or picture
            changed = changed or picture != first or time.monotonic() > began + 10
            same = same + 1 if changed and picture == last else 0
            last = picture

    def shot(self, name):
        if self.shots:
            subprocess.run(["import", "-window", "root", str(self.shots / f"{name}.png")],
                           env=self.environment, check=False)

    def dde(self, *requests):
        subprocess.run([sys.executable, str(Path(__file__).parents[1] / "dde_client.py"),
                        *requests], env=self.environment, check=True, capture_output=True,
                       timeout=120)


def settings(home):
    """The station's job.xml, read as the next start reads it: whole, or not at all."""
    return ElementTree.parse(home / "windows/job.xml").getroot()


def value(root, path):
    found = root.find(path + "/DATA/VAL")
    return None if found is None else (found.text or "")


def kept(home, path, wanted):
    """Waits until job.xml holds `wanted` at `path`, for as long as a busy machine may take to
    write it; the check that follows the kill says whether it came."""
    deadline = time.monotonic() + WAIT
    while value(settings(home), path) != wanted and time.monotonic() < deadline:
        time.sleep(0.2)


def kill_once_kept(operator, home, path, wanted, what):
    """Kills the program once job.xml holds `wanted` at `path`, and checks that it is still there:
    `what` says what the setting is."""
    kept(home, path, wanted)
    operator.kill()
    check(value(settings(home), path) == wanted, f"{what} in job.xml after the kill")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("bin", type=Path)
    parser.add_argument("--shots", type=Path)
    options = parser.parse_args()
    stations.end_on_sigterm()
    if missing := stations.missing_tools(*TOOLS):
        print(f"skipped: {', '.join(missing)} not installed")
        return SKIPPED
    if options.shots:
        options.shots.mkdir(parents=True, exist_ok=True)

    display = Display()
    with tempfile.TemporaryDirectory(prefix="shopfloor-kill-") as folder:
        home = Path(folder) / "station"
        home.mkdir()
        plan = Path(folder) / "plan.plt"
        plan.write_text("IN;SP1;PA0,0;PD4000,3000;PU;SP0;PG;")
        out = Path(folder) / "sheets"
        out.mkdir()
        operator = Operator(options.bin.resolve() / "ShopFloor", home, display.name, options.shots)
        try:
            run(operator, home, plan, out)
        finally:
            if operator.process and operator.process.poll() is None:
                operator.kill()
            display.end()
            if failures:
                # What the program said of itself, the sanitizers' reports among it.
                print((home / "stdout.log").read_text(errors="replace")[-6000:])
    print(f"{len(failures)} failed" if failures else "every setting outlived its kill")
    return 1 if failures else 0


def run(operator, home, plan, out):
    # The shop's order form asks only for the company and the contact.
    operator.start(plan)
    operator.stop()
    form = home / "program/WOINFO.XML"
    form.write_text(re.sub(r'<(VAL|DEF) (?![^>]*TTL="(Company|Contact)")([^>]*)REQ="1"',
                           r'<\1 \3REQ="0"', form.read_text(encoding="latin-1")),
                    encoding="latin-1")
    for stage in (add_method, send_by_method, new_job_order, print_to_folder):
        try:
            stage(operator, home, plan, out)
        except (RuntimeError, OSError, ElementTree.ParseError) as error:
            check(False, f"{stage.__name__}: {error}")
        if operator.process.poll() is None:
            operator.kill()
    kill_while_writing(operator, home)


def add_method(operator, home, plan, out):
    """A transfer method, added in the send dialog, which still stands at the kill."""
    operator.start(plan)
    operator.keys("ShopFloor - .*", "alt+f", "d")
    operator.keys("Send Job", "alt+t", "alt+n")
    operator.focus("New Transfer Method")
    operator.type(METHOD)
    operator.keys("New Transfer Method", "Tab")
    operator.type(PROGRAM)
    operator.keys("New Transfer Method", "Return")
    operator.gone("New Transfer Method")
    # The method is kept once its box has closed, while the send dialog still stands.
    kill_once_kept(operator, home, "COMM/METHOD0/EXE_NAME", METHOD, "the method added is")


def send_by_method(operator, home, plan, out):
    """After the restart the send dialog offers the method; a job goes by it for a customer."""
    operator.start(plan)
    operator.keys("ShopFloor - .*", "alt+f", "d")
    operator.keys("Send Job", "alt+t")
    operator.shot("send-dialog-after-kill")
    check(value(settings(home), "COMM/METHOD0/EXE_FILE") == PROGRAM,
          "the restarted station still holds the method")
    operator.keys("Send Job", "alt+s")
    operator.settled("Work Order")
    operator.shot("order-form")
    operator.click("Work Order", COMPANY_FIELD)
    operator.type(COMPANY)
    operator.xdotool("key", "Tab")
    operator.type(CONTACT)
    operator.click("Work Order", SUBMIT)
    operator.settled("Work Order")
    operator.shot("receipt")
    operator.click("Work Order", SEND_JOB)
    operator.gone("Work Order")
    # The job goes by the method once the form has closed, and the order is kept as it has gone.
    kill_once_kept(operator, home, "JOB/DEFAULTS/CONTACT/COMPANY", COMPANY,
                   "the order sent is the default of new jobs")


def new_job_order(operator, home, plan, out):
    """A new job after the restart starts with the order sent."""
    operator.start()
    operator.shot("new-job-after-kill")
    saved = home / "new.job"
    operator.dde(f'[savejobfile("{saved}")]')
    job = saved.read_bytes()
    named = [job[field].split(b"\0")[0].decode() for field in (JOB_COMPANY, JOB_CONTACT)]
    check(named == [COMPANY, CONTACT], f"a new job after the kill is for {COMPANY}: {named}")


def print_to_folder(operator, home, plan, out):
    """Raster Files from Print To, with an output folder on its sheet; killed as the print
    starts. After the restart the sheet shows the folder."""
    operator.start(plan)
    operator.keys("ShopFloor - .*", "alt+f", "t", "r")
    operator.keys("Raster Output Properties", "alt+f")
    time.sleep(0.5)  # the folder's line opens to the keys once the choice has been taken
    operator.keys("Raster Output Properties", "Tab", "ctrl+a")
    operator.type(str(out))
    operator.keys("Raster Output Properties", "Return")
    operator.gone("Raster Output Properties")
    # The sheet's choices are kept once it has closed, as the print starts.
    kept(home, "PRINT/SETTINGS/OUTPUT/CALSOUTDIRECTORY", str(out))
    operator.kill()
    root = settings(home)
    check(value(root, "PRINT/DEFAULTS/DEFAULTPRINTER") == str(RASTER_FILE),
          "Raster Files is the output of Print in job.xml after the kill")
    check(value(root, "PRINT/SETTINGS/OUTPUT/CALSOUTDIRECTORY") == str(out),
          "the output folder is in job.xml after the kill")
    operator.start(plan)
    operator.keys("ShopFloor - .*", "alt+f", "t", "r")
    operator.window("Raster Output Properties")
    operator.shot("raster-sheet-after-kill")


def writing_into(pid, folder):
    """A file of `folder` that the stopped process holds open for writing, if any."""
    for descriptor in Path(f"/proc/{pid}/fd").iterdir():
        try:
            target = os.readlink(descriptor)
            info = Path(f"/proc/{pid}/fdinfo/{descriptor.name}").read_text()
        except OSError:
            continue  # closed meanwhile
        flags = int(re.search(r"flags:\s*([0-7]+)", info).group(1), 8)
        if target.startswith(f"{folder}/") and flags & os.O_ACCMODE != os.O_RDONLY:
            return target
    return None


def kill_while_writing(operator, home):
    """Killed while it writes job.xml, as a switch of the Tools menu flipped over and over writes
    it each time: the program is stopped at random moments until it holds a file of the settings
    folder open for writing, and then killed. Every restart finds job.xml whole."""
    folder = os.path.realpath(home / "windows")
    rng = random.Random(55)
    for round in range(8):
        try:
            operator.start()
        except RuntimeError as error:
            check(False, f"the start after kill {round}: {error}")
            return
        operator.xdotool("windowfocus", "--sync", operator.window("ShopFloor - .*"))
        flipping = threading.Thread(target=lambda: flip_until_killed(operator))
        flipping.start()
        pid, caught, deadline = operator.process.pid, None, time.monotonic() + 60
        while not caught and time.monotonic() < deadline:
            time.sleep(rng.uniform(0, 0.004))
            os.kill(pid, signal.SIGSTOP)
            if not (caught := writing_into(pid, folder)):
                os.kill(pid, signal.SIGCONT)
        operator.kill()
        flipping.join()
        try:
            whole = value(settings(home), "JOB/SETTINGS/ALLOWAUTOROTATE") in ("TRUE", "FALSE")
        except ElementTree.ParseError as error:
            whole = False
            print(error)
        check(caught and whole,
              f"kill {round + 1}, while {caught} was open for writing, leaves a whole job.xml")
    # A kill between naming the new file and putting it in place leaves that file under a hidden
    # name of its own; the next write of the same file removes it.
    left = unfinished(home)
    print(f"files left unfinished by the kills: {left}")
    operator.start()
    operator.keys("ShopFloor - .*", "alt+t", "m")
    operator.stop()
    check(not (left := unfinished(home)), f"no file is left unfinished after a restart: {left}")


def unfinished(home):
    return sorted(entry.name for entry in (home / "windows").iterdir()
                  if entry.name.startswith(".unfinished-"))


def flip_until_killed(operator):
    while operator.process.poll() is None:
        operator.xdotool("key", "--delay", 40, "alt+t", "m")


if __name__ == "__main__":
    sys.exit(main())
