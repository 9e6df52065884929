"""The stopwatch natively on Wayland against an empty Qt Wayland window: start-up, memory and counting CPU on a
nested weston whose output is a window on a private X server, the way the Wayland tests run it."""

import os
import subprocess
import time
from pathlib import Path

from .common import BenchError, end_processes, log
from .display import DOUBLE_CLICK_GAP, START_STOP
from .process import Launched, memory_kb, watch_activity
from .stats import median, summarise

# The output is exactly the window's size, so weston's desktop shell, which places a new window at random
# where it fits, has one place for it: the output's top-left, where the clicks go.
OUTPUT_SIZE = (408, 348)
SOCKET = "bench-wayland"
FALLBACK = "running through XWayland"


class Weston:
    """weston 10 with its x11 backend and the pixman renderer on an Xvfb of its own, no window manager: its
    output window sits at the X screen's top-left. No panel, no animations, no idle fade: nothing but a
    client's frame draws into the output."""

    def __init__(self, work):
        self.dir = work / "wayland"
        runtime = self.dir / "runtime"
        runtime.mkdir(parents=True, mode=0o700)
        self.log = open(self.dir / "weston.log", "w")
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24",
                                      "-nolisten", "tcp"], pass_fds=(write_end,), stdout=self.log,
                                     stderr=self.log, start_new_session=True)
        os.close(write_end)
        with os.fdopen(read_end) as display_number:
            number = display_number.readline().strip()
        if not number:
            raise BenchError(f"the Wayland phase's Xvfb did not start; see {self.dir / 'weston.log'}")
        config = self.dir / "weston.ini"
        config.write_text("[core]\nidle-time=0\n[shell]\nbackground-color=0xff000000\npanel-position=none\n"
                          "animation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n")
        self.env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": str(self.dir), "LANG": "C.UTF-8",
                    "DISPLAY": f":{number}", "XDG_RUNTIME_DIR": str(runtime), "WAYLAND_DISPLAY": SOCKET}
        self.weston = subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", f"--socket={SOCKET}", f"--config={config}",
             f"--width={OUTPUT_SIZE[0]}", f"--height={OUTPUT_SIZE[1]}", "--idle-time=0"],
            env={k: v for k, v in self.env.items() if k != "WAYLAND_DISPLAY"}, stdout=self.log, stderr=self.log,
            start_new_session=True)
        deadline = time.monotonic() + 30
        while not (runtime / SOCKET).exists():
            if self.weston.poll() is not None or time.monotonic() > deadline:
                raise BenchError(f"weston did not start; see {self.dir / 'weston.log'}")
            time.sleep(0.05)
        found = []
        while not found:
            if time.monotonic() > deadline:
                raise BenchError(f"weston's output window is not on its X display; see {self.dir / 'weston.log'}")
            time.sleep(0.05)
            children = subprocess.run(["xwininfo", "-root", "-children"], env=self.env, capture_output=True,
                                      text=True).stdout.splitlines()
            found = [line.split()[0] for line in children if '"Weston Compositor' in line]
        self.output = int(found[0], 16)
        # weston's x11 backend follows the pointer's relative motion: it knows where it is once it has come in.
        self.xdotool("mousemove", str(OUTPUT_SIZE[0] + 20), str(OUTPUT_SIZE[1] + 20))
        self.park_pointer()
        time.sleep(1)  # the output's first frames drawn

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.env, check=True, capture_output=True)

    def park_pointer(self):
        """The bottom-right corner of the output: white, outside the stopwatch, under the window."""
        self.xdotool("mousemove", str(OUTPUT_SIZE[0] - 1), str(OUTPUT_SIZE[1] - 1))

    def click(self, point):
        self.xdotool("mousemove", str(point[0]), str(point[1]), "click", "1")

    def close(self):
        end_processes(self.weston, self.xvfb)
        self.log.close()


class WaylandPhase:
    """Bench's Wayland measurements, each subject alone on the output."""

    def launch_on_wayland(self, weston, subject):
        self.launch_count += 1
        log_path = self.out / "logs" / f"{subject.key}-{self.launch_count}.log"
        launched = Launched(self.linux, subject.title, subject.command, {**weston.env, **subject.env}, log_path,
                            counting=subject.counting, output=weston.output)
        # Qt's platform plugin for Wayland loads its client library; its X11 plugin loads another.
        maps = Path(f"/proc/{launched.pid}/maps").read_text()
        if FALLBACK in log_path.read_text() or "libQt6WaylandClient" not in maps or "libQt6XcbQpa" in maps:
            launched.stop()
            raise BenchError(f"{subject.label} did not run on Wayland; its output: {log_path.read_text().strip()}")
        return launched

    def stop_on_wayland(self, launched):
        launched.stop()
        time.sleep(0.5)  # weston has drawn the output without the window, before the next start

    def wayland(self, stopwatch, empty, stopwatch_counting_floor, rounds, windows, seconds=10):
        results = self.results["wayland"]
        weston = Weston(self.display.work)
        try:
            log(f"Wayland start-up and memory: {rounds} rounds of {stopwatch.label}, {empty.label}")
            runs = {s.key: [] for s in (stopwatch, empty)}
            for round_number in range(rounds + 1):  # round 0 warms the caches and is not counted
                for subject in ((stopwatch, empty) if round_number % 2 else (empty, stopwatch)):
                    launched = self.launch_on_wayland(weston, subject)
                    time.sleep(0.5)
                    rss, _, private = memory_kb(launched.pid)
                    self.stop_on_wayland(launched)
                    if round_number:
                        runs[subject.key].append({"first_frame_ms": launched.startup_ms,
                                                  "painted_ms": launched.painted_ms, "rss_kb": rss,
                                                  "private_kb": private})
            for key, r in runs.items():
                results[key] = {field: median([x[field] for x in r]) for field in r[0]}
                results[key]["runs"] = r

            log(f"Wayland counting: {seconds} s, then {windows} × {seconds} s of CPU, each subject alone")
            for subject in (stopwatch, stopwatch_counting_floor):
                launched = self.launch_on_wayland(weston, subject)
                try:
                    if not subject.counting:
                        weston.click(START_STOP)  # the first click reaches the output, the second "Start"s
                        time.sleep(DOUBLE_CLICK_GAP)
                        weston.click(START_STOP)
                    weston.park_pointer()
                    time.sleep(seconds)
                    rss, _, private = memory_kb(launched.pid)
                    samples = [watch_activity({subject.key: launched.pid}, seconds)[subject.key]
                               for _ in range(windows)]
                    if not subject.counting and summarise(samples)["wakeups_per_s"] < 40:
                        raise BenchError(f"{subject.label} did not start counting on Wayland")
                    results.setdefault(subject.key, {}).update(
                        {"counting_rss_kb": rss, "counting_private_kb": private, "running": summarise(samples)})
                finally:
                    self.stop_on_wayland(launched)
        finally:
            weston.close()
