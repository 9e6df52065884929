"""The private X display with its window manager, and clicking and placing windows on it."""

import os
import select
import subprocess
import time

from .common import BenchError, end_processes


# The form's hot spots, in client pixels: the centre of each label's box.
START_STOP = (216 + 25 // 2, 112 + 9 // 2)
CLOSE = (288 + 17 // 2, 128 + 9 // 2)
DOUBLE_CLICK_GAP = 0.8  # seconds between two clicks, longer than Qt's and Wine's double-click time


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
        end_processes(self.openbox, self.xvfb)
        self.log.close()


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
