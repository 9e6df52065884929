"""The stopwatch at each display scale against the floors drawn at that scale: counting CPU beside a bare Xlib
client doing the same paint, memory beside a plain counting Qt window given the same pointer moves, the work per
tick, private memory growth and files mapped twice."""

import re
import subprocess
import time

from .common import BenchError, log
from .display import DOUBLE_CLICK_GAP, START_STOP
from .process import memory_kb, watch_activity
from .stats import median
from .subject import Subject
from .work import HARNESS_PARTS, breakdown, main_thread_profile

# (name, Qt's scale factor or None, Xft.dpi or None, the device pixels per form pixel that follow)
SCALES = [("1", None, None, 1.0), ("1.25", "1.25", None, 1.25), ("1.5", "1.5", None, 1.5), ("2", "2", None, 2.0),
          ("3", "3", None, 3.0), ("Xft.dpi 144", None, 144, 1.5), ("Xft.dpi 192", None, 192, 2.0)]
# Where the pointer goes over each window before counting, in form pixels: the three pushers' hot spots.
POINTER_PATH = [(216 + 12, 112 + 4), (160 + 4, 144 + 8), (288 + 8, 128 + 4)]
# A second place for the last window, so that no window lies wholly over another on the 1920 × 1080 screen.
PLACES = [(0, 0), (660, 0), (1300, 0)]


def device(point, ratio):
    return tuple(int(c * ratio + 0.5) for c in point)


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
        return (Subject(f"qt_at_{name}", f"Qt host at {name}", "Form1", [self.args.linux_program], qt_env,
                        shaped=True),
                Subject(f"qt_counting_at_{name}", f"plain counting Qt window at {name}", "counting",
                        [self.linux / "empty_window", "tick", *([factor] if factor else [])], counting=True),
                Subject(f"xlib_at_{name}", f"bare Xlib client at {name}", "xlib counting",
                        [self.linux / "xlib_counting", str(ratio)], counting=True))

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
        stopwatch, plain, xlib = self.scale_subjects(name, factor, ratio)
        self.set_xft_dpi(dpi)
        launched = {}
        try:
            for place, subject in zip(PLACES, (stopwatch, plain, xlib)):
                launched[subject.key] = self.launch(subject)
                self.display.xdotool("windowmove", str(launched[subject.key].window), *map(str, place))
            time.sleep(0.5)
            shown_private = memory_kb(launched[stopwatch.key].pid)[2]
            for key in (plain.key, stopwatch.key):  # the same pointer moves over both; the stopwatch's last
                self.move_over(launched[key], ratio)
            x, y = device(START_STOP, ratio)
            for click in range(2):  # "Start", then counting
                if click:
                    time.sleep(DOUBLE_CLICK_GAP)
                self.display.xdotool("mousemove", "--window", str(launched[stopwatch.key].window), str(x), str(y),
                                     "click", "1")
            self.display.park_pointer()
            time.sleep(1)
            pids = {key: l.pid for key, l in launched.items()}
            activity = watch_activity(pids, seconds)
            rss, _, private = memory_kb(pids[stopwatch.key])
            plain_rss = memory_kb(pids[plain.key])[0]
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
                "rss_kb": rss, "plain_rss_kb": plain_rss, "rss_ratio": rss / plain_rss,
                "private_growth_kb": private - shown_private, "mapped_twice": twice}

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
