"""The bench's Wine prefix and server, and the Win32 host measured under it."""

import shutil
import subprocess
import time
from pathlib import Path

from .common import BenchError, log
from .display import START_STOP, click
from .process import watch_activity
from .stats import median
from .subject import Subject

# The display dpis the Win32 host is measured at beside the colour-keyed popup, which has skins drawn for them.
WINE_DPIS = [144, 192]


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

    def set_dpi(self, dpi):
        """The prefix's display dpi, as Windows' display settings write it; read by each program as it starts,
        with the Wine server started afresh."""
        subprocess.run(["wineserver", "--kill"], env=self.env, capture_output=True, timeout=60)
        self.server.wait(timeout=30)
        added = subprocess.run([self.loader, "reg", "add", "HKCU\\Control Panel\\Desktop", "/v", "LogPixels",
                                "/t", "REG_DWORD", "/d", str(dpi), "/f"], env=self.env, capture_output=True,
                               timeout=120)
        subprocess.run(["wineserver", "--wait"], env=self.env, capture_output=True, timeout=60)
        self.server = subprocess.Popen(["wineserver", "--foreground", "--persistent"], env=self.env,
                                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if added.returncode != 0:
            raise BenchError(f"wine reg add LogPixels {dpi} failed: {added.stderr.decode(errors='replace').strip()}")

    def command(self, exe):
        return [self.loader, str(Path(exe).resolve())]

    def close(self):
        subprocess.run(["wineserver", "--kill"], env=self.env, capture_output=True, timeout=60)
        try:
            self.server.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.server.kill()
            self.server.wait()


def measure_win32(bench, wine, args, linux, work):
    windows_bench = Path(args.windows_bench)
    win = Subject("win32", "Win32 host (Wine)", "Form1", wine.command(args.windows_program), wine.env, shaped=True)
    win_empty = Subject("win32_empty", "empty WS_POPUP (Wine)", "empty",
                        wine.command(windows_bench / "empty_popup_window.exe"), wine.env)
    win_counting = Subject("win32_counting", "empty WS_POPUP, counting (Wine)", "counting",
                           [*win_empty.command, "tick"], wine.env, counting=True)
    win_keyed = Subject("win32_keyed", "colour-keyed WS_POPUP showing the skin, counting (Wine)", "keyed counting",
                        [*win_empty.command, "keyed"], wine.env, counting=True)
    bench.startup_and_memory([win, win_empty], args.startups)
    bench.stopped_and_running(win, [win_empty], [win_counting, win_keyed], args.windows, 10,
                              floor_key="timerfd_wine")
    bench.syscalls(win)
    bench.syscalls(win_keyed)
    bench.results["notes"].append("Instructions per tick are counted for the Qt host only: callgrind does not "
                                  "follow a program into Wine")
    win_ticks = Subject("win32_ticks", "Win32 host with tick log", "Form1",
                        wine.command(windows_bench / "tick_log/stopwatch_tick_log.exe"), wine.env, shaped=True)
    bench.cadence(win_ticks, windows_bench / "tick-log.txt", "timerfd_wine", [linux / "timerfd_ticks"],
                  work / "timerfd-ticks-wine.txt")


def measure_win32_dpis(bench, wine, args, rounds=3, seconds=10):
    """The Win32 host counting beside the colour-keyed popup at each of WINE_DPIS, the dpis taking turns."""
    log(f"the Win32 host at {', '.join(map(str, WINE_DPIS))} dpi: {rounds} rounds, {seconds} s of counting each")
    windows_bench = Path(args.windows_bench)
    win = Subject("win32_dpi", "Win32 host (Wine)", "Form1", wine.command(args.windows_program), wine.env, shaped=True)
    keyed = Subject("win32_keyed_dpi", "colour-keyed WS_POPUP showing the skin, counting (Wine)", "keyed counting",
                    [*wine.command(windows_bench / "empty_popup_window.exe"), "keyed"], wine.env, counting=True)
    runs = {dpi: [] for dpi in WINE_DPIS}
    try:
        for round_number in range(rounds):
            for dpi in WINE_DPIS[round_number % 2:] + WINE_DPIS[:round_number % 2]:
                wine.set_dpi(dpi)
                launched = {}
                try:
                    for slot, subject in enumerate((win, keyed)):
                        launched[subject.key] = bench.launch(subject, timeout_ms=60000)
                        bench.display.xdotool("windowmove", str(launched[subject.key].window), str(slot * 900), "0")
                    scaled = tuple(int(c * dpi / 96 + 0.5) for c in START_STOP)
                    click(bench.display, launched[win.key], scaled, times=2)  # "Start", then counting
                    bench.display.park_pointer()
                    time.sleep(1)
                    activity = watch_activity({k: l.pid for k, l in launched.items()}, seconds)
                finally:
                    for l in launched.values():
                        l.stop()
                cpu = {k: a["cpu_ms"] / 10 / a["seconds"] for k, a in activity.items()}
                runs[dpi].append({"cpu_percent": cpu[win.key], "keyed_cpu_percent": cpu[keyed.key],
                                  "cpu_ratio": cpu[win.key] / cpu[keyed.key],
                                  "wakeups_per_s": activity[win.key]["wakeups"] / activity[win.key]["seconds"]})
    finally:
        wine.set_dpi(96)
    bench.results["win32_dpi"] = {
        dpi: {**{key: median([r[key] for r in rs]) for key in rs[0]}, "runs": rs} for dpi, rs in runs.items()}


def win32_dpi_table(results):
    """The Win32 host's counting CPU at each dpi against the keyed popup at that dpi."""
    dpis = results.get("win32_dpi")
    if not dpis:
        return ""
    rows = ["| Win32 host under Wine (medians) | counting CPU | colour-keyed popup at the same dpi | ratio (goal ≤ 1.5 ×) "
            "| ratios of the rounds | wakeups/s |", "|---|---|---|---|---|---|"]
    for dpi, r in dpis.items():
        spread = ", ".join(f"{x['cpu_ratio']:.2f}" for x in r["runs"])
        rows.append(f"| {dpi} dpi | {r['cpu_percent']:.2f} % | {r['keyed_cpu_percent']:.2f} % | {r['cpu_ratio']:.2f} ×: "
                    f"{'met' if r['cpu_ratio'] <= 1.5 else '**missed**'} | {spread} | {r['wakeups_per_s']:.1f} |")
    rows.append("\nThe prefix's LogPixels set before each pair starts (the Wine server started afresh), put back to "
                "96 after. The popup is per-monitor aware, as the stopwatch is, and shows the skin drawn for 150 or "
                "200 %, its count in Tahoma 9 at the dpi.")
    return "\n".join(rows)
