"""The system calls of one tick, counted by strace over a counting program."""

import re
import subprocess
import time

from .common import BenchError, log
from .display import START_STOP, click, place
from .ticks import TICK_NS


class SyscallPhase:
    """Bench's system call measurement."""

    def syscalls(self, subject, seconds=5):
        """strace -c over the counting stopwatch, or a floor that counts from the start: the system calls of one
        tick, on average."""
        log(f"system calls per tick: {subject.label}, {seconds} s under strace")
        launched = self.launch(subject)
        try:
            place(self.display, launched, 0)
            if not subject.counting:
                click(self.display, launched, START_STOP, times=2)
            self.display.park_pointer()
            time.sleep(1)
            traced = subprocess.run(["timeout", "-s", "INT", str(seconds), "strace", "-c", "-f", "-p",
                                     str(launched.pid)], capture_output=True, text=True)
        finally:
            launched.stop()
        calls = {}
        for line in traced.stderr.split("\n"):
            fields = line.split()
            if len(fields) >= 5 and re.match(r"^[\d.]+$", fields[0]) and fields[-1] != "total":
                calls[fields[-1]] = int(fields[3])
        if not calls:
            raise BenchError(f"strace said {traced.stderr!r}")
        ticks = seconds * 1000 / (TICK_NS / 1e6)
        self.results["diagnosis"][f"syscalls_{subject.key}"] = {n: c / ticks for n, c in calls.items()}
