"""The tick-interval histogram, drawn with gnuplot from the tick logs."""

import subprocess

from .ticks import CADENCE_SECONDS, analyse_ticks


PLOT_RANGE_MS = (16.0, 24.0)


def plot(out, keys, out_png, work):
    """A histogram of tick intervals for each of `keys` (label, cadence key), from the tick logs kept in out."""
    data_files = []
    for label, key in keys:
        ticks = out / f"ticks-{key}.txt"
        if not ticks.exists():
            continue
        intervals = analyse_ticks(ticks)["intervals_ms"]
        bins = {}
        for interval in intervals:
            b = round(interval / 0.05)
            bins[b] = bins.get(b, 0) + 1
        outside = sum(1 for i in intervals if not PLOT_RANGE_MS[0] <= i <= PLOT_RANGE_MS[1])
        if outside:
            label += f" ({outside} outside the plot)"
        # Every bin from the shortest to the longest, the empty ones just under the axis (log scale).
        path = work / f"intervals-{key}.dat"
        path.write_text("".join(f"{b * 0.05:.3f} {bins.get(b, 0.5)}\n" for b in range(min(bins) - 1, max(bins) + 2)))
        data_files.append((label, path))
    if not data_files:
        return
    plots = ", ".join(f"'{path}' using 1:2 with histeps linewidth 2 title '{label}'" for label, path in data_files)
    script = f"""
set terminal pngcairo size 960,540 font 'DejaVu Sans,10'
set output '{out_png}'
set title 'Tick intervals over {CADENCE_SECONDS} s of counting (0.05 ms bins)'
set xlabel 'interval between consecutive ticks (ms)'
set ylabel 'ticks'
set logscale y
set xrange [{PLOT_RANGE_MS[0]}:{PLOT_RANGE_MS[1]}]
set yrange [0.8:*]
set grid
set key top right
plot {plots}
"""
    subprocess.run(["gnuplot"], input=script, text=True, check=True)


PLOT_KEYS = [("Qt host", "qt_ticks"), ("timerfd loop", "timerfd"), ("Win32 host (Wine)", "win32_ticks")]
