"""What Orca, Debian's screen reader, says of the stopwatch: with mouse review over each display and pusher at
scales 1 and 2, at the first click, when the count starts and stops, at a reset, and when the window appears;
and of the program in German. On a Wayland compositor (--desktop weston or mutter) the same but for mouse
review, which Orca has on X alone.

Runs inside a private D-Bus session (dbus-run-session) with one virtual X server, as a user's desktop: the
session's accessibility bus reports the pointer on it, Orca runs with preferences of the test's own (mouse
review on, speech to a speech server that says nothing), and its debug log, written unbuffered through a
pseudo-terminal, is read for what it says ("SPEECH OUTPUT: '...'").

usage: orca_test.py --program PATH [--desktop NAME] [unittest arguments]
"""

import argparse
import json
import os
import re
import shlex
import subprocess
import sys
import tempfile
import time
import unittest

import atspi_test
import languages
from atspi_test import CHILDREN, MINUTES, RESET, SECONDS, START_STOP, TICKS, PATIENCE_S, pump_for, pump_until, press

HERE = os.path.dirname(os.path.abspath(__file__))
# What each display counts, as spoken with its number.
COUNTED = {MINUTES: "minutes", SECONDS: "seconds", TICKS: "ticks"}
ANNOUNCED = re.compile(r"\b(Ready|Started|Stopped|Reset to zero)\b")

DISPLAY_SESSION = None
BUS = None
ORCA = None


class Orca:
    """Orca with preferences of its own, its debug log written as it goes."""

    def __init__(self, display, wayland=None):
        self.work = tempfile.TemporaryDirectory()
        prefs = os.path.join(self.work.name, "prefs")
        os.mkdir(prefs)
        # Mouse review follows the pointer through X (libwnck): on Wayland it is off, as Orca cannot have it.
        general = {"speechServerFactory": "silent_speech", "enableSpeech": True, "enableMouseReview": not wayland,
                   "firstStart": False, "enableBraille": False, "enableSound": False}
        with open(os.path.join(prefs, "user-settings.conf"), "w") as settings:
            json.dump({"general": general, "keybindings": {}, "pronunciations": {},
                       "profiles": {"default": dict(general, profile=["Default", "default"])}}, settings)
        self.log_path = os.path.join(self.work.name, "orca.log")
        env = dict(os.environ, DISPLAY=display, PYTHONPATH=HERE, GTK_A11Y="none")
        if wayland:
            # Orca 43 wants an X display beside the compositor (it reads and sets the keymap of $DISPLAY for
            # its modifier keys, XWayland's in a GNOME session): the X server the compositor shows on stands in.
            env["WAYLAND_DISPLAY"] = wayland.socket
        command = f"orca -u {shlex.quote(prefs)} --debug-file=/dev/tty"
        self.process = subprocess.Popen(["script", "-q", "-f", "-c", command, self.log_path], env=env,
                                        stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL, start_new_session=True)
        if not pump_until(lambda: self.process.poll() is not None or "SPEECH OUTPUT: 'Screen reader on.'"
                          in self.log(), atspi_test.START_PATIENCE_S) or self.process.poll() is not None:
            tail = self.log()[-2000:]
            self.close()
            raise RuntimeError(f"Orca did not start (other processes named orca: {others_named_orca()}); the end "
                               "of its log:\n" + tail)
        self.mark()

    def log(self):
        if not os.path.exists(self.log_path):
            return ""  # script has not made it yet
        with open(self.log_path, errors="replace") as log:
            return log.read()

    def mark(self):
        """Spoken lines are counted from here on."""
        self._from = len(self.log())

    def spoken(self):
        # A line reads "SPEECH OUTPUT: 'text'" and then its voice, "{...}" or "[{...}]", or nothing.
        return re.findall(r"SPEECH OUTPUT: '(.*?)'(?=\[?\{|\s|$)", self.log()[self._from:], re.M)

    def wait_to_say(self, pattern, timeout=PATIENCE_S):
        """The first line spoken since the mark that matches `pattern`, or None."""
        found = pump_until(lambda: next((line for line in self.spoken() if re.search(pattern, line)), None),
                           timeout)
        return found

    def close(self):
        # Orca alone is signalled, so that script, its parent, reaps it and then ends: an Orca orphaned by a
        # killed script is left to a process 1 that may never reap it, and Orca refuses to start while another
        # process of this user's bears its name, even a zombie, as the next run's would.
        orca = descendants(self.process.pid)
        for signal_number in (15, 9):
            for pid in orca:
                try:
                    os.kill(pid, signal_number)
                except ProcessLookupError:
                    pass
            if pump_until(lambda: self.process.poll() is not None and not any(map(exists, orca)), 10):
                break
        else:
            self.process.kill()
            self.process.wait()
            raise RuntimeError(f"Orca's processes outlived SIGKILL: {others_named_orca()}")
        self.work.cleanup()


def descendants(pid):
    """The processes under `pid`, read from /proc."""
    parents = {}
    for entry in os.listdir("/proc"):
        if entry.isdigit():
            try:
                with open(f"/proc/{entry}/stat") as stat:
                    parents[int(entry)] = int(stat.read().rsplit(")", 1)[1].split()[1])
            except OSError:
                pass  # it has just ended
    found, frontier = [], [pid]
    while frontier:
        children = [child for child, parent in parents.items() if parent in frontier]
        found += children
        frontier = children
    return found


def exists(pid):
    """Whether `pid` is still a process, a zombie included."""
    return os.path.exists(f"/proc/{pid}")


def others_named_orca():
    """Each process named orca, as Orca's own check for another screen reader finds them: pid, state, parent."""
    found = []
    for entry in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open(f"/proc/{entry}/stat") as stat:
                name, rest = stat.read().split("(", 1)[1].rsplit(")", 1)
        except OSError:
            continue  # it has just ended
        if name == "orca":
            state, parent = rest.split()[:2]
            found.append(f"{entry} {state} child of {parent}")
    return ", ".join(found) or "none"


def setUpModule():
    global DISPLAY_SESSION, BUS, ORCA
    DISPLAY_SESSION = atspi_test.Session(with_program=False)
    try:
        wayland = DISPLAY_SESSION.wayland
        # On Wayland the registry has no display to follow the pointer on, as in a user's Wayland session.
        BUS = atspi_test.AccessibilityBus(display=None if wayland else DISPLAY_SESSION.display)
        atspi_test.ACCESSIBILITY_BUS = BUS
        ORCA = Orca(DISPLAY_SESSION.display, wayland)
    except BaseException:
        tearDownModule()
        raise


def tearDownModule():
    for part in (ORCA, BUS, DISPLAY_SESSION):
        if part is not None:
            part.close()


def move_pointer(x, y):
    subprocess.run(["xdotool", "mousemove", str(x), str(y)], env=dict(os.environ, DISPLAY=DISPLAY_SESSION.display),
                   check=True)


def press_key(key):
    """A key as the user presses it; Orca's own review keys never reach the program."""
    subprocess.run(["xdotool", "key", key], env=dict(os.environ, DISPLAY=DISPLAY_SESSION.display), check=True)


class OrcaReadsTheStopwatch(unittest.TestCase):
    SCALE = 1

    def setUp(self):
        move_pointer(1, 1)  # over the bare desktop, away from where the window appears
        ORCA.mark()
        DISPLAY_SESSION.start_program({"QT_SCALE_FACTOR": str(self.SCALE)})
        self.addCleanup(DISPLAY_SESSION.stop_program)

    def drawn_middle(self, index):
        """The middle of a control's box where it is drawn on the screen, in device pixels."""
        left, top = DISPLAY_SESSION.window_origin()
        x, y, width, height = CHILDREN[index][3]
        return left + round((x + width / 2) * self.SCALE), top + round((y + height / 2) * self.SCALE)

    def hover(self, index):
        if DISPLAY_SESSION.wayland:
            self.skipTest("Orca's mouse review follows the pointer through X; over a Wayland window only the "
                          "compositor knows where it is")
        ORCA.mark()
        move_pointer(*self.drawn_middle(index))

    def test_the_window_is_announced_by_the_products_name(self):
        self.assertIsNotNone(ORCA.wait_to_say(r"^Split Second\b"), f"Orca said {ORCA.spoken()}")
        self.assertNotIn("Form1", " ".join(ORCA.spoken()))

    def test_hovering_each_display_speaks_its_number_and_what_it_counts(self):
        for index, counted in COUNTED.items():
            with self.subTest(counted):
                self.hover(index)
                self.assertIsNotNone(ORCA.wait_to_say(rf"\b0 {counted}\b"), f"Orca said {ORCA.spoken()}")

    def test_hovering_the_start_stop_pusher_speaks_its_word(self):
        start_stop = DISPLAY_SESSION.child(START_STOP)
        press(start_stop)
        self.assertTrue(pump_until(lambda: start_stop.get_name() == "Start"))
        self.hover(START_STOP)
        self.assertIsNotNone(ORCA.wait_to_say(r"^Start\b.*button"), f"Orca said {ORCA.spoken()}")

    def test_the_first_click_a_start_a_stop_and_a_reset_are_each_announced_once_and_the_count_is_not_told(self):
        self.assertIsNotNone(ORCA.wait_to_say(r"^Split Second\b"), "Orca did not take the window up")
        ORCA.mark()
        start_stop = DISPLAY_SESSION.child(START_STOP)
        press(start_stop)  # shows the word only: the count has not run
        self.assertIsNotNone(ORCA.wait_to_say(r"\bReady\b"), f"Orca said {ORCA.spoken()}")
        pump_for(0.5)
        press(start_stop)
        self.assertIsNotNone(ORCA.wait_to_say(r"\bStarted\b"), f"Orca said {ORCA.spoken()}")
        seconds = DISPLAY_SESSION.child(SECONDS)
        self.assertTrue(pump_until(lambda: int(atspi_test.text_of(seconds)) >= 2, 60))
        press(start_stop)
        self.assertIsNotNone(ORCA.wait_to_say(r"\bStopped\b"), f"Orca said {ORCA.spoken()}")
        press(DISPLAY_SESSION.child(RESET))
        self.assertIsNotNone(ORCA.wait_to_say(r"\bReset to zero\b"), f"Orca said {ORCA.spoken()}")
        pump_for(0.5)  # for anything said late
        spoken = ORCA.spoken()
        announced = [word for line in spoken for word in ANNOUNCED.findall(line)]
        self.assertEqual(announced, ["Ready", "Started", "Stopped", "Reset to zero"])
        self.assertEqual([line for line in spoken if re.search(r"\d", line)], [], "the count is told unasked")

    def test_flat_review_reads_each_displays_number_with_what_it_counts(self):
        self.assertIsNotNone(ORCA.wait_to_say(r"^Split Second\b"), "Orca did not take the window up")
        start_stop = DISPLAY_SESSION.child(START_STOP)
        press(start_stop)  # shows the word only
        self.assertTrue(pump_until(lambda: start_stop.get_name() == "Start"))
        press(start_stop)
        seconds = DISPLAY_SESSION.child(SECONDS)
        self.assertTrue(pump_until(lambda: int(atspi_test.text_of(seconds)) >= 1, 60))
        press(start_stop)  # stops the count, and the word is Start again
        self.assertTrue(pump_until(lambda: start_stop.get_name() == "Start"))
        shown = [atspi_test.text_of(DISPLAY_SESSION.child(index)) for index in COUNTED]
        ORCA.mark()
        press_key("KP_Up")  # flat review: speak the current line, the displays' row
        # Orca takes a window activation that follows a key it consumed for a side effect of its key grab, and
        # says nothing of it: a key it passes on, as a user's next one, lets it present the next window.
        self.addCleanup(press_key, "Shift_L")
        line = " ".join(rf"{number} {counted[:-1]}s?" for number, counted in zip(shown, COUNTED.values()))
        self.assertIsNotNone(ORCA.wait_to_say(rf"^{line}$"), f"the displays show {shown}; Orca said {ORCA.spoken()}")


class OrcaReadsTheStopwatchAtScale2(OrcaReadsTheStopwatch):
    SCALE = 2


class OrcaReadsTheStopwatchInGerman(unittest.TestCase):
    """The program in a German locale (LANG, as a desktop session sets it); Orca itself stays English."""

    SCALE = 1
    drawn_middle = OrcaReadsTheStopwatch.drawn_middle
    hover = OrcaReadsTheStopwatch.hover

    def setUp(self):
        self.locales = tempfile.TemporaryDirectory()
        self.addCleanup(self.locales.cleanup)
        languages.make_locales(self.locales.name, ["de_DE.UTF-8"])
        move_pointer(1, 1)
        ORCA.mark()
        DISPLAY_SESSION.start_program({"LANG": "de_DE.UTF-8", "LOCPATH": self.locales.name})
        self.addCleanup(DISPLAY_SESSION.stop_program)

    def test_hovering_the_seconds_speaks_sekunden(self):
        self.assertIsNotNone(ORCA.wait_to_say(r"^Split Second\b"), "Orca did not take the window up")
        self.hover(SECONDS)
        self.assertIsNotNone(ORCA.wait_to_say(r"\b0 Sekunden\b"), f"Orca said {ORCA.spoken()}")

    def test_the_first_click_and_a_reset_are_announced_in_german(self):
        self.assertIsNotNone(ORCA.wait_to_say(r"^Split Second\b"), "Orca did not take the window up")
        ORCA.mark()
        press(DISPLAY_SESSION.child(START_STOP))
        self.assertIsNotNone(ORCA.wait_to_say(r"\bBereit\b"), f"Orca said {ORCA.spoken()}")
        press(DISPLAY_SESSION.child(RESET))
        self.assertIsNotNone(ORCA.wait_to_say(r"\bAuf null zurückgesetzt\b"), f"Orca said {ORCA.spoken()}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--desktop", choices=("x11",) + atspi_test.wayland_desktop.COMPOSITORS, default="x11")
    options, rest = parser.parse_known_args()
    atspi_test.PROGRAM = os.path.abspath(options.program)
    atspi_test.DESKTOP = options.desktop
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
