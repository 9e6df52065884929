"""The stopwatch at each display scale against the floors drawn at that scale: counting CPU beside a bare Xlib
client doing the same paint, memory beside a plain counting Qt window given the same pointer moves, the work per
tick, private memory growth and files mapped twice; and, in a phase of its own, memory from shown to 10 minutes of
counting, step by step."""

import re
import subprocess
import time
from pathlib import Path

from .common import BenchError, log
from .display import DOUBLE_CLICK_GAP, START_STOP
from .process import mapping_group, memory, memory_kb, watch_activity
from .stats import median
from .subject import Subject
from .work import HARNESS_PARTS, breakdown, main_thread_profile

# (name, Qt's scale factor or None, Xft.dpi or None, the device pixels per form pixel that follow)
SCALES = [("1", None, None, 1.0), ("1.25", "1.25", None, 1.25), ("1.5", "1.5", None, 1.5), ("2", "2", None, 2.0),
          ("3", "3", None, 3.0), ("Xft.dpi 144", None, 144, 1.5), ("Xft.dpi 192", None, 192, 2.0)]
# Where the pointer goes over each window before counting, in form pixels: the three pushers' hot spots.
POINTER_PATH = [(216 + 12, 112 + 4), (160 + 4, 144 + 8), (288 + 8, 128 + 4)]
# A place for each window, so that no window lies wholly over another on the 1920 × 1080 screen.
PLACES = [(0, 0), (660, 0), (1300, 0), (0, 540), (660, 540)]


def device(point, ratio):
    return tuple(int(c * ratio + 0.5) for c in point)


# The steps of the long memory run: (name, seconds of counting when it is taken, or None before counting).
GROWTH_STEPS = [("shown", None), ("pointer over the pushers", None), ("first click (\"Start\")", None),
                ("first 15 ticks", 0.3), ("10 s", 10), ("1 min", 60), ("10 min", 600)]


def private_by_group(pid):
    """Private memory (clean and dirty) by mapping group, and resident memory of file mappings."""
    groups, name = {}, ""
    with open(f"/proc/{pid}/smaps") as smaps:
        for line in smaps:
            fields = line.split()
            if re.match(r"^[0-9a-f]+-[0-9a-f]+ ", line):
                name = fields[5] if len(fields) > 5 else ""
            elif fields[0] in ("Private_Clean:", "Private_Dirty:"):
                group = mapping_group(name)
                groups[group] = groups.get(group, 0) + int(fields[1])
    return groups


def mapped_twice(pid):
    """Files mapped more than once: each mapping of a whole file starts at offset 0, a library's once."""
    starts = {}
    with open(f"/proc/{pid}/maps") as maps:
        for line in maps:
            fields = line.split()
            if len(fields) >= 6 and fields[5].startswith("/") and int(fields[2], 16) == 0:
                starts[fields[5]] = starts.get(fields[5], 0) + 1
    return sorted(path for path, count in starts.items() if count > 1)


class ScalePhase:
    """Bench's display-scale measurements."""

    def set_xft_dpi(self, dpi):
        if dpi:
            subprocess.run(["xrdb", "-merge"], input=f"Xft.dpi: {dpi}\n", text=True, env=self.display.env, check=True)
        else:
            subprocess.run(["xrdb", "-remove"], env=self.display.env, check=True, capture_output=True)

    def scale_subjects(self, name, factor, ratio):
        qt_env = {"QT_SCALE_FACTOR": factor} if factor else {}
        lean = {"FONTCONFIG_FILE": str(Path(self.args.lean_fonts).resolve())}
        plain = [self.linux / "empty_window", "tick", *([factor] if factor else [])]
        return (Subject(f"qt_at_{name}", f"Qt host at {name}", "Form1", [self.args.linux_program], qt_env,
                        shaped=True),
                Subject(f"qt_counting_at_{name}", f"plain counting Qt window at {name}", "counting", plain,
                        counting=True),
                Subject(f"xlib_at_{name}", f"bare Xlib client at {name}", "xlib counting",
                        [self.linux / "xlib_counting", str(ratio)], counting=True),
                Subject(f"qt_lean_at_{name}", f"Qt host at {name}, lean fonts", "Form1", [self.args.linux_program],
                        {**qt_env, **lean}, shaped=True),
                Subject(f"qt_counting_lean_at_{name}", f"plain counting Qt window at {name}, lean fonts", "counting",
                        plain, lean, counting=True))

    def move_over(self, launched, ratio):
        # At 3 the windows overlap on the screen: the one moved over comes to the top first.
        self.display.xdotool("windowraise", str(launched.window))
        for point in POINTER_PATH:
            x, y = device(point, ratio)
            self.display.xdotool("mousemove", "--window", str(launched.window), str(x), str(y))
            time.sleep(0.1)

    def scales(self, rounds, seconds):
        log(f"display scales: {rounds} interleaved rounds of {len(SCALES)} scales, {seconds} s of counting each")
        runs = {name: [] for name, *_ in SCALES}
        for round_number in range(rounds):
            order = SCALES[round_number % len(SCALES):] + SCALES[:round_number % len(SCALES)]
            for name, factor, dpi, ratio in order:
                runs[name].append(self.scale_round(name, factor, dpi, ratio, seconds))
        results = {}
        for name, factor, dpi, ratio in SCALES:
            r = runs[name]
            results[name] = {key: median([x[key] for x in r]) for key in r[0] if key != "mapped_twice"}
            results[name]["mapped_twice"] = sorted({path for x in r for path in x["mapped_twice"]})
            results[name]["runs"] = r
        self.results["scales"] = results

    def scale_round(self, name, factor, dpi, ratio, seconds):
        subjects = self.scale_subjects(name, factor, ratio)
        stopwatch, plain, xlib, stopwatch_lean, plain_lean = subjects
        self.set_xft_dpi(dpi)
        launched = {}
        try:
            for place, subject in zip(PLACES, subjects):
                launched[subject.key] = self.launch(subject)
                self.display.xdotool("windowmove", str(launched[subject.key].window), *map(str, place))
            time.sleep(0.5)
            shown = memory(launched[stopwatch.key].pid)
            # The same pointer moves over each; the stopwatches' last.
            for key in (plain.key, plain_lean.key, stopwatch.key, stopwatch_lean.key):
                self.move_over(launched[key], ratio)
            x, y = device(START_STOP, ratio)
            for click in range(2):  # "Start", then counting
                if click:
                    time.sleep(DOUBLE_CLICK_GAP)
                for key in (stopwatch.key, stopwatch_lean.key):
                    self.display.xdotool("windowraise", str(launched[key].window))
                    self.display.xdotool("mousemove", "--window", str(launched[key].window), str(x), str(y),
                                         "click", "1")
            self.display.park_pointer()
            time.sleep(1)
            pids = {key: l.pid for key, l in launched.items()}
            activity = watch_activity(pids, seconds)
            counted = memory(pids[stopwatch.key])
            plain_rss = memory_kb(pids[plain.key])[0]
            lean_rss, lean_plain_rss = memory_kb(pids[stopwatch_lean.key])[0], memory_kb(pids[plain_lean.key])[0]
            twice = mapped_twice(pids[stopwatch.key])
        finally:
            for l in launched.values():
                l.stop()
            self.set_xft_dpi(None)
        cpu = lambda key: activity[key]["cpu_ms"] / 10 / activity[key]["seconds"]
        qt_cpu, xlib_cpu = cpu(stopwatch.key), cpu(xlib.key)
        return {"cpu_percent": qt_cpu, "xlib_cpu_percent": xlib_cpu, "cpu_ratio": qt_cpu / xlib_cpu,
                "plain_cpu_percent": cpu(plain.key),
                "wakeups_per_s": activity[stopwatch.key]["wakeups"] / activity[stopwatch.key]["seconds"],
                "rss_kb": counted.rss, "plain_rss_kb": plain_rss, "rss_ratio": counted.rss / plain_rss,
                "lean_rss_kb": lean_rss, "lean_plain_rss_kb": lean_plain_rss, "lean_rss_ratio": lean_rss / lean_plain_rss,
                "private_growth_kb": counted.private - shown.private,
                "private_dirty_growth_kb": counted.private_dirty - shown.private_dirty, "mapped_twice": twice}

    def scale_work(self, ticks):
        """Instructions per ordinary tick under callgrind and allocations per tick outside it, at each scale."""
        log(f"work per tick at each scale: {ticks} ordinary ticks, callgrind and outside it")
        folder = self.out / "callgrind"
        folder.mkdir(exist_ok=True)
        work = {}
        for name, factor, dpi, _ in SCALES:
            env = {**self.display.env, **({"QT_SCALE_FACTOR": factor} if factor else {})}
            key = re.sub(r"[^0-9a-z]+", "_", name.lower())
            self.set_xft_dpi(dpi)
            try:
                plain = subprocess.run([str(self.linux / "tick_work"), "ordinary", str(ticks)], env=env,
                                       capture_output=True, text=True, timeout=300).stdout
                measured = subprocess.Popen(
                    ["valgrind", "--tool=callgrind", "--toggle-collect=*MeasuredTick*",
                     "--toggle-collect=*MeasuredIdle*", "--separate-threads=yes",
                     f"--callgrind-out-file={folder}/scale-{key}.%p", str(self.linux / "tick_work"), "ordinary",
                     str(ticks)], env=env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True)
                measured.communicate(timeout=900)
            finally:
                self.set_xft_dpi(None)
            match = re.search(r"allocations=(\d+)", plain)
            if not match or measured.returncode != 0:
                raise BenchError(f"tick_work at {name} failed: said {plain!r}, callgrind status {measured.returncode}")
            profile = main_thread_profile(folder, f"scale-{key}.", measured.pid)
            annotated = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", str(profile)],
                                       capture_output=True, text=True, check=True).stdout
            work[name] = {"instructions_per_tick": breakdown(annotated, ticks, HARNESS_PARTS)["tick"],
                          "allocations_per_tick": int(match.group(1)) / ticks}
        self.results["scale_work"] = work

    def growth(self, lean_fonts):
        """The stopwatch at scale 1 on both font sets side by side, from shown through 10 minutes of counting:
        private, private dirty and resident memory at each step, and which mappings' private pages grew."""
        log("memory from shown to 10 min of counting, desktop and lean fonts side by side (11 min)")
        subjects = [Subject("qt_growth", "Qt host", "Form1", [self.args.linux_program], shaped=True),
                    Subject("qt_growth_lean", "Qt host, lean fonts", "Form1", [self.args.linux_program],
                            {"FONTCONFIG_FILE": lean_fonts}, shaped=True)]
        launched = {}
        steps = {s.key: [] for s in subjects}
        take = lambda name: [steps[key].append({"step": name, "memory": memory(l.pid),
                                                "groups": private_by_group(l.pid)}) for key, l in launched.items()]
        try:
            for place, subject in zip(PLACES, subjects):
                launched[subject.key] = self.launch(subject)
                self.display.xdotool("windowmove", str(launched[subject.key].window), *map(str, place))
            time.sleep(0.5)
            take(GROWTH_STEPS[0][0])
            for l in launched.values():
                self.move_over(l, 1.0)
            self.display.park_pointer()
            time.sleep(0.5)
            take(GROWTH_STEPS[1][0])
            for l in launched.values():
                self.display.xdotool("mousemove", "--window", str(l.window), *map(str, START_STOP), "click", "1")
            self.display.park_pointer()
            time.sleep(DOUBLE_CLICK_GAP)
            take(GROWTH_STEPS[2][0])
            for l in launched.values():
                self.display.xdotool("mousemove", "--window", str(l.window), *map(str, START_STOP), "click", "1")
            self.display.park_pointer()
            started = time.monotonic()
            for name, at in GROWTH_STEPS[3:]:
                time.sleep(max(0.0, started + at - time.monotonic()))
                take(name)
        finally:
            for l in launched.values():
                l.stop()
        self.results["growth"] = {s.label: steps[s.key] for s in subjects}


def growth_table(results):
    """Each step's growth of private memory, with the mappings that grew, for both font sets."""
    growth = results.get("growth")
    if not growth:
        return ""
    rows = ["| Step (Qt host, scale 1) | " + " | ".join(f"{label}: private, private dirty, RSS, growth by mapping"
                                                       for label in growth)
            + " |", "|---|" + "---|" * len(growth)]
    for i, (name, _) in enumerate(GROWTH_STEPS):
        cells = []
        for runs in growth.values():
            now, first = runs[i], runs[0]
            rss, _, private, dirty = (a - b for a, b in zip(now["memory"], first["memory"]))
            before = runs[i - 1]["groups"] if i else now["groups"]
            grew = sorted(((v - before.get(k, 0), k) for k, v in now["groups"].items() if v != before.get(k, 0)),
                          reverse=True)
            by_mapping = ": " + ", ".join(f"{k} {d:+d}" for d, k in grew) if grew else ""
            cells.append(f"{private:+d} kB, {dirty:+d} kB, {rss:+d} kB{by_mapping}")
        rows.append(f"| {name} | " + " | ".join(cells) + " |")
    verdict = lambda grew: "met" if grew <= 128 else "**missed**"
    grown = lambda runs, field: runs[-1]["memory"][field] - runs[0]["memory"][field]
    verdicts = [f"{label}: private {verdict(grown(runs, 2))} (private dirty {grown(runs, 3):+d} kB), RSS "
                f"{verdict(grown(runs, 0))}" for label, runs in growth.items()]
    rows.append(f"\nFrom shown to 10 min of counting, goal ≤ +128 kB: {'; '.join(verdicts)}. Growth is from shown; a "
                "mapping's figure is its change since the step before. A file's clean pages turn private when the "
                "last other program that mapped them ends, with nothing new made resident: RSS, which counts this "
                "program's pages whatever else maps them, says what it made resident, and private dirty "
                "(Private_Dirty + SwapPss), which no other program moves, what it wrote.")
    return "\n".join(rows)
