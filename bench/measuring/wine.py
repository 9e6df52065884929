"""The bench's Wine prefix and server, and the Win32 host measured under it."""

import shutil
import subprocess
from pathlib import Path

from .common import BenchError
from .subject import Subject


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
