#!/usr/bin/python3
"""How soon the process ends after its window goes, with Orca attached, closed by a click on the drawn close
pusher (after hovering it, so mouse review has spoken it) and by the Close action.

The program runs as in accessibility.orca: one X server, the session's accessibility bus, Orca with mouse
review on and speech to nowhere. strace, attached once the window is up, stamps the program's UnmapWindow
request for its window and its exit_group; the figure is the time between them (strace slows the program, so
it is an upper bound). Run inside a private session bus:

  dbus-run-session -- /usr/bin/python3 bench/close_with_reader.py --program build/linux-release/app/stopwatch
"""

import argparse
import os
import re
import statistics
import subprocess
import sys
import tempfile
from datetime import datetime

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "accessibility"))
import atspi_test  # noqa: E402
import orca_test  # noqa: E402
from atspi_test import CLOSE, CHILDREN, pump_for, pump_until, press  # noqa: E402

STAMP = re.compile(r"^\d+ (\d\d:\d\d:\d\d\.\d+) ")


def window_id(display):
    info = subprocess.run(["xwininfo", "-display", display, "-name", "Form1"], capture_output=True, text=True,
                          check=True).stdout
    return int(re.search(r"Window id: (0x[0-9a-f]+)", info).group(1), 16)


def unmap_to_exit(trace_path, window):
    """Seconds from the UnmapWindow request for `window` to exit_group, from strace's stamps."""
    unmap = "".join(f"\\x{b:02x}" for b in bytes([10, 0, 2, 0]) + window.to_bytes(4, "little"))
    unmapped = ended = None
    with open(trace_path) as trace:
        for line in trace:
            stamp = STAMP.match(line)
            if not stamp:
                continue
            when = datetime.strptime(stamp.group(1), "%H:%M:%S.%f")
            if unmapped is None and "writev(" in line and unmap in line:
                unmapped = when
            elif "exit_group(" in line:
                ended = when
    if unmapped is None or ended is None:
        raise RuntimeError(f"{trace_path}: " + ("no UnmapWindow request" if unmapped is None else "no exit_group"))
    return (ended - unmapped).total_seconds()


def one_close(session, work, how, run):
    orca_test.move_pointer(1, 1)
    session.start_program({})
    window = window_id(session.display)
    trace_path = os.path.join(work, f"{how}-{run}.strace")
    tracer = subprocess.Popen(["strace", "-f", "-tt", "-x", "-s", "65536", "-e", "trace=writev,exit_group", "-o",
                               trace_path, "-p", str(session.stopwatch.pid)], stderr=subprocess.DEVNULL)
    pump_for(1)  # strace attached
    left, top = session.window_origin()
    x, y, width, height = CHILDREN[CLOSE][3]
    orca_test.move_pointer(left + x + width // 2, top + y + height // 2)
    if not orca_test.ORCA.wait_to_say(r"^Close\b"):
        raise RuntimeError("Orca did not speak the close pusher under the pointer")
    if how == "click":
        subprocess.run(["xdotool", "click", "1"], env=dict(os.environ, DISPLAY=session.display), check=True)
    else:
        press(session.child(CLOSE))
    if not pump_until(lambda: session.stopwatch.poll() is not None):
        raise RuntimeError("the program did not end")
    tracer.wait(atspi_test.PATIENCE_S)
    return unmap_to_exit(trace_path, window)


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--program", required=True)
    parser.add_argument("--runs", type=int, default=5)
    options = parser.parse_args()
    atspi_test.PROGRAM = os.path.abspath(options.program)
    orca_test.setUpModule()
    try:
        with tempfile.TemporaryDirectory() as work:
            for how in ("click", "action"):
                figures = [one_close(orca_test.DISPLAY_SESSION, work, how, run) for run in range(options.runs)]
                print(f"closed by {how}: unmap to exit, median {statistics.median(figures) * 1000:.0f} ms, "
                      f"worst {max(figures) * 1000:.0f} ms over {len(figures)} runs", flush=True)
    finally:
        orca_test.tearDownModule()


if __name__ == "__main__":
    main()
