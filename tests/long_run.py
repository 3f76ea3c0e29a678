#!/usr/bin/python3
"""Long run: the display draws the ILDA frames of ../shared/data/ilda, turning slowly, at 60 frames a
second for ten minutes, while its resident memory is sampled every few seconds. After the first
minute the resident memory must stay flat. At the end the window is closed, and the program must end
normally (under a sanitizer build: with no report). Not run by CI; it takes the run time plus about
ten seconds.

    tests/long_run.py [--build DIR] [--seconds 600] [--ilda DIR]

--build is a build directory (default build/); an ASan build works too. Without an X display the
script runs itself under xvfb-run. The display's standard error goes to DIR/long_run.log.
"""

import argparse
import math
import os
import shutil
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
WARM_UP_SECONDS = 60
SAMPLE_SECONDS = 5
# After the first minute, the mean resident memory of the last minute may exceed that of the second
# by this much: the GL driver's and the allocator's buffers (under ASan also its quarantine of freed
# blocks) go up and down with the frames. Keeping one frame's points per drawn frame would exceed it
# within seconds.
FLAT_KIB = 8 * 1024


def parse_args():
    p = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    p.add_argument("--build", default=os.path.join(ROOT, "build"))
    p.add_argument("--seconds", type=float, default=600)
    p.add_argument("--ilda", default=os.path.join(ROOT, "..", "shared", "data", "ilda"))
    return p.parse_args()


def turning_frames(files):
    """A frame source for the test host: the frames of all files in turn, each turned about the
    centre by an angle that grows with time, so that no two frames are alike."""
    import ilda
    frames = [frame for name in files for frame in ilda.read_frames(name)]
    if not frames:
        raise SystemExit("no ILDA frames in " + ", ".join(files))

    def source(n, t):
        c, s = math.cos(0.3 * t), math.sin(0.3 * t)
        return [(0.5 + c * (x - 0.5) - s * (y - 0.5), 0.5 + s * (x - 0.5) + c * (y - 0.5), r, g, b)
                for x, y, r, g, b in frames[(n // 60) % len(frames)]]
    return source


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1])
    raise RuntimeError("no VmRSS for %d" % pid)


def main():
    options = parse_args()
    if not os.environ.get("DISPLAY"):
        os.execvp("xvfb-run", ["xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", sys.executable] + sys.argv)

    os.environ["BEAMORA_DISPLAY"] = os.path.join(options.build, "beamora-display")
    os.environ.setdefault("LP_NUM_THREADS", "0")
    sys.path.insert(0, os.path.join(ROOT, "tests", "e2e"))
    sys.path.insert(0, os.path.join(ROOT, "tests", "host"))
    import e2e
    import host as testhost

    log_path = os.path.join(options.build, "long_run.log")

    class Display(e2e.Display):
        def _read(self, stream, keep):
            if keep:
                return super()._read(stream, keep)
            with open(log_path, "w") as log:
                shutil.copyfileobj(stream, log)

    files = sorted(os.path.join(options.ilda, name) for name in os.listdir(options.ilda) if name.endswith(".ild"))
    host = testhost.Host(testhost.parse_args(["--frames", "none", "--rate", "60"]))
    host._source = turning_frames(files)
    host.start()
    display = Display()
    samples = []
    try:
        display.find_window()
        started = time.monotonic()
        while time.monotonic() - started < options.seconds and display.running():
            samples.append((time.monotonic() - started, rss_kib(display.process.pid)))
            print("%6.0f s  %8d KiB" % samples[-1], flush=True)
            time.sleep(SAMPLE_SECONDS)
        running = display.running()
        code = display.close_window(timeout=60)
    finally:
        display.stop()
        host.stop()

    end = samples[-1][0] if samples else 0
    settled = [kib for seconds, kib in samples if seconds >= WARM_UP_SECONDS]
    second_minute = [kib for seconds, kib in samples if WARM_UP_SECONDS <= seconds < 2 * WARM_UP_SECONDS]
    last_minute = [kib for seconds, kib in samples if seconds > end - WARM_UP_SECONDS]
    print("files: %s" % ", ".join(os.path.basename(f) for f in files))
    print("run: %.0f s, %d samples; exit code %s" % (end, len(samples), code))
    ok = running and code == 0
    if settled and end >= 2 * WARM_UP_SECONDS:
        first_mean = sum(second_minute) / len(second_minute)
        last_mean = sum(last_minute) / len(last_minute)
        print("resident memory: %d KiB at start; after the first minute %d to %d KiB, mean %d KiB in the "
              "second minute and %d KiB in the last; %d KiB at the end"
              % (samples[0][1], min(settled), max(settled), first_mean, last_mean, settled[-1]))
        ok = ok and last_mean - first_mean <= FLAT_KIB
    print("long run " + ("passed" if ok else "FAILED (see %s)" % log_path))
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
