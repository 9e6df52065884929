"""The tick interval and reading a tick log: how many ticks came, how late, how far they drifted."""

import statistics

from .common import BenchError
from .stats import median, percentile


TICK_NS = 20_000_000
CADENCE_SECONDS = 30
NOMINAL_TICKS = CADENCE_SECONDS * 1_000_000_000 // TICK_NS


def analyse_ticks(path):
    starts, ticks = [], []
    for line in path.read_text().split("\n"):
        if line.startswith("S "):
            starts.append(int(line[2:]))
        elif line.startswith("T "):
            ticks.append(int(line[2:]))
    if not starts:
        raise BenchError(f"{path}: the timer never started")
    start = starts[-1]
    ticks = [t for t in ticks if t > start]
    # Ticks that are due within the 30 s (half an interval's grace for the last one).
    window = [t for t in ticks if t <= start + CADENCE_SECONDS * 1_000_000_000 + TICK_NS // 2]
    if len(window) < 2:
        raise BenchError(f"{path}: only {len(window)} ticks")
    # The k-th tick is due at start + k intervals; a missed tick makes every later one a whole interval late,
    # as the count it drives falls behind.
    lateness = [(t - (start + (k + 1) * TICK_NS)) / 1e6 for k, t in enumerate(window)]
    intervals = [(b - a) / 1e6 for a, b in zip(window, window[1:])]
    first = [x for x, t in zip(lateness, window) if t - start <= 5_000_000_000]
    last = [x for x, t in zip(lateness, window) if t - start > (CADENCE_SECONDS - 5) * 1_000_000_000]
    ordered = sorted(lateness)
    return {"ticks": len(window), "mean_interval_ms": statistics.fmean(intervals),
            "lateness_median_ms": median(lateness), "lateness_p99_ms": percentile(ordered, 0.99),
            "lateness_max_ms": ordered[-1], "drift_ms": median(last) - median(first),
            "intervals_ms": intervals}
