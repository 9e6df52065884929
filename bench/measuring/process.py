"""A program launched under map_watch, and what /proc tells of it: memory by mapping, threads' wakeups and CPU."""

import os
import re
import signal
import subprocess
import time
from collections import namedtuple
from pathlib import Path

from .common import BenchError


class Launched:
    """A program started by map_watch, which reports its start-up and stays its parent."""

    def __init__(self, bench, title, command, env, log_path, quiet_ms=300, timeout_ms=30000, counting=False):
        self.title = title
        self.watch = subprocess.Popen(
            [str(bench / "map_watch"), "--quiet-ms", str(quiet_ms), "--timeout-ms", str(timeout_ms),
             *(["--counting"] if counting else []), "--log", str(log_path), title, *map(str, command)],
            env=env, stdout=subprocess.PIPE, text=True)
        line = self.watch.stdout.readline()
        if not line:
            status = self.watch.wait()
            raise BenchError(f"{title}: map_watch failed with status {status}; see {log_path}")
        self.info = dict(field.split("=", 1) for field in line.split())
        self.pid = int(self.info["pid"])
        self.window = int(self.info["window"], 16)
        self.startup_ms = int(self.info["startup_us"]) / 1000
        self.painted_ms = int(self.info["painted_us"]) / 1000

    def alive(self):
        return self.watch.poll() is None

    def wait(self, timeout=20):
        """The program's exit status, as map_watch passes it on."""
        try:
            return self.watch.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            self.kill()
            raise BenchError(f"{self.title} did not end within {timeout} s")

    def stop(self):
        if not self.alive():
            return
        try:
            os.kill(self.pid, signal.SIGTERM)
            self.watch.wait(timeout=10)
        except ProcessLookupError:
            pass
        except subprocess.TimeoutExpired:
            self.kill()

    def kill(self):
        try:
            os.kill(self.pid, signal.SIGKILL)
        except ProcessLookupError:
            pass
        self.watch.wait()


# kB from /proc/PID/smaps_rollup. private counts every page no other process maps at that moment, clean library
# pages too, so it moves with what else runs; private_dirty (Private_Dirty + SwapPss) is what this process alone
# costs and cannot drop.
Memory = namedtuple("Memory", "rss pss private private_dirty")


def memory(pid):
    """Resident, proportional, private (Private_Clean + Private_Dirty) and private dirty memory."""
    fields = {"SwapPss": 0}  # absent where the kernel has no swap
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            name, _, rest = line.partition(":")
            if name in ("Rss", "Pss", "Private_Clean", "Private_Dirty", "SwapPss"):
                fields[name] = int(rest.split()[0])
    return Memory(fields["Rss"], fields["Pss"], fields["Private_Clean"] + fields["Private_Dirty"],
                  fields["Private_Dirty"] + fields["SwapPss"])


def memory_kb(pid):
    """Resident, proportional and private (Private_Clean + Private_Dirty) memory: memory() without the dirty."""
    return memory(pid)[:3]


def mapping_group(path):
    if path.startswith("/usr/share/fonts") or path.endswith((".ttf", ".otf", ".pfb")):
        return "font files"
    if "fontconfig" in path and ".cache-" in path:
        return "fontconfig caches"
    if "/lib" in path and ".so" in path:
        return "libraries: " + Path(path).name.split(".so")[0]
    if path.startswith("/SYSV"):
        return "shared memory (the window's image)"
    if path in ("", "[heap]"):
        return "heap and anonymous"
    if path.startswith("["):
        return "stack and kernel"
    return "other files"


def resident_by_mapping(pid):
    """Resident kB by what is mapped: font files, fontconfig caches, each library, heap, shared memory."""
    groups = {}
    path = ""
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            fields = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                path = " ".join(fields[5:]) if len(fields) > 5 else ""
            elif fields[0] == "Rss:":
                group = mapping_group(path)
                groups[group] = groups.get(group, 0) + int(fields[1])
    return groups


def thread_counters(pid):
    """{tid: (name, voluntary switches, involuntary switches, nanoseconds on a CPU)} for every thread."""
    counters = {}
    for tid in os.listdir(f"/proc/{pid}/task"):
        try:
            with open(f"/proc/{pid}/task/{tid}/status") as status_file:
                status = dict(line.rstrip("\n").split(":\t", 1) for line in status_file if ":\t" in line)
            with open(f"/proc/{pid}/task/{tid}/schedstat") as schedstat:
                run_ns = int(schedstat.read().split()[0])
        except FileNotFoundError:
            continue  # the thread ended meanwhile
        counters[tid] = (status["Name"].strip(), int(status["voluntary_ctxt_switches"]),
                         int(status["nonvoluntary_ctxt_switches"]), run_ns)
    return counters


def activity(before, after, seconds):
    """What all threads did between two samples: wakeups (voluntary switches) and CPU time."""
    wakeups = involuntary = run_ns = 0
    per_thread = {}
    for tid, (name, voluntary, nonvoluntary, ns) in after.items():
        _, voluntary0, nonvoluntary0, ns0 = before.get(tid, (name, 0, 0, 0))
        wakeups += voluntary - voluntary0
        involuntary += nonvoluntary - nonvoluntary0
        run_ns += ns - ns0
        label = f"{name}" if name not in per_thread else f"{name}/{tid}"
        per_thread[label] = voluntary - voluntary0
    return {"seconds": seconds, "wakeups": wakeups, "involuntary": involuntary, "cpu_ms": run_ns / 1e6,
            "threads": per_thread, "threads_lost": sorted(set(before) - set(after))}


def watch_activity(pids, seconds):
    """Samples every program's threads at the start and end of one window of `seconds`."""
    before = {name: thread_counters(pid) for name, pid in pids.items()}
    start = time.monotonic()
    time.sleep(seconds)
    after = {name: thread_counters(pid) for name, pid in pids.items()}
    elapsed = time.monotonic() - start
    return {name: activity(before[name], after[name], elapsed) for name in pids}
