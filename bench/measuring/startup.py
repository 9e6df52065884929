"""Start-up time and memory once shown, and memory after counting (start-up instructions: work.py)."""

import time

from .common import log
from .display import START_STOP, click, place
from .process import memory, resident_by_mapping
from .stats import median


class StartupPhases:
    """Bench's start-up and memory measurements."""

    # 1 and 2: start-up and memory ----------------------------------------------------------------------

    def startup_and_memory(self, subjects, rounds, settle=0.5):
        log(f"start-up and memory: {rounds} rounds of {', '.join(s.label for s in subjects)}")
        runs = {s.key: [] for s in subjects}
        for round_number in range(rounds + 1):  # round 0 warms the caches and is not counted
            order = subjects[round_number % len(subjects):] + subjects[:round_number % len(subjects)]
            for subject in order:
                launched = self.launch(subject)
                time.sleep(settle)  # shown: the first paint is done
                taken = memory(launched.pid)
                groups = resident_by_mapping(launched.pid)
                launched.stop()
                if round_number:
                    runs[subject.key].append({"startup_ms": launched.startup_ms, "rss_kb": taken.rss, "pss_kb": taken.pss,
                                              "private_kb": taken.private, "private_dirty_kb": taken.private_dirty,
                                              "painted_ms": launched.painted_ms,
                                              "mapped_ms": int(launched.info["mapped_us"]) / 1000,
                                              "late_shape_changes": int(launched.info["late_shape_changes"]),
                                              "shape_rectangles": int(launched.info["shape_rectangles"]),
                                              "rss_by_mapping_kb": groups})
        for subject in subjects:
            r = runs[subject.key]
            self.results["startup"][subject.key] = {
                "median_ms": median([x["startup_ms"] for x in r]),
                "min_ms": min(x["startup_ms"] for x in r), "max_ms": max(x["startup_ms"] for x in r),
                "painted_median_ms": median([x["painted_ms"] for x in r]),
                "painted_min_ms": min(x["painted_ms"] for x in r),
                "painted_max_ms": max(x["painted_ms"] for x in r),
                "late_shape_changes": max(x["late_shape_changes"] for x in r),
                "mapped_median_ms": median([x["mapped_ms"] for x in r]),
                "shape_rectangles": median([x["shape_rectangles"] for x in r]), "runs": r}
            names = {name for x in r for name in x["rss_by_mapping_kb"]}
            self.results["memory"][subject.key] = {
                "rss_kb": median([x["rss_kb"] for x in r]), "pss_kb": median([x["pss_kb"] for x in r]),
                "private_kb": median([x["private_kb"] for x in r]),
                "private_dirty_kb": median([x["private_dirty_kb"] for x in r]),
                "rss_by_mapping_kb": {n: median([x["rss_by_mapping_kb"].get(n, 0) for x in r]) for n in names}}

    def counting_memory(self, stopwatch, floor, rounds, others=(), seconds=10):
        """Resident memory of the stopwatch after `seconds` of counting, beside the (idle) floor started with it
        and the `others`, which count by themselves."""
        log(f"memory after {seconds} s of counting: {rounds} rounds")
        subjects = (stopwatch, floor, *others)
        runs = {s.key: [] for s in subjects}
        for _ in range(rounds):
            launched = {}
            try:
                for slot, subject in enumerate(subjects):
                    launched[subject.key] = self.launch(subject)
                    place(self.display, launched[subject.key], slot)
                click(self.display, launched[stopwatch.key], START_STOP, times=2)  # "Start", then counting
                self.display.park_pointer()
                time.sleep(seconds)
                for key, l in launched.items():
                    taken = memory(l.pid)
                    runs[key].append({"rss_kb": taken.rss, "private_kb": taken.private,
                                      "private_dirty_kb": taken.private_dirty,
                                      "rss_by_mapping_kb": resident_by_mapping(l.pid)})
            finally:
                for l in launched.values():
                    l.stop()
        for key, r in runs.items():
            names = {name for x in r for name in x["rss_by_mapping_kb"]}
            self.results["counting_memory"][key] = {
                "rss_kb": median([x["rss_kb"] for x in r]), "runs": [x["rss_kb"] for x in r],
                "private_kb": median([x["private_kb"] for x in r]),
                "private_dirty_kb": median([x["private_dirty_kb"] for x in r]),
                "rss_by_mapping_kb": {n: median([x["rss_by_mapping_kb"].get(n, 0) for x in r]) for n in names}}
