#!/usr/bin/python3
"""Measures the stopwatch against its baselines on a private X display and prints one table.

./bench/run builds everything and then calls this; docs/benchmarks.md says what each figure means and how it
is taken. Every figure comes from this run: the baselines are measured beside the program, on the same
display, and the results are medians over repeated runs with ratios against those baselines.
"""

import argparse
import json
import shutil
import sys
import tempfile
import time
from pathlib import Path

# bench/ is on sys.path as this script's folder, so the package is found from wherever it is run.
from measuring.bench import Bench
from measuring.common import BenchError, log
from measuring.display import Display
from measuring.docs import MAIN, WAYLAND, update_docs
from measuring.machine import machine
from measuring.plot import PLOT_KEYS, plot
from measuring.subject import Subject
from measuring.tables import (cadence_diagnosis_table, cpu_diagnosis_table, font_sets_table, map_and_shape_table,
                              memory_breakdown_table, startup_breakdown_table, syscalls_table, table,
                              scales_table, threads_table, work_breakdown_table)
from measuring.scales import growth_table
from measuring.wayland_tables import wayland_table
from measuring.wine import Wine, measure_win32, measure_win32_dpis, win32_dpi_table


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--linux-program", required=True, help="the shipped Linux program")
    parser.add_argument("--linux-bench", required=True, help="the bench's Linux build folder")
    parser.add_argument("--windows-program", help="the shipped Windows program, where it was built")
    parser.add_argument("--windows-bench", help="the bench's Windows build folder, where it was built")
    parser.add_argument("--windows-missing", default="", help="why the Windows rows are not measured")
    parser.add_argument("--out", required=True, help="folder for the results")
    parser.add_argument("--docs", help="docs/benchmarks.md to update with the table and plot")
    parser.add_argument("--lean-fonts", required=True, help="the lean font set's fontconfig file")
    parser.add_argument("--startups", type=int, default=11)
    parser.add_argument("--counting-rounds", type=int, default=5, help="runs for the memory after counting")
    parser.add_argument("--windows", type=int, default=3, help="10 s windows for the stopped and running figures")
    parser.add_argument("--scale-rounds", type=int, default=5, help="interleaved rounds at each display scale")
    parser.add_argument("--scale-ticks", type=int, default=50, help="ticks counted at each scale for the work")
    parser.add_argument("--wayland-rounds", type=int, default=3, help="rounds of the programs on each compositor")
    parser.add_argument("--phases", default="startup,idle,cadence,work,scales,win32,win32_dpi,wayland",
                        help="which parts to run, for trying the bench out (default: all)")
    parser.add_argument("--replot", action="store_true",
                        help="only draw the plot again from the tick logs of the last run in --out")
    args = parser.parse_args()

    if args.replot:
        out = Path(args.out)
        with tempfile.TemporaryDirectory() as work:
            plot(out, PLOT_KEYS, out / "tick-intervals.png", Path(work))
        if args.docs:
            shutil.copy(out / "tick-intervals.png", Path(args.docs).parent / "tick-intervals.png")
        return

    out = Path(args.out)
    shutil.rmtree(out, ignore_errors=True)
    (out / "logs").mkdir(parents=True)
    started = time.monotonic()
    work = Path(tempfile.mkdtemp(prefix="stopwatch-bench-"))
    display = Display(work)
    log(f"display {display.name} with openbox")
    bench = Bench(args, display, out)
    linux = Path(args.linux_bench)
    wine = None
    try:
        qt = Subject("qt", "Qt host", "Form1", [args.linux_program], shaped=True)
        qt_empty = Subject("qt_empty", "empty Qt window", "empty", [linux / "empty_window"])
        xclock = Subject("xclock", "xclock", "xclock", ["xclock"])
        xclock_seconds = Subject("xclock_seconds", "xclock -update 1", "xclock", ["xclock", "-update", "1"])
        qt_ticks = Subject("qt_ticks", "Qt host with tick log", "Form1", [linux / "tick_log/stopwatch_tick_log"],
                           shaped=True)

        if not (args.windows_program and args.windows_bench):
            bench.results["not_measured"] = {"win32": args.windows_missing}

        phases = set(args.phases.split(","))
        qt_counting = Subject("qt_counting", "empty Qt window, counting", "counting", [linux / "empty_window", "tick"],
                              counting=True)
        # The machine's own fonts are the desktop set (the bench installs fonts-noto); the lean set is the same
        # programs with FONTCONFIG_FILE naming the lean configuration.
        lean = {"FONTCONFIG_FILE": str(Path(args.lean_fonts).resolve())}
        qt_lean = Subject("qt_lean", "Qt host, lean fonts", "Form1", qt.command, lean, shaped=True)
        qt_empty_lean = Subject("qt_empty_lean", "empty Qt window, lean fonts", "empty", qt_empty.command, lean)
        qt_scale2 = Subject("qt_scale2", "Qt host at scale 2", "Form1", qt.command, {"QT_SCALE_FACTOR": "2"},
                            shaped=True)
        # The same work at scale 2 done by a plain QRasterWindow: the skin drawn for 200 % and the texts.
        qt_same_work_scale2 = Subject("qt_same_work_scale2", "same-work Qt window at scale 2", "same work",
                                      [linux / "empty_window", "skin"], {"QT_SCALE_FACTOR": "2"})
        if "startup" in phases:
            bench.startup_and_memory([qt, qt_empty, xclock, qt_lean, qt_empty_lean, qt_scale2, qt_same_work_scale2],
                                     args.startups)
            # The counting empty window draws its number with Qt's text engine in the user's fonts: what drawing
            # any text costs a Qt window.
            bench.counting_memory(qt, qt_empty, args.counting_rounds, [qt_counting])
            bench.counting_memory(qt_lean, qt_empty_lean, args.counting_rounds)
        xlib = Subject("xlib", "bare Xlib client, counting", "xlib counting", [linux / "xlib_counting"], counting=True)
        if "idle" in phases:
            bench.stopped_and_running(qt, [qt_empty, xclock], [qt_counting, xlib, xclock_seconds], args.windows, 10)
        if "cadence" in phases:
            bench.cadence(qt_ticks, linux / "tick-log.txt", "timerfd", [linux / "timerfd_ticks"],
                          work / "timerfd-ticks.txt")
            # The same with Qt's own event dispatcher in place of glib's.
            bench.cadence(Subject("qt_ticks_no_glib", "Qt host with tick log, QT_NO_GLIB=1", "Form1",
                                  qt_ticks.command, {"QT_NO_GLIB": "1"}, shaped=True),
                          linux / "tick-log.txt", "timerfd_no_glib", [linux / "timerfd_ticks"],
                          work / "timerfd-ticks-2.txt")
        if "work" in phases:
            bench.work_per_tick(50, 2)
            bench.startup_instructions([qt, qt_empty])
            bench.tick_cpu(1000)
            bench.syscalls(qt)

        if "scales" in phases:
            bench.scales(args.scale_rounds, 10)
            bench.scale_work(args.scale_ticks)
        if "growth" in phases:  # 11 minutes: only when asked for
            bench.growth(str(Path(args.lean_fonts).resolve()))

        if "wayland" in phases:
            if "startup" not in phases:  # the stopwatch's own figures on X, which the Wayland goals compare with
                bench.startup_and_memory([qt, qt_empty], args.startups)
                bench.counting_memory(qt, qt_empty, args.counting_rounds)
            try:
                bench.wayland(qt.command, args.wayland_rounds)
            except BenchError as error:
                log(f"Wayland is not measured: {error}")
                bench.results.setdefault("not_measured", {})["wayland"] = str(error)

        if args.windows_program and args.windows_bench and "win32" in phases:
            log("the Win32 host under Wine")
            try:
                wine = Wine(Path(args.windows_bench) / "wineprefix", display)
                measure_win32(bench, wine, args, linux, work)
            except BenchError as error:
                log(f"the Win32 host is not measured: {error}")
                bench.results.setdefault("not_measured", {})["win32"] = str(error)
        if args.windows_program and args.windows_bench and "win32_dpi" in phases:
            try:
                wine = wine or Wine(Path(args.windows_bench) / "wineprefix", display)
                measure_win32_dpis(bench, wine, args)
            except BenchError as error:
                log(f"the Win32 host at 144 and 192 dpi is not measured: {error}")
                bench.results.setdefault("not_measured", {})["win32_dpi"] = str(error)
    finally:
        if wine:
            wine.close()
        display.close()

    # xclock's running figures are those of xclock -update 1, a clock with a seconds hand.
    if "xclock_seconds" in bench.results["running"]:
        bench.results["running"]["xclock"] = bench.results["running"].pop("xclock_seconds")
    results = bench.results
    results["machine"] = machine()
    results["elapsed_s"] = time.monotonic() - started
    # A run of the Wayland phase alone leaves the X11 results in the docs as they were.
    main_table = table(results) if phases - {"wayland", "scales", "growth", "win32_dpi"} else ""
    text = "\n\n".join(filter(None, [
        main_table, font_sets_table(results), map_and_shape_table(results), startup_breakdown_table(results), memory_breakdown_table(results),
        memory_breakdown_table(results, "counting_memory", "Resident memory by mapping after 10 s of counting"),
        threads_table(results),
        cpu_diagnosis_table(results), syscalls_table(results), cadence_diagnosis_table(results),
        work_breakdown_table(results), scales_table(results), win32_dpi_table(results)])) if main_table else ""

    m = results["machine"]
    about = (f"Measured {m['date']} on commit {m['commit']}, on {m['nproc']} × {m['cpu']}, {m['memory_gib']:.1f} GiB, Linux {m['kernel']}, "
             f"load average {m['load']} at the end; Qt {m['qt']}, Xvfb {m['xvfb']}, Wine {m['wine']}, "
             f"valgrind {m['valgrind']}. ./bench/run took {results['elapsed_s'] / 60:.1f} min of measuring.")
    for note in results["notes"]:
        about += f" {note}."
    if "win32" in results.get("not_measured", {}):
        about += f" Win32 host not measured: {results['not_measured']['win32']}."
    if main_table:
        plot(out, PLOT_KEYS, out / "tick-intervals.png", work)
    wayland_text = ""
    if "wayland" in phases:
        wayland_text = (f"Not measured: {results['not_measured']['wayland']}."
                        if "wayland" in results.get("not_measured", {}) else
                        f"Measured {m['date']} on commit {m['commit']}, load average {m['load']} at the end.\n\n"
                        + wayland_table(results))

    for r in results["cadence"].values():
        r.pop("intervals_ms", None)
    (out / "results.json").write_text(json.dumps(results, indent=1, default=str))
    scale_text = "" if main_table else "\n\n".join(
        filter(None, [scales_table(results), growth_table(results), win32_dpi_table(results)]))
    report = "\n\n".join(filter(None, [about + "\n\n" + text if main_table else "", scale_text, wayland_text]))
    (out / "table.md").write_text(report + "\n")
    print(report)
    if args.docs:
        update_docs(Path(args.docs), {MAIN: f"{about}\n\n{text}" if main_table else None,
                                      WAYLAND: wayland_text or None}, out / "tick-intervals.png")
    shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    try:
        main()
    except BenchError as error:
        print(f"bench: {error}", file=sys.stderr)
        sys.exit(1)
