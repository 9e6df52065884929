"""The machine, the packages and the commit a run was measured on."""

import datetime
import os
import platform
import subprocess
from pathlib import Path


ROOT = Path(__file__).resolve().parent.parent.parent


def machine():
    cpu = "unknown"
    with open("/proc/cpuinfo") as cpuinfo:
        for line in cpuinfo:
            if line.startswith("model name"):
                cpu = line.split(":", 1)[1].strip()
                break
    with open("/proc/meminfo") as meminfo:
        memory = int(meminfo.readline().split()[1])

    def package(name):
        result = subprocess.run(["dpkg-query", "-W", "-f=${Version}", name], capture_output=True, text=True)
        return result.stdout or "not installed"

    commit = subprocess.run(["git", "-C", str(ROOT), "rev-parse", "--short", "HEAD"], capture_output=True,
                            text=True).stdout.strip() or "unknown"
    # Changes not committed to the program, the bench or the build (this file's table aside) are named.
    changed = subprocess.run(["git", "-C", str(ROOT), "status", "--porcelain", "--untracked-files=no", "--", ".",
                              ":!docs"], capture_output=True, text=True).stdout.strip()
    if changed:
        commit += " with changes not committed (" + ", ".join(l.split()[-1] for l in changed.split("\n")) + ")"
    with open("/proc/loadavg") as loadavg:
        load = " ".join(loadavg.read().split()[:3])
    return {"commit": commit, "nproc": os.cpu_count(), "cpu": cpu, "memory_gib": memory / 1024 / 1024,
            "kernel": platform.release(), "qt": package("libqt6gui6"), "xvfb": package("xvfb"),
            "wine": package("wine64"), "valgrind": package("valgrind"), "load": load,
            "date": datetime.datetime.now().strftime("%Y-%m-%d %H:%M")}
