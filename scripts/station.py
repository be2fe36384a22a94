"""Sets up a station for ./run and starts ShopFloor on it. It uses only what any sender may use:
files in the station folder, job folders in a queue, the command line and the log.

    station.py PROGRAM show STATION FILE...   opens a queue of the files, and a job of them
    station.py PROGRAM print OUT FILE...      prints the files through the queue of a scratch station
"""

import atexit
import ctypes
import os
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import time
from pathlib import Path

# Debian keeps the network and print server tools (ip, tc, cupsd) in /usr/sbin and /sbin, which a
# plain user's PATH lacks: a tool is looked for on PATH and then there, by this script and by the
# programs that it starts.
SYSTEM_TOOL_FOLDERS = ("/usr/sbin", "/sbin")
_path = os.environ.get("PATH", os.defpath).split(os.pathsep)
os.environ["PATH"] = os.pathsep.join(_path + [f for f in SYSTEM_TOOL_FOLDERS if f not in _path])

PR_SET_PDEATHSIG = 1
_prctl = ctypes.CDLL(None, use_errno=True).prctl
_children = []  # every process that start_child started

# The queue file; see docs/queues.md.
QUEUE_MARKER, QUEUE_VERSION, QUEUE_HEADER_SIZE, QUEUE_ITEM_SIZE = 0xED34FC90, 102, 64, 676
AUTO_PRINT, NO_FLASH, ARCHIVE = 1, 2, 4
COLUMN_WIDTHS = (130, 150, 140, 80, 80, 45, 70, 90)

PEN_OPTIONS_OFFSET, COLOURS_AS_GREYS = 38, 0x20
PEN_MAX_WIDTH_OFFSET, WIDEST_PEN = 40, 398
JOB_PROJECT_FIELD = slice(172, 252)

# A queue takes files with these endings for settings and orders, never for drawings.
NOT_DRAWINGS = (".ini", ".pen", ".xml", ".lck", ".num")
SECONDS_PER_JOB = 1800


def write_ini(path, **sections):
    path.parent.mkdir(parents=True, exist_ok=True)
    with path.open("w", newline="\r\n") as file:
        for section, entries in sections.items():
            print(f"[{section}]", *(f"{key}={value}" for key, value in entries.items()), sep="\n", file=file)


def missing_tools(*names):
    """Those of the named tools that are found nowhere."""
    return [name for name in names if not shutil.which(name)]


def require_tools(*names):
    """Ends the run as failed, saying which, when a tool that packages.txt installs is missing."""
    if missing := missing_tools(*names):
        sys.exit(f"This run needs {', '.join(missing)}, which {'is' if len(missing) == 1 else 'are'}"
                 " not installed here; ./test installs the packages of packages.txt.")


def _tied_to(parent):
    def tie():
        # A child that cannot be tied, or whose parent ended before the tie was made, does not run.
        if _prctl(PR_SET_PDEATHSIG, signal.SIGKILL) != 0 or os.getppid() != parent:
            os._exit(1)
    return tie


def start_child(command, **options):
    """subprocess.Popen, for a child that does not outlive this process however it ends: the
    kernel kills it when this process dies, even by SIGKILL, and one still running at exit is
    ended then. Children are started from the main thread only, whose end is the one watched."""
    process = subprocess.Popen(command, preexec_fn=_tied_to(os.getpid()), **options)
    _children[:] = [child for child in _children if child.returncode is None] + [process]
    return process


def run_child(command, **options):
    """subprocess.run, for a child that is killed with this process."""
    return subprocess.run(command, preexec_fn=_tied_to(os.getpid()), **options)


@atexit.register
def end_children():
    """Ends the children that are still running: asks, then kills those that do not end."""
    running = [process for process in _children if process.poll() is None]
    for process in running:
        process.terminate()
    deadline = time.monotonic() + 10
    for process in running:
        try:
            process.wait(max(0, deadline - time.monotonic()))
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


def end_on_sigterm():
    """Makes SIGTERM end the run as an exception does, so that its clean-ups run."""
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))


class Station:
    def __init__(self, program, home, queue="INCOMING", sheets="SHEETS"):
        """`queue` and `sheets` name folders on drive C; several queues may share a station."""
        self.program = Path(program).resolve()
        self.home = Path(home).resolve()
        self.queue = self.home / "drives/c" / queue
        self.queue_file = self.queue / f"{queue.capitalize()}.Q"
        self.sheets = self.home / "drives/c" / sheets
        self.sheets_name = sheets
        self.pens = self.home / "drives/c/AS_DRAWN.PEN"
        self.environment = {**os.environ, "SHOPFLOOR_HOME": str(self.home)}

    def set_up(self, modes, job_settings, plotter_settings):
        """A queue that prints Group 4 at 400 dpi, in black pens as wide as each file asks."""
        converted = self.home / "drives/c/JUV"
        for folder in self.queue, self.sheets, converted:
            folder.mkdir(parents=True, exist_ok=True)
        write_ini(
            self.home / "windows/Job.ini",
            JOB={"AllowAutoRotate": "No", "Logging": "Yes", "ODBCLogging": "Yes", **job_settings},
            JUV={"JUVPath": converted},
        )
        write_ini(
            self.queue / "PER_Q.INI",
            PLOTTER={"DefaultPrinter": 64, "CalsOutMode": 2, "CalsOutDirectory": "C:\\" + self.sheets_name,
                     "FileFormat": 1, "CalsOutResolution": 400, **plotter_settings},
            QADMIN={"QFREQUENCY": 10, "ENABLEBROADCAST": 0},
        )
        self.queue_file.write_bytes(
            struct.pack("<3I16x2I4B36x8II", QUEUE_MARKER, QUEUE_VERSION, QUEUE_HEADER_SIZE,
                        QUEUE_ITEM_SIZE, 0, modes, 1, 0, 0, *COLUMN_WIDTHS, 0))

        pens = bytearray((self.program.parent / "data/STANDARD.PEN").read_bytes())
        pens[PEN_OPTIONS_OFFSET] &= ~COLOURS_AS_GREYS
        struct.pack_into("<i", pens, PEN_MAX_WIDTH_OFFSET, WIDEST_PEN)
        self.pens.write_bytes(pens)

    def drop(self, name, file, **order):
        """Makes the job folder `name` outside the queue, and moves it in when it is whole."""
        folder = Path(tempfile.mkdtemp(dir=self.home))
        copy = file.name.lstrip(".").replace("\\", "_")
        shutil.copyfile(file, folder / (copy + ".dat" if copy.lower().endswith(NOT_DRAWINGS) else copy))
        write_ini(folder / f"{name}.INI", INFO=order,
                  JOB={"SameAsDrawingSize": "Yes", "Scale": 1, "PenSet": r"C:\AS_DRAWN.PEN"})
        folder.rename(self.queue / name)

    def outcome(self, name):
        """None while the job is in the queue; else "" when it printed, or why it did not."""
        log = self.home / "log/shopfloor.log"
        text = log.read_text(errors="replace") if log.exists() else ""
        job = re.escape(str(self.queue / name)) + r"(?:/\S*)? "
        if not re.search(job + "(is kept in|stays in the queue)", text) and (self.queue / name).exists():
            return None
        if failure := re.search(job + r"was not printed\. (.*)", text):
            return failure[1].replace(f"{self.queue / name}/", "")
        return "" if re.search(job + r"was printed\.", text) else "The station did not print it."

    def sheets_of(self, name):
        """Each print run has a numbered folder, with a job file that bears the order's project."""
        sheets = []
        for folder in sorted(path for path in self.sheets.iterdir() if path.is_dir()):
            projects = {job.read_bytes()[JOB_PROJECT_FIELD].split(b"\0")[0] for job in folder.glob("*.JOB")}
            if name.encode() in projects:
                sheets += sorted(folder.glob("*.TIF"), key=lambda sheet: (sheet.stat().st_mtime_ns, sheet))
        return sheets


def await_jobs(station, names):
    """Runs the station until the jobs are over, and yields each with its outcome. A job on which
    the station ends or hangs is failed, and a new start takes the others."""
    names = list(names)
    environment = {**station.environment, "DISPLAY": "", "WAYLAND_DISPLAY": "", "QT_QPA_PLATFORM": "offscreen"}
    while names:
        with start_child([station.program, station.queue_file], env=environment,
                         stdin=subprocess.DEVNULL, stdout=sys.stderr) as process:
            try:
                deadline = time.monotonic() + SECONDS_PER_JOB
                while names:
                    stuck = process.poll() is not None or time.monotonic() > deadline
                    over = {name: result for name in names if (result := station.outcome(name)) is not None}
                    for name, result in over.items():
                        names.remove(name)
                        deadline = time.monotonic() + SECONDS_PER_JOB
                        yield name, result
                    if stuck and names:
                        shutil.rmtree(station.queue / names[0], ignore_errors=True)
                        yield names.pop(0), "The station stopped before it was printed."
                        break
                    time.sleep(0.1)
            finally:
                process.terminate()
                try:
                    process.wait(10)
                except subprocess.TimeoutExpired:
                    process.kill()


def move_sheets(sheets, out, stem):
    moved = []
    for sheet in sheets:
        target, number = out / f"{stem}.TIF", 1
        while os.path.lexists(target):
            number += 1
            target = out / f"{stem}_{number}.TIF"
        moved.append(shutil.move(sheet, target))
    return moved


def print_files(program, out, files):
    out.mkdir(parents=True, exist_ok=True)
    with tempfile.TemporaryDirectory(prefix="shopfloor-") as home:
        station = Station(program, home)
        station.set_up(AUTO_PRINT | NO_FLASH | ARCHIVE, {"UnattendedMode": "Yes"},
                       {"WriteToQueue": "Yes", "WriteJobFile": "Yes", "MinLength": 0,
                        "ReverseCollation": "No"})
        # Without standard sizes, each drawing gets paper of its own size.
        write_ini(station.home / "windows/size.ini",
                  STD_PAPER_SIZES={f"SIZE_{group}_ACTIVE": 0 for group in "ABCD"})

        jobs = {f"job{number:05}": file for number, file in enumerate(files, 1)}
        failures = {}
        for name, file in jobs.items():
            try:
                station.drop(name, file, Project=name)
            except OSError as error:
                failures[name] = f"It cannot be read: {error.strerror or error}."
        failures.update(await_jobs(station, (name for name in jobs if name not in failures)))

        for name, file in jobs.items():
            moved = [] if failures[name] else move_sheets(station.sheets_of(name), out, file.stem)
            if moved:
                print(f"{file}: printed as", ", ".join(map(str, moved)))
            else:
                failures[name] = failures[name] or "No sheet came out."
                print(f"{file}: FAILED. {failures[name]}")
        return 1 if any(failures.values()) else 0


def show(program, home, files):
    station = Station(program, home)
    if not station.queue_file.exists():
        station.set_up(NO_FLASH | ARCHIVE, {"AutoPaperSize": "Yes"}, {})
    if not any(station.queue.glob("order*")):
        for number, file in enumerate(files, 1):
            station.drop(f"order{number}", file, Company="Sample Customer", Project=file.stem)
    print(f"The queue in {station.queue} lists its jobs within ten seconds.\n"
          f"Queue > Print Automatically prints them into {station.sheets}.", flush=True)
    os.execve(station.program, [station.program, station.queue_file, *reversed(files)], station.environment)


def main():
    program, command, folder, *files = sys.argv[1:]
    end_on_sigterm()
    return {"print": print_files, "show": show}[command](program, Path(folder), list(map(Path, files)))


if __name__ == "__main__":
    sys.exit(main())
