"""What every part of the bench shares: its error, its log line and the end of its servers."""

import subprocess
import sys
import time


class BenchError(Exception):
    pass


def log(message):
    print(f"[bench {time.strftime('%H:%M:%S')}] {message}", file=sys.stderr, flush=True)


def end_processes(*processes):
    """Terminates each process still running, and kills one that does not end within 10 s."""
    for process in processes:
        if process.poll() is None:
            process.terminate()
            try:
                process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()
