#!/usr/bin/env python3
"""A workflow program builds jobs over DDE while a queue of the same program prints: every request
is answered and done, none refused because the station was busy with the queue.

    requests_while_printing.py BIN
"""

import re
import shutil
import subprocess
import sys
import tempfile
import time
from pathlib import Path

HERE = Path(__file__).resolve().parent
ROOT = HERE.parents[2]
sys.path.insert(0, str(HERE.parent))
sys.path.insert(0, str(ROOT / "scripts"))
import dde_client  # noqa: E402
import station as stations  # noqa: E402

QUEUED_JOBS = 40
BUILT_JOBS = 8
DRAWINGS = ("flange.pdf", "elevation_scan.tif")
PATIENCE = 120  # seconds


def printed(home):
    log = home / "log/shopfloor.log"
    return len(re.findall(r"was printed\.", log.read_text(errors="replace"))) if log.exists() else 0


def build_job(home, folder):
    """The requests of a job of the two drawings, as a workflow program sends them, with their
    statuses, and the drawings that the job then had."""
    files = []
    for number, name in enumerate(DRAWINGS):
        files.append(folder / f"{number}_{name}")
        shutil.copyfile(ROOT / "data/samples" / name, files[-1])
    listing = folder / "drawings.txt"
    client = dde_client.Client(home)
    try:
        replies = [client.request(dde_client.EXECUTE, text.encode()) for text in
                   ['[createjob("")]', *(f'[addfile("{file}")]' for file in files),
                    f'[listfilesinjob("{listing}")]', '[closejob("")]']]
    finally:
        client.socket.close()
    drawings = listing.read_bytes().decode().split("\r\n")[:-1] if listing.exists() else []
    return replies, drawings, [str(file) for file in files]


def main():
    bin_folder = Path(sys.argv[1]).resolve()
    stations.end_on_sigterm()
    failures = []
    with tempfile.TemporaryDirectory(prefix="shopfloor-requests-") as folder:
        home = Path(folder)
        queue = stations.Station(bin_folder / "ShopFloor", home)
        queue.set_up(stations.AUTO_PRINT | stations.NO_FLASH, {"UnattendedMode": "Yes"},
                     {"WriteToQueue": "Yes", "WriteJobFile": "Yes", "MinLength": 0})
        environment = {**queue.environment, "DISPLAY": "", "WAYLAND_DISPLAY": "",
                       "QT_QPA_PLATFORM": "offscreen"}
        program = stations.start_child([queue.program, queue.queue_file], env=environment,
                                       stdin=subprocess.DEVNULL)
        try:
            while not (home / "run/windows").exists() or not any(
                    entry.read_bytes().endswith(b"dde|job|system")
                    for entry in (home / "run/windows").iterdir()):
                if program.poll() is not None:
                    print("ShopFloor ended at its start")
                    return 1
                time.sleep(0.1)
            for number in range(QUEUED_JOBS):
                queue.drop(f"job{number:03}", ROOT / "data/samples/flange.pdf")
            deadline = time.monotonic() + PATIENCE
            while printed(home) == 0 and time.monotonic() < deadline:
                time.sleep(0.05)
            left = QUEUED_JOBS - printed(home)

            for number in range(BUILT_JOBS):
                job = home / f"built{number}"
                job.mkdir()
                replies, drawings, files = build_job(home, job)
                if any("refused" in statuses or statuses[-1:] != [0] for statuses in replies):
                    failures.append(f"job {number} was answered {replies}")
                if drawings != files:
                    failures.append(f"job {number} had {drawings}, not {files}")
            if left == 0:
                failures.append("the queue had printed every job before the requests began")
        finally:
            program.terminate()
            program.wait(60)
    print("\n".join(failures) or f"{BUILT_JOBS} jobs built while the queue printed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
