"""A Wayland compositor for the screen reader tests: weston or mutter with its output a window on the test's
virtual X server (whose keyboard and mouse reach it), without XWayland, so that the stopwatch can only show on
it as a Wayland client, as on a user's Wayland session."""

import os
import re
import subprocess
import time

COMPOSITORS = ("weston", "mutter")
OUTPUT = (900, 700)  # within the X server's screen


class WaylandDesktop:
    def __init__(self, kind, display, runtime, start, patience_s):
        """Starts compositor `kind` on X display `display`, its socket in the folder `runtime`, through
        `start(command, env=...)`, and waits up to `patience_s` for the socket."""
        self.kind = kind
        self.socket = os.path.join(runtime, "wayland-stopwatch")
        env = {k: v for k, v in os.environ.items() if k not in ("WAYLAND_DISPLAY", "XDG_RUNTIME_DIR")}
        env.update(DISPLAY=display, XDG_RUNTIME_DIR=runtime)
        width, height = OUTPUT
        if kind == "weston":
            command = ["weston", "--backend=x11-backend.so", "--use-pixman", "--no-config", "--idle-time=0",
                       f"--width={width}", f"--height={height}", "--socket=wayland-stopwatch"]
        else:
            # On the session's bus, as in a GNOME session; its settings its defaults, not the user's.
            env.update(MUTTER_DEBUG_DUMMY_MODE_SPECS=f"{width}x{height}", GSETTINGS_BACKEND="memory")
            command = ["mutter", "--wayland", "--nested", "--no-x11", "--wayland-display=wayland-stopwatch"]
        log_path = os.path.join(runtime, f"{kind}.log")
        with open(log_path, "w") as log:
            self.process = start(command, env=env, stderr=log)
        deadline = time.monotonic() + patience_s
        while not os.path.exists(self.socket):
            if self.process.poll() is not None or time.monotonic() > deadline:
                with open(log_path, errors="replace") as log:
                    raise RuntimeError(f"{kind} did not come up as a Wayland compositor: {log.read()[-2000:]}")
            time.sleep(0.05)

    def program_env(self, env):
        """`env` for a program that is to show on this compositor alone."""
        env = {k: v for k, v in env.items() if k not in ("DISPLAY", "QT_QPA_PLATFORM")}
        env.update(WAYLAND_DISPLAY=self.socket)
        return env

    def is_client(self, pid):
        """Whether process `pid` has a connection to the compositor's socket."""
        listing = subprocess.run(["ss", "-x", "-n"], capture_output=True, text=True, check=True).stdout
        # Netid State Recv-Q Send-Q Local-Address Port Peer-Address Port: the compositor's end of a connection
        # bears the socket's path, and the client's end is its peer.
        clients = {fields[7] for fields in map(str.split, listing.splitlines())
                   if len(fields) >= 8 and fields[4] == self.socket}
        return bool(clients & socket_inodes(pid))


def socket_inodes(pid):
    inodes = set()
    for descriptor in os.listdir(f"/proc/{pid}/fd"):
        try:
            found = re.fullmatch(r"socket:\[(\d+)\]", os.readlink(f"/proc/{pid}/fd/{descriptor}"))
        except OSError:
            continue  # closed meanwhile
        if found:
            inodes.add(found.group(1))
    return inodes
