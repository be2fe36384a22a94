"""The receipts road of the fault run: jobs with work orders arrive in a queue that fills out the
order form of each arriving job, and their receipts print unattended on the station's default
printer while ShopFloor is killed and started again with the others.

The printer is a CUPS server of the run's own (its socket in the station folder, named to the
programs by CUPS_SERVER and LPDEST), whose one queue is stopped, so that every receipt stays in its
spool as the document that the station sent. At the end each document there is a whole PDF that
names one job, every job of the queue that printed has its receipt, and no receipt page is left
in the station folder: a receipt that a kill cut off is printed when ShopFloor is back.
"""

import os
import re
import subprocess
import time

import station as stations
from road import Road

PRINTER = "receipts"
PAGE_FILES = "PQZORDERRECEIPT*"  # a receipt's merged page, until it has printed
FILL_ORDER_FORM = 12 + 27  # the queue file's byte: fill out the order form of each arriving job
SPOOL_LOOK = 2  # seconds between two looks into the spool


class PrintServer:
    """cupsd in a folder, with the stopped queue PRINTER that keeps what it is sent."""

    def __init__(self, folder):
        self.folder = folder
        self.socket = folder / "socket"
        self.spool = folder / "spool"
        self.process = None

    def start(self):
        self.spool.mkdir(parents=True, exist_ok=True)
        (self.folder / "cupsd.conf").write_text(
            f"Listen {self.socket}\nBrowsing No\nMaxJobs 0\nPreserveJobFiles Yes\n"
            "<Policy default>\n<Limit All>\nOrder deny,allow\n</Limit>\n</Policy>\n")
        (self.folder / "files.conf").write_text(
            "".join(f"{key} {self.folder}{sub}\n" for key, sub in (
                ("ServerRoot", ""), ("StateDir", ""), ("CacheDir", ""), ("RequestRoot", "/spool"),
                ("TempDir", "/spool"), ("ErrorLog", "/log"), ("AccessLog", "/log"),
                ("PageLog", "/log"), ("Printcap", "/printcap"))))
        (self.folder / "printers.conf").write_text(
            f"<Printer {PRINTER}>\nDeviceURI file:/dev/null\nState Stopped\nAccepting Yes\n"
            "</Printer>\n")
        self.process = stations.start_child(
            ["cupsd", "-f", "-c", self.folder / "cupsd.conf", "-s",
             self.folder / "files.conf"], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        deadline = time.monotonic() + 30
        while not self.socket.exists():
            if self.process.poll() is not None or time.monotonic() > deadline:
                raise RuntimeError("the print server did not start: " + self.log())
            time.sleep(0.05)

    def log(self):
        log = self.folder / "log"
        return log.read_text(errors="replace")[-500:] if log.exists() else ""

    def documents(self):
        return sorted(self.spool.glob("d*"))

    def stop(self):
        if self.process:
            self.process.kill()
            self.process.wait()


class ReceiptsRoad(Road):
    name = "receipts"
    tools = ("cupsd", "pdftotext")

    def __init__(self, run):
        super().__init__(run)
        self.queue = stations.Station(run.bin / "ShopFloor", run.home, "QUEUE4", "SHEETS4")
        self.server = PrintServer(run.home / "cups")
        self.names = []  # the jobs of the queue
        self.receipts = {}  # spool document: the job it names, or why it is no receipt
        self.looked = 0

    def environment(self):
        # A receipt loads the system's browser engine into ShopFloor, and that library frees some
        # of its own objects with a size other than they were made with: under the address
        # sanitizer that check alone is left out, so that the run judges our code.
        sanitizer = ":".join(filter(None, (os.environ.get("ASAN_OPTIONS"),
                                           "new_delete_type_mismatch=0")))
        return {"CUPS_SERVER": str(self.server.socket), "LPDEST": PRINTER,
                "QTWEBENGINE_DISABLE_SANDBOX": "1", "ASAN_OPTIONS": sanitizer}

    def queues(self):
        return [self.queue]

    def set_up(self):
        data = bytearray(self.queue.queue_file.read_bytes())
        data[FILL_ORDER_FORM] = 1
        self.queue.queue_file.write_bytes(bytes(data))
        self.server.start()

    def make_job(self, number, scratch):
        name = f"job{number:05}"
        self.names.append(name)
        self.run.make_queue_job(number, scratch, self.queue,
                                {"Contact": f"Contact of {name}", "PONumber": f"PO-{name}"})

    def tick(self):
        if time.monotonic() - self.looked < SPOOL_LOOK:
            return
        self.looked = time.monotonic()
        for document in self.server.documents():
            if document.name not in self.receipts:
                self.receipts[document.name] = self.read(document)

    @staticmethod
    def read(document):
        """The job that a receipt names; a text that begins with "not " when it is none."""
        result = subprocess.run(["pdftotext", document, "-"], capture_output=True, text=True,
                                errors="replace")
        if result.returncode:
            return f"not a whole PDF: {result.stderr.strip()[:200]}"
        names = set(re.findall(r"job\d{5}", result.stdout))
        return names.pop() if len(names) == 1 else f"not one job's receipt: {sorted(names)}"

    def printed(self):
        """{job: how many of its receipts are in the spool}."""
        counts = {}
        for job in self.receipts.values():
            if not job.startswith("not "):
                counts[job] = counts.get(job, 0) + 1
        return counts

    def pending(self):
        """The printed jobs of the queue whose receipts have not come yet, and the receipt pages
        still waiting to print (a receipt not printed when ShopFloor closes keeps its page for the
        next start), so that the run does not close the station on them."""
        printed = self.printed()
        return [f"the receipt of {name}" for name in self.names
                if self.run.outcomes.get(name) == "" and name not in printed] + \
            [f"the receipt page {page.name}" for page in self.run.home.rglob(PAGE_FILES)]

    def stop(self):
        self.looked = 0
        self.tick()
        self.server.stop()

    def check(self):
        faults = []
        printed = self.printed()
        for document, job in sorted(self.receipts.items()):
            if job.startswith("not "):
                faults.append(f"the printer got {document}, {job}")
        for name in self.names:
            if self.run.outcomes.get(name) == "" and name not in printed:
                faults.append(f"{name} printed, but its receipt did not")
        for page in self.run.home.rglob(PAGE_FILES):
            faults.append(f"the receipt page {page} was left behind, unprinted")
        in_error = [name for name in self.names if self.run.outcomes.get(name)]
        again = sum(1 for count in printed.values() if count > 1)
        print(f"Receipts: {len(self.names)} jobs with work orders, {len(printed)} receipts printed "
              f"({again} of them more than once), {len(self.receipts)} documents at the printer; "
              f"of the {len(in_error)} jobs in Error {sum(1 for n in in_error if n in printed)} "
              f"had their receipts; {self.traced('receipt not printed')} receipts traced as not "
              f"printed, {self.traced('receipt kept for the next start')} kept at a close, "
              f"{self.traced('receipt left unprinted, printed now')} left by a kill or a close "
              "and printed after the restart")
        return faults

    def traced(self, text):
        logs = list(self.run.home.rglob("YzoProtErr.log"))
        return sum(log.read_text(errors="replace").count(text) for log in logs)
