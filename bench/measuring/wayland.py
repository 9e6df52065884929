"""The stopwatch natively on Wayland against the empty Qt Wayland window and the bare Wayland client, on a nested
weston and a nested mutter, each compositor's output a window on a private X server of its own."""

import os
import re
import select
import signal
import subprocess
import time
from pathlib import Path

from .common import BenchError, end_processes, log
from .display import DOUBLE_CLICK_GAP, START_STOP
from .process import memory, watch_activity
from .stats import median, summarise
from .subject import Subject

# The output is exactly the window's size: weston, which places a new window at random where it fits, has one
# place for it, and the compositors' outputs are alike.
OUTPUT_SIZE = (408, 348)
SOCKET = "bench-wayland"
FALLBACK = "running through XWayland"
FIRST_FRAME_ROUNDS = 7
SETTLE_S = 1.5  # from the start to a window shown and quiet
STOPPED_S = 5
COUNTING_S = 10


def start_xvfb(log_file, name):
    """An Xvfb of the phase's own, reset as a user's would be once its last client leaves; its display name."""
    read_end, write_end = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "640x480x24", "-nolisten", "tcp"],
                            pass_fds=(write_end,), stdout=log_file, stderr=log_file, start_new_session=True)
    os.close(write_end)
    with os.fdopen(read_end) as display_number:
        number = display_number.readline().strip()
    if not number:
        raise BenchError(f"{name}'s Xvfb did not start; see {log_file.name}")
    return xvfb, f":{number}"


class NestedCompositor:
    """A Wayland compositor whose output is a window at the top-left of an Xvfb of its own, no window manager;
    xdotool drives the X pointer over it."""

    name = ""

    def __init__(self, work):
        self.dir = work / f"wayland-{self.name}"
        self.runtime = self.dir / "runtime"
        self.runtime.mkdir(parents=True, mode=0o700)
        self.log = open(self.dir / f"{self.name}.log", "w")
        self.processes = []
        xvfb, display = start_xvfb(self.log, self.name)
        self.processes.append(xvfb)
        self.env = {"PATH": "/usr/local/bin:/usr/bin:/bin", "HOME": str(self.dir), "LANG": "C.UTF-8",
                    "DISPLAY": display, "XDG_RUNTIME_DIR": str(self.runtime), "WAYLAND_DISPLAY": SOCKET}
        try:
            self.processes.append(self.start({k: v for k, v in self.env.items() if k != "WAYLAND_DISPLAY"}))
            self.wait_for_output()
        except BaseException:
            self.close()
            raise

    def start(self, env):
        """Starts the compositor with `env` and returns its process."""
        raise NotImplementedError

    def wait_for_output(self):
        compositor = self.processes[-1]
        deadline = time.monotonic() + 30
        while not (self.runtime / SOCKET).exists():
            if compositor.poll() is not None or time.monotonic() > deadline:
                raise BenchError(f"{self.name} did not start; see {self.log.name}")
            time.sleep(0.05)
        while not self.output_windows():
            if time.monotonic() > deadline:
                raise BenchError(f"{self.name}'s output window is not on its X display; see {self.log.name}")
            time.sleep(0.05)
        # weston's x11 backend follows the pointer's relative motion: it knows where it is once it has come in.
        self.xdotool("mousemove", str(OUTPUT_SIZE[0] + 20), str(OUTPUT_SIZE[1] + 20))
        self.park_pointer()
        time.sleep(1)  # the output's first frames drawn

    def output_windows(self):
        children = subprocess.run(["xwininfo", "-root", "-children"], env=self.env, capture_output=True,
                                  text=True).stdout.splitlines()
        return [line for line in children if re.search(r'^\s*0x[0-9a-f]+ "', line) and "has no name" not in line]

    def xdotool(self, *arguments):
        subprocess.run(["xdotool", *arguments], env=self.env, check=True, capture_output=True)

    def park_pointer(self):
        """The bottom-right corner of the output: outside the stopwatch's body wherever it is placed."""
        self.xdotool("mousemove", str(OUTPUT_SIZE[0] - 1), str(OUTPUT_SIZE[1] - 1))

    def click(self, point):
        self.xdotool("mousemove", str(point[0]), str(point[1]), "click", "1")

    def close(self):
        end_processes(*reversed(self.processes))
        self.log.close()


class Weston(NestedCompositor):
    """weston 10 with its x11 backend and the pixman renderer: no panel, no animations, no idle fade, nothing but
    a client's frame draws into the output."""

    name = "weston"

    def start(self, env):
        config = self.dir / "weston.ini"
        config.write_text("[core]\nidle-time=0\n[shell]\nbackground-color=0xff000000\npanel-position=none\n"
                          "animation=none\nclose-animation=none\nstartup-animation=none\nfocus-animation=none\n")
        return subprocess.Popen(
            ["weston", "--backend=x11-backend.so", "--use-pixman", f"--socket={SOCKET}", f"--config={config}",
             f"--width={OUTPUT_SIZE[0]}", f"--height={OUTPUT_SIZE[1]}", "--idle-time=0"],
            env=env, stdout=self.log, stderr=self.log, start_new_session=True)


class Mutter(NestedCompositor):
    """GNOME's mutter 43 as a nested Wayland compositor without Xwayland, under a D-Bus session bus of its own,
    which only mutter is given: the clients run without one, as on the bench's X display."""

    name = "mutter"

    def start(self, env):
        read_end, write_end = os.pipe()
        bus = subprocess.Popen(["dbus-daemon", "--session", "--nofork", f"--print-address={write_end}"],
                               pass_fds=(write_end,), stdout=self.log, stderr=self.log, start_new_session=True)
        self.processes.append(bus)
        os.close(write_end)
        ready, _, _ = select.select([read_end], [], [], 20)
        with os.fdopen(read_end) as address_pipe:
            address = address_pipe.readline().strip() if ready else ""
        if not address:
            raise BenchError(f"the session bus for mutter did not start; see {self.log.name}")
        env = {**env, "DBUS_SESSION_BUS_ADDRESS": address, "GSETTINGS_BACKEND": "memory",
               "MUTTER_DEBUG_DUMMY_MODE_SPECS": f"{OUTPUT_SIZE[0]}x{OUTPUT_SIZE[1]}"}
        return subprocess.Popen(["mutter", "--wayland", "--nested", "--no-x11", f"--wayland-display={SOCKET}"],
                                env=env, stdout=self.log, stderr=self.log, start_new_session=True)


# One line of WAYLAND_DEBUG=client: "[ms.µs] " then "-> " for a request, then object@id.message(arguments).
PROTOCOL_LINE = re.compile(r"^\[\s*(\d+)\.(\d+)\]\s+(->)?\s*([\w]+)@(\d+)\.(\w+)\((.*)\)$")


class ProtocolLog:
    """The client's side of its connection as libwayland writes it with WAYLAND_DEBUG=client: each message
    stamped with CLOCK_REALTIME in microseconds, wrapped at 2³², as libwayland 1.21 prints it."""

    def __init__(self, path):
        self.lines = []
        for line in path.read_text(errors="replace").splitlines():
            match = PROTOCOL_LINE.match(line)
            if match:
                stamp_us = int(match[1]) * 1000 + int(match[2])
                self.lines.append((stamp_us, bool(match[3]), match[4], int(match[5]), match[6], match[7]))

    def toplevel_surface(self):
        """The wl_surface the client made its xdg-shell window."""
        for _, request, interface, _, message, arguments in self.lines:
            if request and interface == "xdg_wm_base" and message == "get_xdg_surface":
                return int(re.search(r"wl_surface@(\d+)", arguments)[1])
        return None

    def first_frame_us(self):
        """When the window's surface was first committed with a buffer attached."""
        surface, attached = self.toplevel_surface(), False
        for stamp_us, request, interface, object_id, message, arguments in self.lines:
            if request and interface == "wl_surface" and object_id == surface:
                if message == "attach":
                    attached = not arguments.startswith("nil")
                elif message == "commit" and attached:
                    return stamp_us
        return None

    def pointer_on_surface(self):
        """The surface-local position the compositor last reported for the pointer over the window, or None."""
        surface, inside, position = self.toplevel_surface(), False, None
        for _, request, interface, _, message, arguments in self.lines:
            if request or interface != "wl_pointer":
                continue
            fields = [f.strip() for f in arguments.split(",")]
            if message == "enter":
                inside = fields[1] == f"wl_surface@{surface}"
                position = (float(fields[2]), float(fields[3])) if inside else None
            elif message == "leave":
                inside, position = False, None
            elif message == "motion" and inside:
                position = (float(fields[1]), float(fields[2]))
        return position


def realtime_us():
    return time.clock_gettime_ns(time.CLOCK_REALTIME) // 1000


class WaylandClient:
    """A program started on the compositor, its output and stderr in a log; with `debug`, libwayland writes every
    message of its connection there."""

    def __init__(self, compositor, subject, log_path, debug=False):
        self.subject, self.log_path = subject, log_path
        env = {**compositor.env, **subject.env, **({"WAYLAND_DEBUG": "client"} if debug else {})}
        with open(log_path, "w") as log_file:
            self.started_us = realtime_us()
            self.process = subprocess.Popen(list(map(str, subject.command)), env=env, stdout=log_file,
                                            stderr=log_file)
        self.pid = self.process.pid

    def check(self):
        """Refuses a program that ended, or that went to an X server rather than the compositor."""
        if self.process.poll() is not None:
            raise BenchError(f"{self.subject.label} ended with status {self.process.returncode} on Wayland; its "
                             f"output: {self.log_path.read_text().strip()[-2000:]}")
        maps = Path(f"/proc/{self.pid}/maps").read_text()
        if FALLBACK in self.log_path.read_text(errors="replace") or "libQt6XcbQpa" in maps:
            self.stop()
            raise BenchError(f"{self.subject.label} did not run on Wayland; see {self.log_path}")

    def protocol(self):
        return ProtocolLog(self.log_path)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        time.sleep(0.5)  # the compositor has drawn the output without the window, before the next start


def wayland_subjects(stopwatch_command, linux):
    """The three programs of the phase, each as it is shown stopped and as it counts: the stopwatch chooses
    Wayland itself (and counts once started); the empty window of the X11 tables is asked onto Wayland by Qt's
    variable; the bare client is Wayland's own."""
    on_wayland = {"QT_QPA_PLATFORM": "wayland"}
    stopwatch = Subject("qt_wayland", "Qt host on Wayland", "Form1", stopwatch_command)
    return {
        "qt_wayland": (stopwatch, stopwatch),
        "qt_empty_wayland": (Subject("qt_empty_wayland", "empty Qt Wayland window", "empty",
                                     [linux / "empty_window"], on_wayland),
                             Subject("qt_counting_wayland", "empty Qt Wayland window, counting", "counting",
                                     [linux / "empty_window", "tick"], on_wayland, counting=True)),
        "wayland_bare": (Subject("wayland_bare", "bare Wayland client", "wayland counting",
                                 [linux / "wayland_counting", "stopped"]),
                         Subject("wayland_bare_counting", "bare Wayland client, counting", "wayland counting",
                                 [linux / "wayland_counting"], counting=True)),
    }


class WaylandPhase:
    """Bench's Wayland measurements, each program alone on the output, the programs taking turns."""

    def wayland(self, stopwatch_command, rounds):
        subjects = wayland_subjects(stopwatch_command, self.linux)
        for compositor_class in (Weston, Mutter):
            name = compositor_class.name
            try:
                compositor = compositor_class(self.display.work)
            except BenchError as error:
                log(f"Wayland on {name} is not measured: {error}")
                self.results.setdefault("not_measured", {})[f"wayland_{name}"] = str(error)
                continue
            try:
                self.results["wayland"][name] = self.on_compositor(compositor, subjects, rounds)
            except BenchError as error:
                log(f"Wayland on {name} is not measured: {error}")
                self.results.setdefault("not_measured", {})[f"wayland_{name}"] = str(error)
            finally:
                compositor.close()
        if not self.results["wayland"]:
            raise BenchError("; ".join(self.results["not_measured"][f"wayland_{c.name}"] for c in (Weston, Mutter)))

    def start_on_wayland(self, compositor, subject, debug=False):
        self.launch_count += 1
        log_path = self.out / "logs" / f"{compositor.name}-{subject.key}-{self.launch_count}.log"
        return WaylandClient(compositor, subject, log_path, debug)

    def on_compositor(self, compositor, subjects, rounds):
        keys = list(subjects)
        results = {key: {"first_frames": [], "rss_kb": [], "private_kb": [], "private_dirty_kb": [], "stopped": [],
                         "running": [], "counting_rss_kb": [], "counting_private_kb": [],
                         "counting_private_dirty_kb": []} for key in keys}
        log(f"Wayland on {compositor.name}: first frame and memory once shown, {FIRST_FRAME_ROUNDS} rounds")
        for round_number in range(FIRST_FRAME_ROUNDS + 1):  # round 0 warms the caches and is not counted
            for key in keys[round_number % len(keys):] + keys[:round_number % len(keys)]:
                client = self.start_on_wayland(compositor, subjects[key][0], debug=True)
                try:
                    first_frame_us = self.wait_for_first_frame(client)
                    time.sleep(0.8)  # shown and quiet
                    client.check()
                    taken = memory(client.pid)
                finally:
                    client.stop()
                if round_number:
                    results[key]["first_frames"].append(((first_frame_us - client.started_us) % 2**32) / 1000)
                    results[key]["rss_kb"].append(taken.rss)
                    results[key]["private_kb"].append(taken.private)
                    results[key]["private_dirty_kb"].append(taken.private_dirty)

        start_stop = self.find_start_stop(compositor, subjects["qt_wayland"][0])
        log(f"Wayland on {compositor.name}: stopped {STOPPED_S} s and counting {COUNTING_S} s, {rounds} rounds")
        for round_number in range(rounds):
            for key in keys[round_number % len(keys):] + keys[:round_number % len(keys)]:
                shown, counting = subjects[key]
                self.stopped_and_counting(compositor, key, shown, counting, start_stop, results[key])

        return {key: {"first_frame_ms": median(r["first_frames"]), "first_frames_ms": r["first_frames"],
                      "rss_kb": median(r["rss_kb"]), "private_kb": median(r["private_kb"]),
                      "private_dirty_kb": median(r["private_dirty_kb"]),
                      "counting_rss_kb": median(r["counting_rss_kb"]),
                      "counting_private_kb": median(r["counting_private_kb"]),
                      "counting_private_dirty_kb": median(r["counting_private_dirty_kb"]),
                      "stopped": summarise(r["stopped"]), "running": summarise(r["running"])}
                for key, r in results.items()}

    def wait_for_first_frame(self, client, timeout=20):
        deadline = time.monotonic() + timeout
        while time.monotonic() < deadline:
            time.sleep(0.05)
            first_frame_us = client.protocol().first_frame_us()
            if first_frame_us is not None:
                return first_frame_us
            if client.process.poll() is not None:
                client.check()
        client.stop()
        raise BenchError(f"{client.subject.label} committed no buffer to its window within {timeout} s; see "
                         f"{client.log_path}")

    def find_start_stop(self, compositor, stopwatch):
        """Where the start/stop hot spot is on the output: the compositor places the window where it likes, so
        the pointer is moved over the output until the stopwatch hears it come onto its window, and the
        surface-local position it is told gives the window's place."""
        client = self.start_on_wayland(compositor, stopwatch, debug=True)
        try:
            self.wait_for_first_frame(client)
            time.sleep(0.5)
            centre = (OUTPUT_SIZE[0] // 2, OUTPUT_SIZE[1] // 2)
            points = sorted(((x, y) for x in range(10, OUTPUT_SIZE[0], 20) for y in range(10, OUTPUT_SIZE[1], 20)),
                            key=lambda p: (p[0] - centre[0]) ** 2 + (p[1] - centre[1]) ** 2)
            for point in points:
                compositor.xdotool("mousemove", str(point[0]), str(point[1]))
                time.sleep(0.1)
                position = client.protocol().pointer_on_surface()
                if position is not None:
                    time.sleep(0.3)  # the last motion reported
                    position = client.protocol().pointer_on_surface()
                    origin = (point[0] - round(position[0]), point[1] - round(position[1]))
                    log(f"Wayland on {compositor.name}: the stopwatch's window is at {origin} on the output")
                    return origin[0] + START_STOP[0], origin[1] + START_STOP[1]
            raise BenchError(f"the pointer found the stopwatch's window nowhere on {compositor.name}'s output")
        finally:
            compositor.park_pointer()
            client.stop()

    def stopped_and_counting(self, compositor, key, shown, counting, start_stop, results):
        """The program shown and stopped for STOPPED_S; then counting, with the wakeups and CPU of the last
        COUNTING_S - 1 s of its first COUNTING_S s of counting, and its memory at their end."""
        client = self.start_on_wayland(compositor, shown)
        try:
            time.sleep(SETTLE_S)
            client.check()
            results["stopped"].append(watch_activity({key: client.pid}, STOPPED_S)[key])
            if shown is counting:  # the stopwatch: two clicks, the first reaches the output, the second "Start"s
                compositor.click(start_stop)
                time.sleep(DOUBLE_CLICK_GAP)
                compositor.click(start_stop)
                compositor.park_pointer()
            else:
                client.stop()
                client = self.start_on_wayland(compositor, counting)
            time.sleep(1)
            client.check()
            sample = watch_activity({key: client.pid}, COUNTING_S - 1)[key]
            if sample["wakeups"] / sample["seconds"] < 40:
                raise BenchError(f"{counting.label} did not count on {compositor.name}: "
                                 f"{sample['wakeups'] / sample['seconds']:.0f} wakeups a second")
            taken = memory(client.pid)
            results["running"].append(sample)
            results["counting_rss_kb"].append(taken.rss)
            results["counting_private_kb"].append(taken.private)
            results["counting_private_dirty_kb"].append(taken.private_dirty)
        finally:
            client.stop()
