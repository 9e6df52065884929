"""Medians and percentiles, and the summary of activity samples over several windows."""

import statistics


def median(values):
    return statistics.median(values) if values else None


def percentile(sorted_values, fraction):
    """Nearest-rank percentile of an ascending list."""
    if not sorted_values:
        return None
    rank = max(1, round(fraction * len(sorted_values) + 0.5))
    return sorted_values[min(rank, len(sorted_values)) - 1]


def summarise(samples):
    per_second = [s["wakeups"] / s["seconds"] for s in samples]
    cpu_percent = [s["cpu_ms"] / 10 / s["seconds"] for s in samples]
    threads = {}
    for s in samples:
        for name, count in s["threads"].items():
            threads.setdefault(name, []).append(count / s["seconds"])
    return {"wakeups": median([s["wakeups"] for s in samples]), "wakeups_per_s": median(per_second),
            "cpu_ms": median([s["cpu_ms"] for s in samples]), "cpu_percent": median(cpu_percent),
            "seconds": median([s["seconds"] for s in samples]),
            "threads_per_s": {name: median(v) for name, v in threads.items()}, "samples": samples}
