"""The work per tick and at start-up: instructions under callgrind, CPU time and allocations outside it."""

import re
import shutil
import subprocess

from .common import BenchError, log
from .stats import median
from .subject import Subject


class WorkPhases:
    """Bench's instruction and CPU-per-tick measurements."""

    # 6: work per tick ------------------------------------------------------------------------------------

    def work_per_tick(self, ticks, repeats):
        log(f"work per tick: callgrind, {ticks} ticks of each kind, {repeats} runs")
        folder = self.out / "callgrind"
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir()
        expected = {"ordinary": "lblmin=0 lblsec=0 lblmilsec=55", "seconds": "lblmin=0 lblsec=11 lblmilsec=0",
                    "minutes": "lblmin=4 lblsec=0 lblmilsec=0"}
        counts = {kind: [] for kind in expected}
        idle = {kind: [] for kind in expected}
        for repeat in range(repeats):
            processes = {}
            for kind in expected:
                processes[kind] = subprocess.Popen(
                    ["valgrind", "--tool=callgrind", "--toggle-collect=*MeasuredTick*",
                     "--toggle-collect=*MeasuredIdle*", "--separate-threads=yes",
                     f"--callgrind-out-file={folder}/{kind}-{repeat}.%p", str(self.linux / "tick_work"), kind,
                     str(ticks)], env=self.display.env, stdout=subprocess.PIPE, stderr=subprocess.DEVNULL,
                    text=True)
            for kind, process in processes.items():
                output, _ = process.communicate(timeout=600)
                if process.returncode != 0 or expected[kind] not in output:
                    raise BenchError(f"tick_work {kind} failed: status {process.returncode}, said {output!r}")
                profile = main_thread_profile(folder, f"{kind}-{repeat}.", process.pid)
                annotated = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", str(profile)],
                                           capture_output=True, text=True, check=True).stdout
                parts = breakdown(annotated, ticks, HARNESS_PARTS)
                counts[kind].append(parts["tick"])
                idle[kind].append(parts["idle"])
                if repeat == 0:
                    profile.rename(folder / f"{kind}.callgrind")
                    (folder / f"{kind}-inclusive.txt").write_text(annotated)
                    if kind == "ordinary":
                        self.results["work"]["ordinary_breakdown"] = breakdown(annotated, ticks, TICK_PARTS)
        for kind in expected:
            self.results["work"][kind] = {"per_tick": median(counts[kind]), "runs": counts[kind],
                                          "idle_pass": median(idle[kind])}

    def tick_cpu(self, ticks):
        """The UI thread's CPU time per ordinary tick outside valgrind, the ticks back to back: the work without
        the cost of waking up for it."""
        log(f"CPU per tick: tick_work, {ticks} ordinary ticks back to back")
        for key, extra in (("tick_cpu_back_to_back", {}),):
            output = subprocess.run([str(self.linux / "tick_work"), "ordinary", str(ticks)],
                                    env={**self.display.env, **extra}, capture_output=True, text=True,
                                    timeout=300).stdout
            match = re.search(r"cpu_ns=(\d+) allocations=(\d+) frees=(\d+)", output)
            if not match:
                raise BenchError(f"tick_work said {output!r}")
            self.results["diagnosis"][key] = {"us_per_tick": int(match.group(1)) / ticks / 1000,
                                              "allocations_per_tick": int(match.group(2)) / ticks,
                                              "frees_per_tick": int(match.group(3)) / ticks}

    def startup_instructions(self, subjects):
        """Instructions until each window is mapped (and a little after), under callgrind."""
        log("start-up instructions: callgrind until the window is mapped")
        folder = self.out / "callgrind"
        launched = {}
        try:
            for subject in subjects:
                command = ["valgrind", "--tool=callgrind", f"--callgrind-out-file={folder}/startup-{subject.key}.%p",
                           *subject.command]
                launched[subject.key] = self.launch(Subject(subject.key, subject.label, subject.title, command,
                                                            subject.env), quiet_ms=0, timeout_ms=120000)
                launched[subject.key].stop()
        finally:
            for l in launched.values():
                l.stop()
        for subject in subjects:
            profile = folder / f"startup-{subject.key}.{launched[subject.key].pid}"
            annotated = subprocess.run(["callgrind_annotate", "--inclusive=yes", "--threshold=100", str(profile)], capture_output=True,
                                       text=True, check=True).stdout
            (folder / f"startup-{subject.key}-inclusive.txt").write_text(annotated)
            self.results["diagnosis"][f"startup_{subject.key}"] = {
                "total": callgrind_total(profile), "parts": breakdown(annotated, 1, STARTUP_PARTS)}


def main_thread_profile(folder, prefix, pid):
    """callgrind's file for the main thread (thread 1) of process pid; drops that run's other files (its other
    threads, and the child that Qt forks to look for a session bus)."""
    profile = folder / f"{prefix}{pid}-01"
    if not profile.exists():
        raise BenchError(f"callgrind wrote no {profile}")
    for other in folder.iterdir():
        if other.name.startswith(prefix) and other != profile:
            other.unlink()
    return profile


def callgrind_total(profile):
    for line in profile.read_text().split("\n"):
        if line.startswith("summary:") or line.startswith("totals:"):
            return int(line.split()[1])
    raise BenchError(f"{profile}: no totals")


# Functions whose inclusive instruction counts tell where the work goes: (label, pattern of the function).
HARNESS_PARTS = [("tick", r"MeasuredTick\("), ("idle", r"MeasuredIdle\(")]

TICK_PARTS = [
    ("the tick as the host's timer delivers it (FormWindow::deliverTick)", r"qt_host::FormWindow::deliverTick\("),
    ("  the count: Timer_Timer, text writes, boxes noted", r"timekeeping::Timer_Timer\("),
    ("    reading the displays (ReadCount)", r"timekeeping::ReadCount\("),
    ("    writing them (WriteCount)", r"timekeeping::WriteCount\("),
    ("  the repaint of the changed boxes (FormWindow::paintChangedText)", r"qt_host::FormWindow::paintChangedText\("),
    ("    finding the box drawn for the text (RenderedBoxes::get)", r"qt_host::RenderedBoxes::get\("),
    ("    drawing a box not kept (FormWindow::drawBox)", r"qt_host::FormWindow::drawBox\("),
    ("    sending it: one PutImage (XWindowOutput::put)", r"qt_host::XWindowOutput::put\("),
    ("    painting through Qt's backing store (FormWindow::paint, other visuals only)", r"qt_host::FormWindow::paint\(QRegion"),
    ("  the shape rebuilt (FormWindow::applyShape)", r"qt_host::FormWindow::applyShape\("),
]

STARTUP_PARTS = [
    ("main", r"\?\?\?:main \["),
    ("QGuiApplication::QGuiApplication", r"QGuiApplication::QGuiApplication\("),
    ("FormWindow::FormWindow (icon)", r"\?\?\?:qt_host::FormWindow::FormWindow\("),  # not its drawing lambda
    ("  the icon (LoadIcon)", r"qt_host::LoadIcon\("),
    ("the skin given to the X server as the window's background (FormWindow::surfaceCreated)",
     r"qt_host::FormWindow::surfaceCreated\("),
    ("  skin decoding (LoadPicture)", r"qt_host::LoadPicture\("),
    ("Form_Load → the shape (FormWindow::applyShape)", r"qt_host::FormWindow::applyShape\("),
    ("  composing the image (FormWindow::composedImage)", r"qt_host::FormWindow::composedImage\("),
    ("  the region (RegionWithoutColour)", r"qt_host::RegionWithoutColour\("),
    ("the shown texts' boxes, drawn while the window is mapped (FormWindow::showWindow)",
     r"qt_host::FormWindow::showWindow\("),
    ("other threads: fontconfig (FcInit), from before QGuiApplication", r"\?\?\?:FcInit \["),
    ("the labels' faces matched through fontconfig and loaded (FontCache::raw)", r"qt_host::FontCache::raw\("),
    ("Qt's font database filled (QFontDatabasePrivate::ensureFontDatabase; never, now)",
     r"QFontDatabasePrivate::ensureFontDatabase\("),
    ("dynamic linking (dl_main)", r"rtld\.c:dl_main"),
]


def breakdown(annotated, divisor, parts):
    found = {}
    for label, pattern in parts:
        regex = re.compile(pattern)
        for line in annotated.split("\n"):
            match = re.match(r"\s*([\d,]+) \(", line)
            if match and regex.search(line):
                found[label] = int(match.group(1).replace(",", "")) / divisor
                break
        else:
            found[label] = 0
    return found
