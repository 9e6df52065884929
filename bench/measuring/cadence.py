"""The tick cadence: the tick-logging build counting beside the bare timerfd loop."""

import shutil
import subprocess
import time

from .common import BenchError, log
from .display import CLOSE, START_STOP, click, place
from .ticks import CADENCE_SECONDS, analyse_ticks


class CadencePhase:
    """Bench's tick cadence measurement."""

    # 5: tick cadence -------------------------------------------------------------------------------------

    def cadence(self, subject, tick_log, floor_key, floor_command, floor_output):
        """The tick-logging build counting for 30 s, and the timerfd floor running at the same time."""
        log(f"tick cadence: {subject.label} and the timerfd floor, {CADENCE_SECONDS} s")
        tick_log.unlink(missing_ok=True)
        floor_output.unlink(missing_ok=True)
        launched = self.launch(subject)
        try:
            place(self.display, launched, 0)
            time.sleep(1)
            floor = subprocess.Popen([*map(str, floor_command), str(CADENCE_SECONDS + 2), str(floor_output)])
            click(self.display, launched, START_STOP, times=2)
            self.display.park_pointer()
            time.sleep(CADENCE_SECONDS + 1.5)
            click(self.display, launched, START_STOP)  # stopped: the Win32 host writes its log now
            time.sleep(0.5)
            click(self.display, launched, CLOSE)
            status = launched.wait()
        finally:
            launched.stop()
        if floor.wait(timeout=60) != 0:
            raise BenchError("the timerfd floor failed")
        if status != 0 or not tick_log.exists():
            raise BenchError(f"{subject.label} ended with status {status} and wrote no tick log at {tick_log}")
        self.results["cadence"][subject.key] = analyse_ticks(tick_log)
        self.results["cadence"][floor_key] = analyse_ticks(floor_output)
        shutil.copy(tick_log, self.out / f"ticks-{subject.key}.txt")
        shutil.copy(floor_output, self.out / f"ticks-{floor_key}.txt")
