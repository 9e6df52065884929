"""The stopwatch as a screen reader sees it on Linux: its AT-SPI tree, actions and change events, in each of its
languages.

Runs inside a private D-Bus session (dbus-run-session). Each case starts its own virtual X server, the
session's accessibility bus and the stopwatch, and turns the screen reader on as a screen reader does (the
org.a11y.Status ScreenReaderEnabled property): the bus launcher gets no display, so the X root window names
no accessibility bus and the program must find it through the session bus.

On a Wayland compositor (--desktop weston or mutter) the stopwatch is its client alone, as on a user's Wayland
session; the places on the screen, which a Wayland client is not told, are then left out.

usage: STOPWATCH_CONTROL_CHILDREN=control_children.json atspi_test.py --program PATH [--desktop NAME]
       [unittest arguments]
"""

import argparse
import json
import os
import re
import subprocess
import sys
import tempfile
import time
import unittest

import gi

import languages
import wayland_desktop

gi.require_version("Atspi", "2.0")
from gi.repository import Atspi, Gio, GLib  # noqa: E402

PROGRAM = None
DESKTOP = "x11"  # or a Wayland compositor of wayland_desktop.COMPOSITORS
BUS_LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
PATIENCE_S = 20  # long enough for anything awaited on a slow, busy machine; nothing waits this long on success
START_PATIENCE_S = 60  # for a program starting while the whole suite runs beside it

FORM_SIZE = (408, 348)


def control_children():
    """Each row of the control table as a screen reader is to find it at start-up, in the table's order, as the
    build writes them (control_children.cpp): its control's name, role, name, text and box."""
    with open(os.environ["STOPWATCH_CONTROL_CHILDREN"]) as file:
        return [json.loads(line) for line in file]


# role, name, text (None: no text), box in the window's pixels
CONTROLS = control_children()
CHILDREN = [(row["role"], row["name"], row["text"], tuple(row["box"])) for row in CONTROLS]
MINUTES, SECONDS, TICKS, START_STOP, RESET, CLOSE = (
    [row["control"] for row in CONTROLS].index(name)
    for name in ("lblmin", "lblsec", "lblmilsec", "cmdstart", "cmdreset", "Label1"))
TICKS_PER_SECOND_STEP = 61  # the tick display runs 0..60


def pump_until(condition, timeout=PATIENCE_S):
    """Runs the GLib main loop (which delivers AT-SPI events) until condition() holds; returns its last value."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + timeout
    while True:
        while context.pending():
            context.iteration(False)
        value = condition()
        if value or time.monotonic() > deadline:
            return value
        time.sleep(0.02)


def pump_for(seconds):
    pump_until(lambda: False, seconds)


def read(path):
    with open(path) as file:
        return file.read()


def text_of(accessible):
    text = accessible.get_text_iface()
    return None if text is None else text.get_text(0, -1)


def press(accessible):
    action = accessible.get_action_iface()
    for i in range(action.get_n_actions()):
        if action.get_action_name(i) == "Press":
            return action.do_action(i)
    raise AssertionError(f"{accessible.get_name()} has no Press action")


class AccessibilityBus:
    """The session's accessibility bus, with the screen reader turned on: one for the whole run, as in a
    user's session."""

    def __init__(self, display=None):
        # A runtime folder of the session's own, as a user's session has: the launcher puts the bus's socket
        # there (elsewhere it would share a fixed path in the home folder with every other session).
        self.runtime = tempfile.TemporaryDirectory()
        os.chmod(self.runtime.name, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = self.runtime.name
        self.bus = Gio.bus_get_sync(Gio.BusType.SESSION, None)
        self.launcher = None
        if self._bus_has("org.a11y.Bus"):
            raise RuntimeError("this session has an accessibility bus already: run under dbus-run-session")
        launcher_env = {k: v for k, v in os.environ.items() if k not in ("DISPLAY", "WAYLAND_DISPLAY")}
        if display:  # the registry then reports the pointer's moves, which a screen reader's mouse review follows
            launcher_env["DISPLAY"] = display
        self.launcher = subprocess.Popen([BUS_LAUNCHER, "--launch-immediately"], env=launcher_env,
                                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL)
        if not pump_until(lambda: self._bus_has("org.a11y.Bus")):
            self.close()
            raise RuntimeError("the accessibility bus launcher did not start")
        self.bus.call_sync("org.a11y.Bus", "/org/a11y/bus", "org.freedesktop.DBus.Properties", "Set",
                           GLib.Variant("(ssv)", ("org.a11y.Status", "ScreenReaderEnabled",
                                                  GLib.Variant("b", True))),
                           None, Gio.DBusCallFlags.NONE, -1, None)
        # The registry, as in a running session, before any program registers with it.
        Atspi.get_desktop(0).get_child_count()

    def _bus_has(self, name):
        reply = self.bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                   "NameHasOwner", GLib.Variant("(s)", (name,)), None,
                                   Gio.DBusCallFlags.NONE, -1, None)
        return reply.unpack()[0]

    def close(self):
        if self.launcher and self.launcher.poll() is None:
            self.launcher.terminate()
            self.launcher.wait(5)
        self.runtime.cleanup()


ACCESSIBILITY_BUS = None


def setUpModule():
    global ACCESSIBILITY_BUS
    ACCESSIBILITY_BUS = AccessibilityBus()


def tearDownModule():
    ACCESSIBILITY_BUS.close()


class Session:
    """A virtual X server with a window manager, or with a Wayland compositor on it, and the stopwatch there, on
    the session's accessibility bus."""

    def __init__(self, with_program=True):
        self.work = tempfile.TemporaryDirectory()
        self.processes = []
        self.stopwatch = None
        self.wayland = None
        try:
            self._open_display()
            if with_program:
                self.start_program({})
        except BaseException:
            self.close()
            raise

    def _open_display(self):
        display_file = os.path.join(self.work.name, "display")
        with open(display_file, "w") as out:
            self.xvfb = self._start(
                ["Xvfb", "-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten", "tcp"],
                pass_fds=(3,), fd3=out)
        deadline = time.monotonic() + PATIENCE_S
        while not read(display_file).strip():
            if time.monotonic() > deadline:
                raise RuntimeError("Xvfb did not start")
            time.sleep(0.05)
        self.display = ":" + read(display_file).split()[0]
        # One client stays connected throughout, as a desktop's do: an X server whose last client leaves
        # resets, and a window manager connecting just then fails. xprop -spy prints once it is connected.
        holder = subprocess.Popen(["xprop", "-display", self.display, "-root", "-spy", "_NET_SUPPORTING_WM_CHECK"],
                                  stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL)
        self.processes.append(holder)
        if not holder.stdout.readline():
            raise RuntimeError("could not connect to the virtual X server")
        if DESKTOP != "x11":
            self.wayland = wayland_desktop.WaylandDesktop(DESKTOP, self.display, self.work.name, self._start,
                                                          PATIENCE_S)
            return
        # A window manager, as on a user's desktop. Openbox announces itself before it has finished starting,
        # and a window mapped in between can stay unmanaged and unmapped for good; it runs the --startup
        # command once it is done.
        self.window_manager_started = os.path.join(self.work.name, "openbox.started")
        self._start(["openbox", "--sm-disable", "--startup", "touch " + self.window_manager_started],
                    env=dict(os.environ, DISPLAY=self.display), stderr=subprocess.DEVNULL)
        if not pump_until(self._window_manager_running):
            raise RuntimeError("openbox did not start")

    def start_program(self, extra_env):
        """Starts the stopwatch with `extra_env` added to the environment and waits for its window."""
        # In English unless the case asks for a language, whatever the locale of the one running the tests.
        program_env = {k: v for k, v in os.environ.items()
                       if k not in ("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "AT_SPI_BUS_ADDRESS", "WAYLAND_DISPLAY",
                                    "LANGUAGE", "LC_ALL", "LC_MESSAGES")}
        program_env.update({"LANG": "C.UTF-8"}, **extra_env, DISPLAY=self.display)
        if self.wayland:
            program_env = self.wayland.program_env(program_env)
        self.stopwatch = self._start([PROGRAM], env=program_env)
        self.window = pump_until(self._find_window, START_PATIENCE_S)
        if self.window is None:
            status = self.stopwatch.poll()
            raise RuntimeError("the stopwatch's window did not appear on the accessibility bus; the program " +
                               ("is running" if status is None else f"ended with status {status}") +
                               "; applications there: " + ", ".join(self._applications()))
        if self.wayland and not self.wayland.is_client(self.stopwatch.pid):
            raise RuntimeError(f"the stopwatch is on the accessibility bus but not a Wayland client of {DESKTOP}")

    def stop_program(self):
        if self.stopwatch.poll() is None:
            self.stopwatch.terminate()
            self.stopwatch.wait(PATIENCE_S)

    def _start(self, command, fd3=None, **options):
        if fd3 is not None:
            options["preexec_fn"] = lambda: os.dup2(fd3.fileno(), 3)
        process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, **options)
        self.processes.append(process)
        return process

    def _find_window(self):
        desktop = Atspi.get_desktop(0)
        for i in range(desktop.get_child_count()):
            app = desktop.get_child_at_index(i)
            try:
                if app is not None and app.get_process_id() == self.stopwatch.pid and app.get_child_count() > 0:
                    return app.get_child_at_index(0)
            except GLib.Error:
                pass  # an application that has just gone
        return None

    def _window_manager_running(self):
        root = subprocess.run(["xprop", "-display", self.display, "-root", "_NET_SUPPORTING_WM_CHECK"],
                              capture_output=True, text=True)
        return "window id" in root.stdout and os.path.exists(self.window_manager_started)

    def _applications(self):
        desktop = Atspi.get_desktop(0)
        names = []
        for i in range(desktop.get_child_count()):
            try:
                app = desktop.get_child_at_index(i)
                names.append(f"{app.get_name()} (process {app.get_process_id()}, {app.get_child_count()} children)")
            except GLib.Error as error:
                names.append(str(error))
        return names

    def child(self, index):
        return self.window.get_child_at_index(index)

    def window_geometry(self):
        """Where the X server has the window and its size, asked of the X server itself."""
        info = subprocess.run(["xwininfo", "-display", self.display, "-name", "Form1"],
                              capture_output=True, text=True, check=True).stdout
        return tuple(int(re.search(rf"{field}:\s+(-?\d+)", info).group(1))
                     for field in ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def window_origin(self):
        """Where the X server has the window, asked of the X server itself."""
        info = subprocess.run(["xwininfo", "-display", self.display, "-name", "Form1"],
                              capture_output=True, text=True, check=True).stdout
        x = int(re.search(r"Absolute upper-left X:\s+(-?\d+)", info).group(1))
        y = int(re.search(r"Absolute upper-left Y:\s+(-?\d+)", info).group(1))
        return x, y

    def close(self):
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
            if process.stdout:
                process.stdout.close()
        self.work.cleanup()


class Events:
    """AT-SPI events of the stopwatch's children, as a screen reader receives them."""

    KINDS = ("object:text-changed:insert", "object:property-change:accessible-name")

    def __init__(self):
        self.seen = []  # (kind, child index, new text or name)
        self.listener = Atspi.EventListener.new(self._on_event)
        for kind in self.KINDS:
            self.listener.register(kind)

    def _on_event(self, event):
        try:
            index = event.source.get_index_in_parent()
            if event.type.startswith("object:text-changed"):
                detail = event.any_data
            else:
                detail = event.source.get_name()
        except GLib.Error:
            return
        self.seen.append((event.type, index, detail))

    def of(self, kind, index):
        return [detail for seen_kind, seen_index, detail in self.seen if seen_kind == kind and seen_index == index]

    def close(self):
        for kind in self.KINDS:
            self.listener.deregister(kind)


def count_shown(session):
    """The count the displays show, in ticks."""
    minutes, seconds, ticks = (int(text_of(session.child(i))) for i in (MINUTES, SECONDS, TICKS))
    return (minutes * 60 + seconds) * TICKS_PER_SECOND_STEP + ticks


class StopwatchOnTheAccessibilityBus(unittest.TestCase):
    def setUp(self):
        self.session = Session()
        self.addCleanup(self.session.close)

    def test_the_window_is_a_frame_named_by_the_product_with_the_controls_and_its_announcement(self):
        window = self.session.window
        self.assertEqual((window.get_role_name(), window.get_name(), window.get_description()),
                         ("frame", "Split Second", "stopwatch"))
        self.assertEqual(window.get_child_count(), len(CHILDREN) + 1)
        announcement = window.get_child_at_index(len(CHILDREN))
        self.assertEqual(announcement.get_role_name(), "notification")
        self.assertFalse(announcement.get_state_set().contains(Atspi.StateType.SHOWING))
        seen = []
        for i in range(len(CHILDREN)):
            child = window.get_child_at_index(i)
            action = child.get_action_iface()
            actions = [] if action is None else [action.get_action_name(k) for k in range(action.get_n_actions())]
            seen.append((child.get_role_name(), child.get_name(), text_of(child), actions))
        expected = [(role, name, text, [] if text is not None else ["Press"]) for role, name, text, _ in CHILDREN]
        self.assertEqual(seen, expected)

    def test_pressing_start_stop_twice_starts_the_count_and_the_tick_display_moves(self):
        start_stop, ticks = self.session.child(START_STOP), self.session.child(TICKS)
        press(start_stop)
        self.assertEqual(pump_until(lambda: start_stop.get_name() == "Start" and start_stop.get_name()), "Start")
        pump_for(0.5)  # apart; and long enough for a dozen ticks, were the count running
        self.assertEqual(text_of(ticks), "0", "the first press only shows Start")
        press(start_stop)
        self.assertEqual(pump_until(lambda: start_stop.get_name() == "Stop" and start_stop.get_name()), "Stop")
        first = pump_until(lambda: int(text_of(ticks)) > 0 and int(text_of(ticks)))
        self.assertTrue(first, "the tick display moves while counting")
        self.assertTrue(pump_until(lambda: int(text_of(ticks)) != first), "and goes on moving")

    def test_reset_zeroes_the_displays(self):
        press(self.session.child(START_STOP))
        pump_for(0.5)
        press(self.session.child(START_STOP))
        self.assertTrue(pump_until(lambda: count_shown(self.session) > 5))
        press(self.session.child(START_STOP))  # stopped, so nothing moves after the reset
        self.assertTrue(pump_until(lambda: self.session.child(START_STOP).get_name() == "Start"))
        press(self.session.child(RESET))
        self.assertTrue(pump_until(lambda: count_shown(self.session) == 0))

    def test_the_close_action_is_answered_and_ends_the_program_with_status_0(self):
        close = self.session.child(CLOSE)
        try:
            press(close)
        except GLib.Error as error:
            # The screen reader waits for the answer; a program that ends first leaves it with an error.
            self.fail(f"the program ended without answering the Close press: {error.message}")
        self.assertEqual(self.session.stopwatch.wait(PATIENCE_S), 0)

    def test_while_counting_only_the_seconds_and_minutes_tell_their_changes_at_most_once_a_seconds_step(self):
        events = Events()
        self.addCleanup(events.close)
        start_stop = self.session.child(START_STOP)
        press(start_stop)
        self.assertTrue(pump_until(lambda: "Start" in events.of(Events.KINDS[1], START_STOP)),
                        "the start/stop word is told when it changes")
        pump_for(0.5)
        press(start_stop)
        self.assertTrue(pump_until(lambda: "Stop" in events.of(Events.KINDS[1], START_STOP)))
        began = count_shown(self.session)
        self.assertTrue(pump_until(lambda: int(text_of(self.session.child(SECONDS))) >= 3, 60))
        pump_for(0.3)  # for the last change's event to arrive
        counted = count_shown(self.session) - began

        inserted = Events.KINDS[0]
        self.assertEqual(events.of(inserted, TICKS), [], "the tick display is read on demand only")
        told_seconds = events.of(inserted, SECONDS)
        self.assertEqual(told_seconds[:3], ["1", "2", "3"], "each seconds step is told once, with its new text")
        self.assertLessEqual(len(told_seconds), counted // TICKS_PER_SECOND_STEP + 1)
        self.assertEqual(events.of(inserted, MINUTES), [])
        self.assertEqual(events.of(Events.KINDS[1], START_STOP), ["Start", "Stop"])


class StopwatchInEachLanguage(unittest.TestCase):
    """Names, counts and announcements in the user's language, from the locale alone (LANG, as a desktop
    session sets it; LANGUAGE unset), with the drawn word left as it is."""

    def setUp(self):
        self.locales = tempfile.TemporaryDirectory()
        self.addCleanup(self.locales.cleanup)
        languages.make_locales(self.locales.name, languages.SPOKEN)
        self.session = Session(with_program=False)
        self.addCleanup(self.session.close)

    def start(self, locale):
        self.session.start_program({"LANG": locale, "LOCPATH": self.locales.name})
        self.addCleanup(self.session.stop_program)

    def announced_after(self, index):
        announcement = self.session.window.get_child_at_index(len(CHILDREN))
        before = announcement.get_name()
        press(self.session.child(index))
        return pump_until(lambda: announcement.get_name() != before and announcement.get_name())

    def test_each_language_names_the_window_the_displays_and_the_pushers_and_announces_in_it(self):
        for locale, (description, displays, pushers, announced) in languages.SPOKEN.items():
            with self.subTest(locale):
                self.start(locale)
                window = self.session.window
                self.assertEqual((window.get_name(), window.get_description()), ("Split Second", description))
                # The controls the language table speaks of; a control added since waits for its translations.
                names = tuple(self.session.child(i).get_name()
                              for i in (MINUTES, SECONDS, TICKS, START_STOP, RESET, CLOSE))
                self.assertEqual(names, displays + pushers)
                self.assertEqual((self.announced_after(START_STOP), self.announced_after(RESET)), announced)
                self.session.stop_program()

    def test_the_counts_take_the_languages_plural_forms(self):
        self.start("pl_PL.UTF-8")
        start_stop, seconds = self.session.child(START_STOP), self.session.child(SECONDS)
        press(start_stop)
        self.assertTrue(pump_until(lambda: start_stop.get_name() == "Start"), "the first click shows the word")
        pump_for(0.5)
        press(start_stop)
        heard = {}
        def read():
            heard.setdefault(text_of(seconds), seconds.get_name())
            return "5" in heard
        self.assertTrue(pump_until(read, 60))
        self.assertEqual([heard.get(n) for n in ("1", "2", "5")], ["1 sekunda", "2 sekundy", "5 sekund"])


class StopwatchPlacesAtEachScale(unittest.TestCase):
    """The extents and hit tests a screen reader gets are where the X server has the window and where the
    controls are drawn, in device pixels, at every scale. A skin coordinate x lies at round(x * scale)."""

    # case, the program's environment, X resources set before it starts, scale
    CASES = [
        ("unscaled", {}, None, 1),
        ("QT_SCALE_FACTOR=1.5", {"QT_SCALE_FACTOR": "1.5"}, None, 1.5),
        ("QT_SCALE_FACTOR=2", {"QT_SCALE_FACTOR": "2"}, None, 2),
        ("Xft.dpi 192", {}, "Xft.dpi: 192", 2),
    ]

    def setUp(self):
        if DESKTOP != "x11":
            self.skipTest("a Wayland client is not told where the compositor puts its window")

    def test_each_control_lies_on_its_drawn_box_and_is_hit_there(self):
        for case, env, resources, scale in self.CASES:
            with self.subTest(case):
                session = Session(with_program=False)
                self.addCleanup(session.close)
                if resources:
                    subprocess.run(["xrdb", "-display", session.display, "-merge"], input=resources, text=True,
                                   check=True)
                session.start_program(env)
                self.check_places(session, scale)
                session.stop_program()

    def check_places(self, session, scale):
        def device(x):
            return int(x * scale + 0.5)

        left, top, width, height = session.window_geometry()
        self.assertEqual((width, height), (device(FORM_SIZE[0]), device(FORM_SIZE[1])), "the drawn window")
        window = session.window.get_extents(Atspi.CoordType.SCREEN)
        self.assertEqual((window.x, window.y, window.width, window.height), (left, top, width, height))
        for i, (_, name, _, (x, y, w, h)) in enumerate(CHILDREN):
            drawn = (left + device(x), top + device(y), device(x + w) - device(x), device(y + h) - device(y))
            box = session.child(i).get_extents(Atspi.CoordType.SCREEN)
            self.assertEqual((box.x, box.y, box.width, box.height), drawn, name)
            for corner_x, corner_y in ((drawn[0], drawn[1]), (drawn[0] + drawn[2] - 1, drawn[1] + drawn[3] - 1)):
                hit = session.window.get_accessible_at_point(corner_x, corner_y, Atspi.CoordType.SCREEN)
                self.assertEqual(hit.get_name() if hit else None, name, f"{name} at its drawn corner")
            beside = session.window.get_accessible_at_point(drawn[0] - 1, drawn[1] + drawn[3] // 2,
                                                            Atspi.CoordType.SCREEN)
            self.assertNotEqual(beside.get_name() if beside else None, name, f"just left of {name}")


def main():
    global PROGRAM, DESKTOP
    parser = argparse.ArgumentParser()
    parser.add_argument("--program", required=True)
    parser.add_argument("--desktop", choices=("x11",) + wayland_desktop.COMPOSITORS, default="x11")
    options, rest = parser.parse_known_args()
    PROGRAM = os.path.abspath(options.program)
    DESKTOP = options.desktop
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
