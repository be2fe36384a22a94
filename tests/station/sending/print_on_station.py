#!/usr/bin/env python3
"""Printing on another station of the LAN. The other station is a ShopFloor program in a network
namespace of its own that shares its queue with a send password; this station is the test program
sending_ui_test in a second namespace, whose cases StationOnTheLan print there, as the job window's
station commands and the plain print command do. The first case marks a file that no station
stores: the other station must hear nothing of that job. The last books a print of three sets.

    print_on_station.py BIN TEST_PROGRAM

Like second_station.py, it needs root or a user namespace of its own, and is skipped without.
"""

import os
import sys
import tempfile
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parents[1] / "lanlink"))
sys.path.insert(0, str(Path(__file__).resolve().parents[3] / "scripts"))
import second_station as lan_station  # noqa: E402
import station as stations  # noqa: E402

SKIPPED = 77


def latest_job(station):
    """The number of the last job folder that the station's queue made."""
    latest = station.queue / "LATEST.NUM"
    return int(latest.read_text().strip() or 0) if latest.exists() else 0


def main():
    bin_folder, test_program = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    stations.end_on_sigterm()  # so that the namespaces go
    stations.require_tools(*lan_station.TOOLS)
    if not lan_station.enter_own_network():
        print(f"skipped: {lan_station.NO_NAMESPACES}")
        return SKIPPED
    # The station ends before its folder goes, so that what it writes as it ends goes too.
    with tempfile.TemporaryDirectory(prefix="shopfloor-print-") as folder:
        lan = lan_station.Lan()
        process = None
        try:
            station, _ = lan_station.set_up_station(bin_folder, Path(folder) / "station")
            process = lan_station.start_station(lan, station)
            environment = {**os.environ, "QT_QPA_PLATFORM": "offscreen",
                           "SHOPFLOOR_OTHER_STATION": lan_station.STATION_NAME,
                           "SHOPFLOOR_OTHER_PASSWORD": lan_station.SEND_PASSWORD}

            def printing_station(case):
                result = stations.run_child(
                    ["ip", "netns", "exec", lan.peer, test_program,
                     f"--gtest_filter=StationOnTheLan.{case}"], env=environment,
                    capture_output=True, text=True, timeout=300)
                print(result.stdout[-6000:], result.stderr[-2000:])
                lan_station.check(result.returncode == 0 and "[  PASSED  ] 1 test" in result.stdout,
                                  f"the printing station's case {case} passes")

            log = station.home / "log/shopfloor.log"
            logged = log.stat().st_size if log.exists() else 0
            before, folders = latest_job(station), lan_station.job_folders(station.queue)
            printing_station("NamesAFileThatCannotGoBeforeAnythingGoes")
            heard = log.read_bytes()[logged:].decode(errors="replace") if log.exists() else ""
            lan_station.check(latest_job(station) == before
                              and lan_station.job_folders(station.queue) == folders
                              and lan.peer_address not in heard,
                              "the other station heard nothing of the jobs whose files cannot go")

            printing_station("GetsStationPrintsAfterOneAccessPrompt")
            # The case sent five jobs; each arrives whole and prints. The LAN server numbers its
            # jobs from 2, so the numbers tell no count.
            latest = latest_job(station)
            outcomes = [lan_station.outcome_of(station, f"{number:08d}", 30)
                        for number in range(before + 1, latest + 1)]
            printed = [outcome for outcome in outcomes if outcome == ""]
            lan_station.check(len(printed) == 5 and all(o in ("", "The station did not print it.")
                                                        for o in outcomes),
                              f"the other station printed the five jobs sent: {outcomes}")

            # Three sets chosen on the sheet: the case sees them booked on the station's output.
            before = latest_job(station)
            printing_station("BooksThePrintInTheSetsOfTheSheetOnTheStationsOutput")
            outcomes = [lan_station.outcome_of(station, f"{number:08d}", 30)
                        for number in range(before + 1, latest_job(station) + 1)]
            lan_station.check(outcomes.count("") == 1
                              and all(o in ("", "The station did not print it.") for o in outcomes),
                              f"the other station printed the job of three sets: {outcomes}")
            if lan_station.failures:
                print((station.home / "stdout.log").read_text()[-4000:])
                print(log.read_text(errors="replace")[-6000:] if log.exists() else "")
        finally:
            lan_station.stop_station(lan, process)
    lan_station.check(not os.path.lexists(folder), "nothing of the station is left after the run")
    failures = lan_station.failures
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
