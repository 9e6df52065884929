#!/usr/bin/python3
"""Measures the stopwatch against its baselines on a private X display and prints one table.

./bench/run builds everything and then calls this; docs/benchmarks.md says what each figure means and how it
is taken. Every figure comes from this run: the baselines are measured beside the program, on the same
display, and the results are medians over repeated runs with ratios against those baselines.
"""

import argparse
import datetime
import json
import os
import platform
import re
import select
import shutil
import signal
import statistics
import subprocess
import sys
import tempfile
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent

# The form's hot spots, in client pixels: the centre of each label's box.
START_STOP = (216 + 25 // 2, 112 + 9 // 2)
CLOSE = (288 + 17 // 2, 128 + 9 // 2)
DOUBLE_CLICK_GAP = 0.8  # seconds between two clicks, longer than Qt's and Wine's double-click time

TICK_NS = 20_000_000
CADENCE_SECONDS = 30
NOMINAL_TICKS = CADENCE_SECONDS * 1_000_000_000 // TICK_NS


class BenchError(Exception):
    pass


def log(message):
    print(f"[bench {time.strftime('%H:%M:%S')}] {message}", file=sys.stderr, flush=True)


def median(values):
    return statistics.median(values) if values else None


def percentile(sorted_values, fraction):
    """Nearest-rank percentile of an ascending list."""
    if not sorted_values:
        return None
    rank = max(1, round(fraction * len(sorted_values) + 0.5))
    return sorted_values[min(rank, len(sorted_values)) - 1]


# ---------------------------------------------------------------------------------------------------------
# The display


class Display:
    """A private Xvfb with openbox, found by Xvfb's own choice of a free display number."""

    def __init__(self, work, size="1920x1080x24"):
        self.work = work
        self.log = open(work / "display.log", "w")
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write_end), "-screen", "0", size, "-nolisten", "tcp", "-noreset"],
            pass_fds=(write_end,), stdout=self.log, stderr=self.log, start_new_session=True)
        os.close(write_end)
        number = b""
        deadline = time.monotonic() + 20
        while not number.endswith(b"\n"):
            ready, _, _ = select.select([read_end], [], [], max(0.0, deadline - time.monotonic()))
            chunk = os.read(read_end, 16) if ready else b""
            if not chunk:
                raise BenchError("Xvfb did not start; see " + str(work / "display.log"))
            number += chunk
        os.close(read_end)
        self.name = ":" + number.decode().strip()
        runtime = work / "runtime"
        runtime.mkdir(mode=0o700, exist_ok=True)
        # The programs get a small, fixed environment: no session bus, no desktop settings.
        self.env = {
            "PATH": "/usr/local/bin:/usr/bin:/bin",
            "HOME": os.environ.get("HOME", "/root"),
            "DISPLAY": self.name,
            "XDG_RUNTIME_DIR": str(runtime),
            "LANG": "C.UTF-8",
        }
        self.openbox = subprocess.Popen(["openbox", "--sm-disable"], env=self.env, stdout=self.log,
                                        stderr=self.log, start_new_session=True)
        deadline = time.monotonic() + 20
        while subprocess.run(["xprop", "-root", "_NET_SUPPORTING_WM_CHECK"], env=self.env, capture_output=True,
                             text=True).stdout.find("window id") < 0:
            if time.monotonic() > deadline:
                raise BenchError("openbox did not start")
            time.sleep(0.05)
        self.park_pointer()

    def park_pointer(self):
        """Moves the pointer to a corner where no window is placed."""
        self.xdotool("mousemove", "1915", "1075")

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.env, check=True, capture_output=True)

    def close(self):
        for process in (self.openbox, self.xvfb):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=10)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.log.close()


# ---------------------------------------------------------------------------------------------------------
# Programs on the display


class Launched:
    """A program started by map_watch, which reports its start-up and stays its parent."""

    def __init__(self, bench, title, command, env, log_path, quiet_ms=300, timeout_ms=30000, counting=False):
        self.title = title
        self.watch = subprocess.Popen(
            [str(bench / "map_watch"), "--quiet-ms", str(quiet_ms), "--timeout-ms", str(timeout_ms),
             *(["--no-paint"] if counting else []), "--log", str(log_path), title, *map(str, command)],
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


def memory_kb(pid):
    fields = {}
    with open(f"/proc/{pid}/smaps_rollup") as rollup:
        for line in rollup:
            name, _, rest = line.partition(":")
            if name in ("Rss", "Pss"):
                fields[name] = int(rest.split()[0])
    return fields["Rss"], fields["Pss"]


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


def click(display, launched, point, times=1):
    for i in range(times):
        if i:
            time.sleep(DOUBLE_CLICK_GAP)
        display.xdotool("mousemove", "--window", str(launched.window), str(point[0]), str(point[1]), "click",
                        "1")


def place(display, launched, slot):
    """Moves a window to one of twelve places on the 1920 × 1080 screen, so that clicks find it."""
    column, row = slot % 4, slot // 4
    display.xdotool("windowmove", str(launched.window), str(20 + column * 470), str(20 + row * 355))


# ---------------------------------------------------------------------------------------------------------
# The subjects


class Subject:
    def __init__(self, key, label, title, command, env=None, shaped=False, counting=False):
        self.key, self.label, self.title, self.command = key, label, title, command
        self.env = env or {}
        self.shaped = shaped
        self.counting = counting  # counts from the start, so its drawing never goes quiet


class Bench:
    def __init__(self, args, display, out):
        self.args, self.display, self.out = args, display, out
        self.linux = Path(args.linux_bench)
        self.results = {"startup": {}, "memory": {}, "counting_memory": {}, "stopped": {}, "running": {}, "cadence": {},
                        "work": {}, "diagnosis": {}, "notes": []}
        self.launch_count = 0

    def env(self, subject):
        return {**self.display.env, **subject.env}

    def launch(self, subject, quiet_ms=300, timeout_ms=30000):
        self.launch_count += 1
        log_path = self.out / "logs" / f"{subject.key}-{self.launch_count}.log"
        launched = Launched(self.linux, subject.title, subject.command, self.env(subject), log_path,
                            quiet_ms=quiet_ms, timeout_ms=timeout_ms, counting=subject.counting)
        if subject.shaped and launched.info["shaped"] != "1":
            launched.stop()
            raise BenchError(f"{subject.label}: the window was mapped without a shape")
        return launched

    # 1 and 2: start-up and memory ----------------------------------------------------------------------

    def startup_and_memory(self, subjects, rounds, settle=0.5):
        log(f"start-up and memory: {rounds} rounds of {', '.join(s.label for s in subjects)}")
        runs = {s.key: [] for s in subjects}
        for round_number in range(rounds + 1):  # round 0 warms the caches and is not counted
            order = subjects[round_number % len(subjects):] + subjects[:round_number % len(subjects)]
            for subject in order:
                launched = self.launch(subject)
                time.sleep(settle)  # shown: the first paint is done
                rss, pss = memory_kb(launched.pid)
                groups = resident_by_mapping(launched.pid)
                launched.stop()
                if round_number:
                    runs[subject.key].append({"startup_ms": launched.startup_ms, "rss_kb": rss, "pss_kb": pss,
                                              "painted_ms": launched.painted_ms,
                                              "mapped_ms": int(launched.info["mapped_us"]) / 1000,
                                              "late_shape_changes": int(launched.info["late_shape_changes"]),
                                              "shape_rectangles": int(launched.info["shape_rectangles"]),
                                              "rss_by_mapping_kb": groups})
        for subject in subjects:
            r = runs[subject.key]
            self.results["startup"][subject.key] = {
                "median_ms": median([x["startup_ms"] for x in r]),
                "min_ms": min(x["startup_ms"] for x in r), "max_ms": max(x["startup_ms"] for x in r),
                "painted_median_ms": median([x["painted_ms"] for x in r]),
                "painted_min_ms": min(x["painted_ms"] for x in r),
                "painted_max_ms": max(x["painted_ms"] for x in r),
                "late_shape_changes": max(x["late_shape_changes"] for x in r),
                "mapped_median_ms": median([x["mapped_ms"] for x in r]),
                "shape_rectangles": median([x["shape_rectangles"] for x in r]), "runs": r}
            names = {name for x in r for name in x["rss_by_mapping_kb"]}
            self.results["memory"][subject.key] = {
                "rss_kb": median([x["rss_kb"] for x in r]), "pss_kb": median([x["pss_kb"] for x in r]),
                "rss_by_mapping_kb": {n: median([x["rss_by_mapping_kb"].get(n, 0) for x in r]) for n in names}}

    def counting_memory(self, stopwatch, floor, rounds, seconds=10):
        """Resident memory of the stopwatch after `seconds` of counting, beside the (idle) floor started with it."""
        log(f"memory after {seconds} s of counting: {rounds} rounds")
        runs = {stopwatch.key: [], floor.key: []}
        for _ in range(rounds):
            launched = {}
            try:
                for slot, subject in enumerate((stopwatch, floor)):
                    launched[subject.key] = self.launch(subject)
                    place(self.display, launched[subject.key], slot)
                click(self.display, launched[stopwatch.key], START_STOP, times=2)  # "Start", then counting
                self.display.park_pointer()
                time.sleep(seconds)
                for key, l in launched.items():
                    runs[key].append({"rss_kb": memory_kb(l.pid)[0], "rss_by_mapping_kb": resident_by_mapping(l.pid)})
            finally:
                for l in launched.values():
                    l.stop()
        for key, r in runs.items():
            names = {name for x in r for name in x["rss_by_mapping_kb"]}
            self.results["counting_memory"][key] = {
                "rss_kb": median([x["rss_kb"] for x in r]), "runs": [x["rss_kb"] for x in r],
                "rss_by_mapping_kb": {n: median([x["rss_by_mapping_kb"].get(n, 0) for x in r]) for n in names}}

    # 3 and 4: stopped and running ----------------------------------------------------------------------

    def stopped_and_running(self, stopwatch, idle_others, running_others, windows, seconds, floor_key="timerfd"):
        """The stopwatch stopped and then counting, with baselines alongside in the same windows."""
        log(f"stopped: {windows} × {seconds} s")
        launched = {}
        try:
            for slot, subject in enumerate([stopwatch, *idle_others]):
                launched[subject.key] = self.launch(subject)
                place(self.display, launched[subject.key], slot)
            self.display.park_pointer()
            time.sleep(2)  # settled
            samples = [watch_activity({k: l.pid for k, l in launched.items()}, seconds) for _ in range(windows)]
            for key in launched:
                self.results["stopped"][key] = summarise([s[key] for s in samples])
            for subject in idle_others:
                launched.pop(subject.key).stop()

            log(f"running: {windows} × {seconds} s")
            click(self.display, launched[stopwatch.key], START_STOP, times=2)  # "Start", then counting
            for slot, subject in enumerate(running_others, start=1):
                try:
                    launched[subject.key] = self.launch(subject)
                except BenchError as error:  # a baseline missing leaves a blank, not a failed run
                    self.results["notes"].append(f"{subject.label} not measured: {error}")
                    continue
                place(self.display, launched[subject.key], slot)
            self.display.park_pointer()
            # The bare 50 Hz loop beside them: what waking 50 times a second costs on this machine.
            floor = subprocess.Popen([str(self.linux / "timerfd_ticks"), str(windows * seconds + 5), os.devnull])
            time.sleep(2)
            pids = {**{k: l.pid for k, l in launched.items()}, floor_key: floor.pid}
            samples = [watch_activity(pids, seconds) for _ in range(windows)]
            for key in pids:
                self.results["running"][key] = summarise([s[key] for s in samples])
            floor.kill()
            floor.wait()
            click(self.display, launched[stopwatch.key], CLOSE)
            status = launched.pop(stopwatch.key).wait()
            if status != 0:
                raise BenchError(f"the stopwatch ended with status {status} after a click on its close hot spot")
        finally:
            for l in launched.values():
                l.stop()

    def running_alone(self, subject, windows, seconds):
        """A counting floor by itself, in windows of its own."""
        log(f"running: {subject.label} alone, {windows} × {seconds} s")
        try:
            launched = self.launch(subject)
        except BenchError as error:
            self.results["notes"].append(f"{subject.label} not measured: {error}")
            return
        try:
            self.display.park_pointer()
            time.sleep(2)
            samples = [watch_activity({subject.key: launched.pid}, seconds) for _ in range(windows)]
            self.results["running"][subject.key] = summarise([s[subject.key] for s in samples])
        finally:
            launched.stop()

    # 5: tick cadence -------------------------------------------------------------------------------------

    def cadence(self, subject, tick_log, floor_key, floor_command, floor_output):
        """The tick-logging build counting for 30 s, and the timerfd floor running at the same time."""
        log(f"tick cadence: {subject.label} and the timerfd floor, {CADENCE_SECONDS} s")
        tick_log.unlink(missing_ok=True)
        floor_output.unlink(missing_ok=True)
        launched = self.launch(subject)
        try:
            place(self.display, launched, 0)
            time.sleep(1)
            floor = subprocess.Popen([*map(str, floor_command), str(CADENCE_SECONDS + 2), str(floor_output)])
            click(self.display, launched, START_STOP, times=2)
            self.display.park_pointer()
            time.sleep(CADENCE_SECONDS + 1.5)
            click(self.display, launched, START_STOP)  # stopped: the Win32 host writes its log now
            time.sleep(0.5)
            click(self.display, launched, CLOSE)
            status = launched.wait()
        finally:
            launched.stop()
        if floor.wait(timeout=60) != 0:
            raise BenchError("the timerfd floor failed")
        if status != 0 or not tick_log.exists():
            raise BenchError(f"{subject.label} ended with status {status} and wrote no tick log at {tick_log}")
        self.results["cadence"][subject.key] = analyse_ticks(tick_log)
        self.results["cadence"][floor_key] = analyse_ticks(floor_output)
        shutil.copy(tick_log, self.out / f"ticks-{subject.key}.txt")
        shutil.copy(floor_output, self.out / f"ticks-{floor_key}.txt")

    # 6: work per tick ------------------------------------------------------------------------------------

    def work_per_tick(self, ticks, repeats):
        log(f"work per tick: callgrind, {ticks} ticks of each kind, {repeats} runs")
        folder = self.out / "callgrind"
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir()
        expected = {"ordinary": "lblmin=0 lblsec=0 lblmilsec=55", "seconds": "lblmin=0 lblsec=11 lblmilsec=0",
                    "minutes": "lblmin=4 lblsec=0 lblmilsec=0"}
        counts = {kind: [] for kind in expected}
        idle = {kind: [] for kind in expected}
        for repeat in range(repeats):
            processes = {}
            for kind in expected:
                processes[kind] = subprocess.Popen(
                    ["valgrind", "--tool=callgrind", "--toggle-collect=*MeasuredTick*",
                     "--toggle-collect=*MeasuredIdle*", "--separate-threads=yes",
                     f"--callgrind-out-file={folder}/{kind}-{repeat}.%p", str(self.linux / "tick_work"), kind,
                     str(ticks)], env=self.display.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                    text=True)
            for kind, process in processes.items():
                output, _ = process.communicate(timeout=600)
                if process.returncode != 0 or expected[kind] not in output:
                    raise BenchError(f"tick_work {kind} failed: status {process.returncode}, said {output!r}")
                profile = main_thread_profile(folder, f"{kind}-{repeat}.", process.pid)
                annotated = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", str(profile)],
                                           capture_output=True, text=True, check=True).stdout
                parts = breakdown(annotated, ticks, HARNESS_PARTS)
                counts[kind].append(parts["tick"])
                idle[kind].append(parts["idle"])
                if repeat == 0:
                    profile.rename(folder / f"{kind}.callgrind")
                    (folder / f"{kind}-inclusive.txt").write_text(annotated)
                    if kind == "ordinary":
                        self.results["work"]["ordinary_breakdown"] = breakdown(annotated, ticks, TICK_PARTS)
        for kind in expected:
            self.results["work"][kind] = {"per_tick": median(counts[kind]), "runs": counts[kind],
                                          "idle_pass": median(idle[kind])}

    def syscalls(self, subject, seconds=5):
        """strace -c over the counting stopwatch: the system calls of one tick, on average."""
        log(f"system calls per tick: {subject.label}, {seconds} s under strace")
        launched = self.launch(subject)
        try:
            place(self.display, launched, 0)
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

    def tick_cpu(self, ticks):
        """The UI thread's CPU time per ordinary tick outside valgrind, the ticks back to back: the work without
        the cost of waking up for it."""
        log(f"CPU per tick: tick_work, {ticks} ordinary ticks back to back")
        for key, extra in (("tick_cpu_back_to_back", {}),):
            output = subprocess.run([str(self.linux / "tick_work"), "ordinary", str(ticks)],
                                    env={**self.display.env, **extra}, capture_output=True, text=True,
                                    timeout=300).stdout
            match = re.search(r"cpu_ns=(\d+) allocations=(\d+) frees=(\d+)", output)
            if not match:
                raise BenchError(f"tick_work said {output!r}")
            self.results["diagnosis"][key] = {"us_per_tick": int(match.group(1)) / ticks / 1000,
                                              "allocations_per_tick": int(match.group(2)) / ticks,
                                              "frees_per_tick": int(match.group(3)) / ticks}

    def startup_instructions(self, subjects):
        """Instructions until each window is mapped (and a little after), under callgrind."""
        log("start-up instructions: callgrind until the window is mapped")
        folder = self.out / "callgrind"
        launched = {}
        try:
            for subject in subjects:
                command = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={folder}/startup-{subject.key}.%p",
                           *subject.command]
                launched[subject.key] = self.launch(Subject(subject.key, subject.label, subject.title, command,
                                                            subject.env), quiet_ms=0, timeout_ms=120000)
                launched[subject.key].stop()
        finally:
            for l in launched.values():
                l.stop()
        for subject in subjects:
            profile = folder / f"startup-{subject.key}.{launched[subject.key].pid}"
            annotated = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", str(profile)], capture_output=True,
                                       text=True, check=True).stdout
            (folder / f"startup-{subject.key}-inclusive.txt").write_text(annotated)
            self.results["diagnosis"][f"startup_{subject.key}"] = {
                "total": callgrind_total(profile), "parts": breakdown(annotated, 1, STARTUP_PARTS)}


def summarise(samples):
    per_second = [s["wakeups"] / s["seconds"] for s in samples]
    cpu_percent = [s["cpu_ms"] / 10 / s["seconds"] for s in samples]
    threads = {}
    for s in samples:
        for name, count in s["threads"].items():
            threads.setdefault(name, []).append(count / s["seconds"])
    return {"wakeups": median([s["wakeups"] for s in samples]), "wakeups_per_s": median(per_second),
            "cpu_ms": median([s["cpu_ms"] for s in samples]), "cpu_percent": median(cpu_percent),
            "seconds": median([s["seconds"] for s in samples]),
            "threads_per_s": {name: median(v) for name, v in threads.items()}, "samples": samples}


def analyse_ticks(path):
    starts, ticks = [], []
    for line in path.read_text().split("\n"):
        if line.startswith("S "):
            starts.append(int(line[2:]))
        elif line.startswith("T "):
            ticks.append(int(line[2:]))
    if not starts:
        raise BenchError(f"{path}: the timer never started")
    start = starts[-1]
    ticks = [t for t in ticks if t > start]
    # Ticks that are due within the 30 s (half an interval's grace for the last one).
    window = [t for t in ticks if t <= start + CADENCE_SECONDS * 1_000_000_000 + TICK_NS // 2]
    if len(window) < 2:
        raise BenchError(f"{path}: only {len(window)} ticks")
    # The k-th tick is due at start + k intervals; a missed tick makes every later one a whole interval late,
    # as the count it drives falls behind.
    lateness = [(t - (start + (k + 1) * TICK_NS)) / 1e6 for k, t in enumerate(window)]
    intervals = [(b - a) / 1e6 for a, b in zip(window, window[1:])]
    first = [x for x, t in zip(lateness, window) if t - start <= 5_000_000_000]
    last = [x for x, t in zip(lateness, window) if t - start > (CADENCE_SECONDS - 5) * 1_000_000_000]
    ordered = sorted(lateness)
    return {"ticks": len(window), "mean_interval_ms": statistics.fmean(intervals),
            "lateness_median_ms": median(lateness), "lateness_p99_ms": percentile(ordered, 0.99),
            "lateness_max_ms": ordered[-1], "drift_ms": median(last) - median(first),
            "intervals_ms": intervals}


def main_thread_profile(folder, prefix, pid):
    """callgrind's file for the main thread (thread 1) of process pid; drops that run's other files (its other
    threads, and the child that Qt forks to look for a session bus)."""
    profile = folder / f"{prefix}{pid}-01"
    if not profile.exists():
        raise BenchError(f"callgrind wrote no {profile}")
    for other in folder.iterdir():
        if other.name.startswith(prefix) and other != profile:
            other.unlink()
    return profile


def callgrind_total(profile):
    for line in profile.read_text().split("\n"):
        if line.startswith("summary:") or line.startswith("totals:"):
            return int(line.split()[1])
    raise BenchError(f"{profile}: no totals")


# Functions whose inclusive instruction counts tell where the work goes: (label, pattern of the function).
HARNESS_PARTS = [("tick", r"MeasuredTick\("), ("idle", r"MeasuredIdle\(")]

TICK_PARTS = [
    ("the tick as the host's timer delivers it (FormWindow::deliverTick)", r"qt_host::FormWindow::deliverTick\("),
    ("  the count: Timer_Timer, text writes, boxes noted", r"timekeeping::Timer_Timer\("),
    ("    reading the displays (ReadCount)", r"timekeeping::ReadCount\("),
    ("    writing them (WriteCount)", r"timekeeping::WriteCount\("),
    ("  the repaint of the changed boxes (FormWindow::paintChangedText)", r"qt_host::FormWindow::paintChangedText\("),
    ("    finding the box drawn for the text (RenderedBoxes::get)", r"qt_host::RenderedBoxes::get\("),
    ("    drawing a box not kept (FormWindow::drawBox)", r"qt_host::FormWindow::drawBox\("),
    ("    sending it: one PutImage (XWindowOutput::put)", r"qt_host::XWindowOutput::put\("),
    ("    painting through Qt's backing store (FormWindow::paint, other visuals only)", r"qt_host::FormWindow::paint\(QRegion"),
    ("  the shape rebuilt (FormWindow::applyShape)", r"qt_host::FormWindow::applyShape\("),
]

STARTUP_PARTS = [
    ("main", r"\?\?\?:main \["),
    ("QGuiApplication::QGuiApplication", r"QGuiApplication::QGuiApplication\("),
    ("FormWindow::FormWindow (artwork, cursors, icon)", r"qt_host::FormWindow::FormWindow\("),
    ("  skin decoding (LoadPicture)", r"qt_host::LoadPicture\("),
    ("the skin given to the X server as the window's background (FormWindow::surfaceCreated)",
     r"qt_host::FormWindow::surfaceCreated\("),
    ("Form_Load → the shape (FormWindow::applyShape)", r"qt_host::FormWindow::applyShape\("),
    ("  composing the image (FormWindow::composedImage)", r"qt_host::FormWindow::composedImage\("),
    ("    font database start (QFontDatabasePrivate::ensureFontDatabase)",
     r"QFontDatabasePrivate::ensureFontDatabase\("),
    ("      of which fontconfig (FcInit)", r"\?\?\?:FcInit \["),
    ("  the region (RegionWithoutColour)", r"qt_host::RegionWithoutColour\("),
    ("dynamic linking (dl_main)", r"rtld\.c:dl_main"),
]


def breakdown(annotated, divisor, parts):
    found = {}
    for label, pattern in parts:
        regex = re.compile(pattern)
        for line in annotated.split("\n"):
            match = re.match(r"\s*([\d,]+) \(", line)
            if match and regex.search(line):
                found[label] = int(match.group(1).replace(",", "")) / divisor
                break
        else:
            found[label] = 0
    return found


# ---------------------------------------------------------------------------------------------------------
# Wine


class Wine:
    """A Wine prefix of the bench's own, with its wineserver kept running between programs."""

    def __init__(self, prefix, display):
        prefix = prefix.resolve()
        self.env = {**display.env, "WINEPREFIX": str(prefix), "WINEARCH": "win64", "WINEDEBUG": "-all",
                    "WINEDLLOVERRIDES": "mscoree,mshtml=;winemenubuilder.exe=d",
                    "WINELOADER": "/usr/lib/wine/wine64"}
        loader = shutil.which("wine64") or "/usr/lib/wine/wine64"
        self.loader = loader if Path(loader).exists() else "wine"
        prefix.parent.mkdir(parents=True, exist_ok=True)
        # A wineserver of this prefix left from an earlier run would serve another display.
        subprocess.run(["wineserver", "--kill"], env=self.env, capture_output=True, timeout=60)
        try:
            subprocess.run([self.loader, "wineboot", "--init"], env=self.env, capture_output=True, timeout=180)
        except subprocess.TimeoutExpired:
            subprocess.run(["wineserver", "--kill"], env=self.env, capture_output=True, timeout=60)
            raise BenchError("wineboot did not finish making the Wine prefix within 180 s")
        # Started once and kept, so that no program measured pays for starting it.
        self.server = subprocess.Popen(["wineserver", "--foreground", "--persistent"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

    def command(self, exe):
        return [self.loader, str(Path(exe).resolve())]

    def close(self):
        subprocess.run(["wineserver", "--kill"], env=self.env, capture_output=True, timeout=60)
        try:
            self.server.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()


# ---------------------------------------------------------------------------------------------------------
# The table


HOSTS = [("qt", "Qt host", "qt_empty", "timerfd"), ("win32", "Win32 host (Wine)", "win32_empty", "timerfd_wine")]
FLOORS = [("qt_empty", "empty Qt window"), ("qt_counting", "empty Qt window, counting"),
          ("xlib", "bare Xlib client, counting"),
          ("win32_empty", "empty WS_POPUP (Wine)"), ("win32_counting", "empty WS_POPUP, counting (Wine)"),
          ("win32_keyed", "colour-keyed WS_POPUP, counting (Wine)"),
          ("timerfd", "timerfd loop"), ("xclock", "xclock")]
# The floor that does the same work as each host while it counts.
SAME_WORK_FLOORS = {"qt": "xlib", "win32": "win32_keyed"}


def table(results):
    """One row per figure: each host's value, its ratio or difference to its floor, whether it meets the goal;
    then the baselines' own values."""
    s, m, st, run, cad, work = (results[k] for k in ("startup", "memory", "stopped", "running", "cadence", "work"))
    not_measured = results.get("not_measured", {})
    rows = ["| Figure | Goal |" + "".join(f" {label} | vs floor | goal |" for _, label, _, _ in HOSTS) +
            "".join(f" {label} |" for _, label in FLOORS),
            "|" + "---|" * (2 + 3 * len(HOSTS) + len(FLOORS))]

    def row(figure, goal, host, floor):
        """host(key, floor key, cadence floor key) -> (value, vs floor, ok) or None; floor(key) -> text or None."""
        line = f"| {figure} | {goal} |"
        for key, _, floor_key, cadence_key in HOSTS:
            cells = None if key in not_measured else host(key, floor_key, cadence_key)
            if cells is None:
                line += " not measured | | |" if key in not_measured else " — | | |"
            else:
                value, compared, ok = cells
                line += f" {value} | {compared} | {'' if ok is None else ('met' if ok else '**missed**')} |"
        for key, _ in FLOORS:
            text = floor(key)
            line += f" {'' if text is None else text} |"
        rows.append(line)

    def compare(table_, field, goal, fmt):
        def host(key, floor_key, _):
            if key not in table_:
                return None
            value = table_[key][field]
            if floor_key not in table_:
                return fmt(value), "", None
            r = value / table_[floor_key][field]
            return fmt(value), f"{r:.2f} ×", r <= goal
        return host

    def plain(table_, field, fmt):
        return lambda key: fmt(table_[key][field]) if key in table_ else None

    def startup_text(key):
        x = s[key]
        return f"{x['median_ms']:.1f} ms ({x['min_ms']:.0f}–{x['max_ms']:.0f})"

    def startup(key, floor_key, _):
        if key not in s:
            return None
        value, compared, ok = compare(s, "median_ms", 1.15, lambda v: "")(key, floor_key, None)
        return startup_text(key), compared, ok

    row("Start-up: exec → mapped with final shape; median (range) of runs", "≤ 1.15 × floor", startup,
        lambda key: startup_text(key) if key in s else None)

    def painted_text(key):
        x = s[key]
        return f"{x['painted_median_ms']:.1f} ms ({x['painted_min_ms']:.0f}–{x['painted_max_ms']:.0f})"

    def painted(key, floor_key, _):
        if key not in s:
            return None
        value, compared, ok = compare(s, "painted_median_ms", 1.25, lambda v: "")(key, floor_key, None)
        return painted_text(key), compared, ok

    row("Start-up: exec → first complete paint (the last drawing before the window goes quiet); median (range)",
        "≤ 1.25 × floor", painted, lambda key: painted_text(key) if key in s else None)
    for figure, field in (("Memory once shown: resident (RSS)", "rss_kb"),
                          ("Memory once shown: proportional (PSS)", "pss_kb")):
        fmt = lambda kb: f"{kb / 1024:.1f} MiB"
        row(figure, "≤ 1.10 × floor", compare(m, field, 1.10, fmt), plain(m, field, fmt))
    cm = results["counting_memory"]

    def counting_rss(key, floor_key, _):
        """The counting host against the floor started beside it, idle."""
        if key not in cm:
            return None
        value = cm[key]["rss_kb"]
        if floor_key not in cm:
            return f"{value / 1024:.1f} MiB", "", None
        r = value / cm[floor_key]["rss_kb"]
        return f"{value / 1024:.1f} MiB", f"{r:.2f} ×", r <= 1.10

    row("Memory after 10 s of counting: resident (RSS); the floor started beside it, idle", "≤ 1.10 × floor",
        counting_rss, lambda key: f"{cm[key]['rss_kb'] / 1024:.1f} MiB" if key in cm else None)

    row("Stopped: wakeups in 10 s", "0",
        lambda key, *_: (f"{st[key]['wakeups']:.0f}", "", st[key]["wakeups"] == 0) if key in st else None,
        plain(st, "wakeups", lambda v: f"{v:.0f}"))
    row("Stopped: CPU time in 10 s", "",
        lambda key, *_: (f"{st[key]['cpu_ms']:.2f} ms", "", None) if key in st else None,
        plain(st, "cpu_ms", lambda v: f"{v:.2f} ms"))
    row("Running: wakeups per second", "≤ 50",
        lambda key, *_: (f"{run[key]['wakeups_per_s']:.1f}", "", run[key]["wakeups_per_s"] <= 50)
        if key in run else None, plain(run, "wakeups_per_s", lambda v: f"{v:.1f}"))
    def cpu(key, *_):
        if key not in run:
            return None
        value = run[key]["cpu_percent"]
        floor_key = SAME_WORK_FLOORS[key]
        if floor_key not in run or not run[floor_key]["cpu_percent"]:
            return f"{value:.3f} %", "", None
        r = value / run[floor_key]["cpu_percent"]
        return f"{value:.3f} %", f"{r:.2f} ×", r <= 1.5

    row("Running: CPU, % of one core, against the same work done bare (the bare Xlib client; the colour-keyed "
        "counting WS_POPUP), in the same windows", "≤ 1.5 × same-work floor", cpu,
        plain(run, "cpu_percent", lambda v: f"{v:.3f} %"))

    def cadence_row(figure, goal, field, fmt, ok=None, delta=False):
        def host(key, _, cadence_key):
            if key + "_ticks" not in cad:
                return None
            value = cad[key + "_ticks"][field]
            compared = ""
            if delta and cadence_key in cad:
                compared = f"{value - cad[cadence_key][field]:+.3f} ms"
            good = None
            if ok:
                good = ok(value, cad[cadence_key][field] if cadence_key in cad else None)
            return fmt(value), compared, good
        row(figure, goal, host, lambda key: fmt(cad[key][field]) if key in cad else None)

    cadence_row(f"Ticks delivered in {CADENCE_SECONDS} s of counting (of {NOMINAL_TICKS})", f"≥ {NOMINAL_TICKS - 1}",
                "ticks", str, lambda v, _: v >= NOMINAL_TICKS - 1)
    cadence_row("Mean tick interval", "20 ms", "mean_interval_ms", lambda v: f"{v:.4f} ms")
    cadence_row("Drift: median lateness of the last 5 s − of the first 5 s", "no drift (< 1 ms)", "drift_ms",
                lambda v: f"{v:+.3f} ms", lambda v, _: abs(v) < 1.0)
    cadence_row("Lateness: median", "", "lateness_median_ms", lambda v: f"{v:.3f} ms", delta=True)
    cadence_row("Lateness: 99th percentile", "≤ floor + 1 ms", "lateness_p99_ms", lambda v: f"{v:.3f} ms",
                lambda v, f: None if f is None else v - f <= 1.0, delta=True)
    cadence_row("Lateness: largest", "", "lateness_max_ms", lambda v: f"{v:.3f} ms", delta=True)

    for kind, label in (("ordinary", "ordinary tick"), ("seconds", "seconds carry"), ("minutes", "minutes carry")):
        goal = "≤ 12,000" if kind == "ordinary" else ""
        row(f"Instructions per tick on the UI thread, {label}", goal,
            lambda key, *_, kind=kind: (f"{work[kind]['per_tick']:,.0f}", "",
                                        work[kind]["per_tick"] <= 12_000 if kind == "ordinary" else None)
            if key == "qt" and kind in work else None, lambda key: None)
    d = results["diagnosis"]
    row("Heap allocations per ordinary tick (tick_work, 1,000 ticks)", "0",
        lambda key, *_: (f"{d['tick_cpu_back_to_back']['allocations_per_tick']:.2f}", "",
                         d["tick_cpu_back_to_back"]["allocations_per_tick"] == 0)
        if key == "qt" and "tick_cpu_back_to_back" in d else None, lambda key: None)
    return "\n".join(rows)


def threads_table(results):
    run = results["running"]
    rows = ["| Running: wakeups per second by thread (median of windows) | threads |", "|---|---|"]
    for key, label in (("qt", "Qt host"), ("qt_counting", "empty Qt window, counting"),
                       ("xlib", "bare Xlib client, counting"),
                       ("win32", "Win32 host (Wine)"), ("win32_counting", "empty WS_POPUP, counting (Wine)"),
                       ("win32_keyed", "colour-keyed WS_POPUP, counting (Wine)"), ("timerfd", "timerfd loop")):
        if key in run:
            threads = ", ".join(f"{name} {rate:.1f}" for name, rate in
                                sorted(run[key]["threads_per_s"].items(), key=lambda item: -item[1]))
            rows.append(f"| {label} | {threads} |")
    return "\n".join(rows) if len(rows) > 2 else ""


def cadence_diagnosis_table(results):
    cad = results["cadence"]
    rows = ["| Tick cadence, 30 s each | ticks | mean interval | lateness median | 99th percentile | largest |",
            "|---|---|---|---|---|---|"]
    for key, label in (("qt_ticks", "Qt host (Qt's glib event dispatcher, as shipped)"),
                       ("timerfd", "timerfd loop, at the same time"),
                       ("qt_ticks_no_glib", "Qt host with QT_NO_GLIB=1 (Qt's own event dispatcher)"),
                       ("timerfd_no_glib", "timerfd loop, at the same time"),
                       ("win32_ticks", "Win32 host under Wine"), ("timerfd_wine", "timerfd loop, at the same time")):
        if key in cad:
            c = cad[key]
            rows.append(f"| {label} | {c['ticks']} | {c['mean_interval_ms']:.4f} ms | {c['lateness_median_ms']:.3f} ms "
                        f"| {c['lateness_p99_ms']:.3f} ms | {c['lateness_max_ms']:.3f} ms |")
    return "\n".join(rows) if len(rows) > 2 else ""


def cpu_diagnosis_table(results):
    d, run = results["diagnosis"], results["running"]
    if "tick_cpu_back_to_back" not in d or "qt" not in run:
        return ""
    per_wakeup = run["qt"]["cpu_percent"] * 10_000 / max(run["qt"]["wakeups_per_s"], 1)
    rows = ["| CPU time on this machine | µs |", "|---|---|",
            f"| one wakeup of the running stopwatch (running CPU ÷ wakeups) | {per_wakeup:.0f} |",
            f"| one ordinary tick in tick_work, ticks back to back, never sleeping | "
            f"{d['tick_cpu_back_to_back']['us_per_tick']:.0f} |"]
    if "timerfd" in run:
        per_wakeup = run["timerfd"]["cpu_percent"] * 10_000 / max(run["timerfd"]["wakeups_per_s"], 1)
        rows.append(f"| one wakeup of the bare timerfd loop, which does nothing | {per_wakeup:.0f} |")
    if "xlib" in run:
        per_wakeup = run["xlib"]["cpu_percent"] * 10_000 / max(run["xlib"]["wakeups_per_s"], 1)
        rows.append(f"| one wakeup of the bare Xlib client, which fills and draws its box | {per_wakeup:.0f} |")
    return "\n".join(rows)


def map_and_shape_table(results):
    s = results["startup"]
    rows = ["| Start-up, medians of runs | viewable | with final shape | first complete paint | shape changes after the map |",
            "|---|---|---|---|---|"]
    for key, label in (("qt", "Qt host"), ("qt_empty", "empty Qt window"), ("win32", "Win32 host (Wine)"),
                       ("win32_empty", "empty WS_POPUP (Wine)"), ("xclock", "xclock")):
        if key in s:
            rows.append(f"| {label} | {s[key]['mapped_median_ms']:.1f} ms | {s[key]['median_ms']:.1f} ms | "
                        f"{s[key]['painted_median_ms']:.1f} ms | {s[key]['late_shape_changes']} at most |")
    return "\n".join(rows) if len(rows) > 2 else ""


def memory_breakdown_table(results, section="memory", title="Resident memory by mapping once shown"):
    m = results[section]
    if "qt" not in m or "qt_empty" not in m:
        return ""
    qt, empty = m["qt"]["rss_by_mapping_kb"], m["qt_empty"]["rss_by_mapping_kb"]
    differences = sorted(((qt.get(n, 0) - empty.get(n, 0), n) for n in set(qt) | set(empty)), reverse=True)
    rows = [f"| {title} (median of runs) | empty Qt window | Qt host | difference |",
            "|---|---|---|---|"]
    rest_qt = rest_empty = 0
    for difference, name in differences:
        if abs(difference) >= 64:
            rows.append(f"| {name} | {empty.get(name, 0):,} kB | {qt.get(name, 0):,} kB | {difference:+,} kB |")
        else:
            rest_qt += qt.get(name, 0)
            rest_empty += empty.get(name, 0)
    rows.append(f"| everything else | {rest_empty:,} kB | {rest_qt:,} kB | {rest_qt - rest_empty:+,} kB |")
    return "\n".join(rows)


def syscalls_table(results):
    d = results["diagnosis"]
    hosts = [(k, label) for k, label in (("syscalls_qt", "Qt host"), ("syscalls_win32", "Win32 host (Wine)"))
             if k in d]
    if not hosts:
        return ""
    rows = ["| System calls per tick while counting (strace -c, 5 s) |" + "".join(f" {l} |" for _, l in hosts),
            "|---|" + "---|" * len(hosts)]
    names = sorted({n for k, _ in hosts for n in d[k]}, key=lambda n: -max(d[k].get(n, 0) for k, _ in hosts))
    for name in names[:12]:
        rows.append(f"| {name} |" + "".join(f" {d[k].get(name, 0):.1f} |" for k, _ in hosts))
    rows.append("| all |" + "".join(f" {sum(d[k].values()):.1f} |" for k, _ in hosts))
    return "\n".join(rows)


def work_breakdown_table(results):
    work = results["work"]
    if "ordinary_breakdown" not in work:
        return ""
    total = work["ordinary"]["per_tick"]
    rows = ["| Ordinary tick, inclusive instructions | per tick | share |", "|---|---|---|",
            f"| all of it (MeasuredTick: the tick as the host's timer delivers it, with its repaint, then one pass "
            f"of the event loop) | {total:,.0f} | 100 % |",
            f"| for comparison: the event loop pass alone (MeasuredIdle) | "
            f"{work['ordinary']['idle_pass']:,.0f} | {100 * work['ordinary']['idle_pass'] / total:.0f} % |"]
    for label, value in work["ordinary_breakdown"].items():
        rows.append(f"| {label.replace('  ', '&nbsp;&nbsp;')} | {value:,.0f} | {100 * value / total:.0f} % |")
    return "\n".join(rows)


def startup_breakdown_table(results):
    d = results["diagnosis"]
    if "startup_qt" not in d or "startup_qt_empty" not in d:
        return ""
    rows = ["| Start-up instructions until mapped (callgrind) | empty window | stopwatch |", "|---|---|---|",
            f"| whole process | {d['startup_qt_empty']['total'] / 1e6:.1f} M | {d['startup_qt']['total'] / 1e6:.1f} M |"]
    for label in d["startup_qt"]["parts"]:
        empty = d["startup_qt_empty"]["parts"].get(label, 0)
        rows.append(f"| {label.replace('  ', '&nbsp;&nbsp;')} | {empty / 1e6:.1f} M | "
                    f"{d['startup_qt']['parts'][label] / 1e6:.1f} M |")
    return "\n".join(rows)


def machine():
    cpu = "unknown"
    with open("/proc/cpuinfo") as cpuinfo:
        for line in cpuinfo:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as meminfo:
        memory = int(meminfo.readline().split()[1])

    def package(name):
        result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], capture_output=True, text=True)
        return result.stdout or "not installed"

    commit = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--short", "HEAD"], capture_output=True,
                            text=True).stdout.strip() or "unknown"
    # Changes not committed to the program, the bench or the build (this file's table aside) are named.
    changed = subprocess.run(["git", "-C", str(ROOT), "status", "--porcelain", "--untracked-files=no", "--", ".",
                              ":!docs"], capture_output=True, text=True).stdout.strip()
    if changed:
        commit += " with changes not committed (" + ", ".join(l.split()[-1] for l in changed.split("\n")) + ")"
    with open("/proc/loadavg") as loadavg:
        load = " ".join(loadavg.read().split()[:3])
    return {"commit": commit, "nproc": os.cpu_count(), "cpu": cpu, "memory_gib": memory / 1024 / 1024,
            "kernel": platform.release(), "qt": package("libqt6gui6"), "xvfb": package("xvfb"),
            "wine": package("wine64"), "valgrind": package("valgrind"), "load": load,
            "date": datetime.datetime.now().strftime("%Y-%m-%d %H:%M")}


# ---------------------------------------------------------------------------------------------------------
# The plot


PLOT_RANGE_MS = (16.0, 24.0)


def plot(out, keys, out_png, work):
    """A histogram of tick intervals for each of `keys` (label, cadence key), from the tick logs kept in out."""
    data_files = []
    for label, key in keys:
        ticks = out / f"ticks-{key}.txt"
        if not ticks.exists():
            continue
        intervals = analyse_ticks(ticks)["intervals_ms"]
        bins = {}
        for interval in intervals:
            b = round(interval / 0.05)
            bins[b] = bins.get(b, 0) + 1
        outside = sum(1 for i in intervals if not PLOT_RANGE_MS[0] <= i <= PLOT_RANGE_MS[1])
        if outside:
            label += f" ({outside} outside the plot)"
        # Every bin from the shortest to the longest, the empty ones just under the axis (log scale).
        path = work / f"intervals-{key}.dat"
        path.write_text("".join(f"{b * 0.05:.3f} {bins.get(b, 0.5)}\n" for b in range(min(bins) - 1, max(bins) + 2)))
        data_files.append((label, path))
    if not data_files:
        return
    plots = ", ".join(f"'{path}' using 1:2 with histeps linewidth 2 title '{label}'" for label, path in data_files)
    script = f"""
set terminal pngcairo size 960,540 font 'DejaVu Sans,10'
set output '{out_png}'
set title 'Tick intervals over {CADENCE_SECONDS} s of counting (0.05 ms bins)'
set xlabel 'interval between consecutive ticks (ms)'
set ylabel 'ticks'
set logscale y
set xrange [{PLOT_RANGE_MS[0]}:{PLOT_RANGE_MS[1]}]
set yrange [0.8:*]
set grid
set key top right
plot {plots}
"""
    subprocess.run(["gnuplot"], input=script, text=True, check=True)


PLOT_KEYS = [("Qt host", "qt_ticks"), ("timerfd loop", "timerfd"), ("Win32 host (Wine)", "win32_ticks")]


# ---------------------------------------------------------------------------------------------------------


def measure_win32(bench, wine, args, linux, work):
    windows_bench = Path(args.windows_bench)
    win = Subject("win32", "Win32 host (Wine)", "Form1", wine.command(args.windows_program), wine.env, shaped=True)
    win_empty = Subject("win32_empty", "empty WS_POPUP (Wine)", "empty",
                        wine.command(windows_bench / "empty_popup_window.exe"), wine.env)
    win_counting = Subject("win32_counting", "empty WS_POPUP, counting (Wine)", "counting",
                           [*win_empty.command, "tick"], wine.env, counting=True)
    win_keyed = Subject("win32_keyed", "colour-keyed WS_POPUP, counting (Wine)", "keyed counting",
                        [*win_empty.command, "keyed"], wine.env, counting=True)
    bench.startup_and_memory([win, win_empty], args.startups)
    bench.stopped_and_running(win, [win_empty], [win_counting, win_keyed], args.windows, 10,
                              floor_key="timerfd_wine")
    bench.syscalls(win)
    bench.results["notes"].append("Instructions per tick are counted for the Qt host only: callgrind does not "
                                  "follow a program into Wine")
    win_ticks = Subject("win32_ticks", "Win32 host with tick log", "Form1",
                        wine.command(windows_bench / "tick_log/stopwatch_tick_log.exe"), wine.env, shaped=True)
    bench.cadence(win_ticks, windows_bench / "tick-log.txt", "timerfd_wine", [linux / "timerfd_ticks"],
                  work / "timerfd-ticks-wine.txt")


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--linux-program", required=True, help="the shipped Linux program")
    parser.add_argument("--linux-bench", required=True, help="the bench's Linux build folder")
    parser.add_argument("--windows-program", help="the shipped Windows program, where it was built")
    parser.add_argument("--windows-bench", help="the bench's Windows build folder, where it was built")
    parser.add_argument("--windows-missing", default="", help="why the Windows rows are not measured")
    parser.add_argument("--out", required=True, help="folder for the results")
    parser.add_argument("--docs", help="docs/benchmarks.md to update with the table and plot")
    parser.add_argument("--startups", type=int, default=11)
    parser.add_argument("--counting-rounds", type=int, default=5, help="runs for the memory after counting")
    parser.add_argument("--windows", type=int, default=3, help="10 s windows for the stopped and running figures")
    parser.add_argument("--phases", default="startup,idle,cadence,work,win32",
                        help="which parts to run, for trying the bench out (default: all)")
    parser.add_argument("--replot", action="store_true",
                        help="only draw the plot again from the tick logs of the last run in --out")
    args = parser.parse_args()

    if args.replot:
        out = Path(args.out)
        with tempfile.TemporaryDirectory() as work:
            plot(out, PLOT_KEYS, out / "tick-intervals.png", Path(work))
        if args.docs:
            shutil.copy(out / "tick-intervals.png", Path(args.docs).parent / "tick-intervals.png")
        return

    out = Path(args.out)
    shutil.rmtree(out, ignore_errors=True)
    (out / "logs").mkdir(parents=True)
    started = time.monotonic()
    work = Path(tempfile.mkdtemp(prefix="stopwatch-bench-"))
    display = Display(work)
    log(f"display {display.name} with openbox")
    bench = Bench(args, display, out)
    linux = Path(args.linux_bench)
    wine = None
    try:
        qt = Subject("qt", "Qt host", "Form1", [args.linux_program], shaped=True)
        qt_empty = Subject("qt_empty", "empty Qt window", "empty", [linux / "empty_window"])
        xclock = Subject("xclock", "xclock", "xclock", ["xclock"])
        xclock_seconds = Subject("xclock_seconds", "xclock -update 1", "xclock", ["xclock", "-update", "1"])
        qt_ticks = Subject("qt_ticks", "Qt host with tick log", "Form1", [linux / "tick_log/stopwatch_tick_log"],
                           shaped=True)

        if not (args.windows_program and args.windows_bench):
            bench.results["not_measured"] = {"win32": args.windows_missing}

        phases = set(args.phases.split(","))
        if "startup" in phases:
            bench.startup_and_memory([qt, qt_empty, xclock], args.startups)
            bench.counting_memory(qt, qt_empty, args.counting_rounds)
        qt_counting = Subject("qt_counting", "empty Qt window, counting", "counting", [linux / "empty_window", "tick"],
                              counting=True)
        xlib = Subject("xlib", "bare Xlib client, counting", "xlib counting", [linux / "xlib_counting"], counting=True)
        if "idle" in phases:
            bench.stopped_and_running(qt, [qt_empty, xclock], [qt_counting, xlib, xclock_seconds], args.windows, 10)
        if "cadence" in phases:
            bench.cadence(qt_ticks, linux / "tick-log.txt", "timerfd", [linux / "timerfd_ticks"],
                          work / "timerfd-ticks.txt")
            # The same with Qt's own event dispatcher in place of glib's.
            bench.cadence(Subject("qt_ticks_no_glib", "Qt host with tick log, QT_NO_GLIB=1", "Form1",
                                  qt_ticks.command, {"QT_NO_GLIB": "1"}, shaped=True),
                          linux / "tick-log.txt", "timerfd_no_glib", [linux / "timerfd_ticks"],
                          work / "timerfd-ticks-2.txt")
        if "work" in phases:
            bench.work_per_tick(50, 2)
            bench.startup_instructions([qt, qt_empty])
            bench.tick_cpu(1000)
            bench.syscalls(qt)

        if args.windows_program and args.windows_bench and "win32" in phases:
            log("the Win32 host under Wine")
            try:
                wine = Wine(Path(args.windows_bench) / "wineprefix", display)
                measure_win32(bench, wine, args, linux, work)
            except BenchError as error:
                log(f"the Win32 host is not measured: {error}")
                bench.results["not_measured"] = {"win32": str(error)}
    finally:
        if wine:
            wine.close()
        display.close()

    # xclock's running figures are those of xclock -update 1, a clock with a seconds hand.
    if "xclock_seconds" in bench.results["running"]:
        bench.results["running"]["xclock"] = bench.results["running"].pop("xclock_seconds")
    results = bench.results
    results["machine"] = machine()
    results["elapsed_s"] = time.monotonic() - started
    main_table = table(results)
    text = "\n\n".join(filter(None, [
        main_table, map_and_shape_table(results), startup_breakdown_table(results), memory_breakdown_table(results),
        memory_breakdown_table(results, "counting_memory", "Resident memory by mapping after 10 s of counting"),
        threads_table(results),
        cpu_diagnosis_table(results), syscalls_table(results), cadence_diagnosis_table(results),
        work_breakdown_table(results)]))
    m = results["machine"]
    about = (f"Measured {m['date']} on commit {m['commit']}, on {m['nproc']} × {m['cpu']}, {m['memory_gib']:.1f} GiB, Linux {m['kernel']}, "
             f"load average {m['load']} at the end; Qt {m['qt']}, Xvfb {m['xvfb']}, Wine {m['wine']}, "
             f"valgrind {m['valgrind']}. ./bench/run took {results['elapsed_s'] / 60:.1f} min of measuring.")
    for note in results["notes"]:
        about += f" {note}."
    if "win32" in results.get("not_measured", {}):
        about += f" Win32 host not measured: {results['not_measured']['win32']}."
    plot(out, PLOT_KEYS, out / "tick-intervals.png", work)

    for r in results["cadence"].values():
        r.pop("intervals_ms", None)
    (out / "results.json").write_text(json.dumps(results, indent=1, default=str))
    (out / "table.md").write_text(about + "\n\n" + text + "\n")
    print(about + "\n\n" + text)
    if args.docs:
        update_docs(Path(args.docs), about, text, out / "tick-intervals.png")
    shutil.rmtree(work, ignore_errors=True)


BEGIN, END = "<!-- bench/run: table begins -->", "<!-- bench/run: table ends -->"


def update_docs(doc, about, text, png):
    if png.exists():
        shutil.copy(png, doc.parent / "tick-intervals.png")
    content = doc.read_text() if doc.exists() else f"# Benchmarks\n\n{BEGIN}\n{END}\n"
    if BEGIN not in content or END not in content:
        raise BenchError(f"{doc} has no {BEGIN} … {END} section to fill")
    head, rest = content.split(BEGIN, 1)
    _, tail = rest.split(END, 1)
    doc.write_text(f"{head}{BEGIN}\n{about}\n\n{text}\n{END}{tail}")


if __name__ == "__main__":
    try:
        main()
    except BenchError as error:
        print(f"bench: {error}", file=sys.stderr)
        sys.exit(1)
