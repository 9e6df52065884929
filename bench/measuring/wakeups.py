"""Wakeups and CPU time with the stopwatch stopped and counting, beside its baselines."""

import os
import subprocess
import time

from .common import BenchError, log
from .display import CLOSE, START_STOP, click, place
from .process import watch_activity
from .stats import summarise


class WakeupPhases:
    """Bench's stopped and running measurements."""

    # 3 and 4: stopped and running ----------------------------------------------------------------------

    def stopped_and_running(self, stopwatch, idle_others, running_others, windows, seconds, floor_key="timerfd"):
        """The stopwatch stopped and then counting, with baselines alongside in the same windows."""
        log(f"stopped: {windows} × {seconds} s")
        launched = {}
        try:
            for slot, subject in enumerate([stopwatch, *idle_others]):
                launched[subject.key] = self.launch(subject)
                place(self.display, launched[subject.key], slot)
            self.display.park_pointer()
            time.sleep(2)  # settled
            samples = [watch_activity({k: l.pid for k, l in launched.items()}, seconds) for _ in range(windows)]
            for key in launched:
                self.results["stopped"][key] = summarise([s[key] for s in samples])
            for subject in idle_others:
                launched.pop(subject.key).stop()

            log(f"running: {windows} × {seconds} s")
            click(self.display, launched[stopwatch.key], START_STOP, times=2)  # "Start", then counting
            for slot, subject in enumerate(running_others, start=1):
                try:
                    launched[subject.key] = self.launch(subject)
                except BenchError as error:  # a baseline missing leaves a blank, not a failed run
                    self.results["notes"].append(f"{subject.label} not measured: {error}")
                    continue
                place(self.display, launched[subject.key], slot)
            self.display.park_pointer()
            # The bare 50 Hz loop beside them: what waking 50 times a second costs on this machine.
            floor = subprocess.Popen([str(self.linux / "timerfd_ticks"), str(windows * seconds + 5), os.devnull])
            time.sleep(2)
            pids = {**{k: l.pid for k, l in launched.items()}, floor_key: floor.pid}
            samples = [watch_activity(pids, seconds) for _ in range(windows)]
            for key in pids:
                self.results["running"][key] = summarise([s[key] for s in samples])
            floor.kill()
            floor.wait()
            click(self.display, launched[stopwatch.key], CLOSE)
            status = launched.pop(stopwatch.key).wait()
            if status != 0:
                raise BenchError(f"the stopwatch ended with status {status} after a click on its close hot spot")
        finally:
            for l in launched.values():
                l.stop()

    def running_alone(self, subject, windows, seconds):
        """A counting floor by itself, in windows of its own."""
        log(f"running: {subject.label} alone, {windows} × {seconds} s")
        try:
            launched = self.launch(subject)
        except BenchError as error:
            self.results["notes"].append(f"{subject.label} not measured: {error}")
            return
        try:
            self.display.park_pointer()
            time.sleep(2)
            samples = [watch_activity({subject.key: launched.pid}, seconds) for _ in range(windows)]
            self.results["running"][subject.key] = summarise([s[subject.key] for s in samples])
        finally:
            launched.stop()
