"""One run's results and the launching of the subjects it measures."""

from pathlib import Path

from .cadence import CadencePhase
from .common import BenchError
from .process import Launched
from .scales import ScalePhase
from .startup import StartupPhases
from .syscalls import SyscallPhase
from .wayland import WaylandPhase
from .wakeups import WakeupPhases
from .work import WorkPhases


class Bench(StartupPhases, WakeupPhases, CadencePhase, WorkPhases, SyscallPhase, WaylandPhase, ScalePhase):
    """The results of one run and the launching of subjects; the measurements come from the phases."""

    def __init__(self, args, display, out):
        self.args, self.display, self.out = args, display, out
        self.linux = Path(args.linux_bench)
        self.results = {"startup": {}, "memory": {}, "counting_memory": {}, "stopped": {}, "running": {}, "cadence": {},
                        "work": {}, "diagnosis": {}, "wayland": {}, "notes": []}
        self.launch_count = 0

    def env(self, subject):
        return {**self.display.env, **subject.env}

    def launch(self, subject, quiet_ms=300, timeout_ms=30000):
        self.launch_count += 1
        log_path = self.out / "logs" / f"{subject.key}-{self.launch_count}.log"
        launched = Launched(self.linux, subject.title, subject.command, self.env(subject), log_path,
                            quiet_ms=quiet_ms, timeout_ms=timeout_ms, counting=subject.counting)
        if subject.shaped and launched.info["shaped"] != "1":
            launched.stop()
            raise BenchError(f"{subject.label}: the window was mapped without a shape")
        return launched
