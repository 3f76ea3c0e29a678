"""Shared parts of the misbehaving-host tests: a host that can send anything at any moment, two
known frames to tell the picture apart, and the program's resident memory."""

import asyncio
import json
import os
import re
import time

import e2e

# Two horizontal lines at width 6 and no afterglow; in the 348-pixel window the first crosses
# (174, 174), the second (174, 87). Each frame wipes out the one before.
LINE_A = [(0.2, 0.5, 1, 1, 1), (0.8, 0.5, 1, 1, 1)]
LINE_B = [(0.2, 0.25, 1, 1, 1), (0.8, 0.25, 1, 1, 1)]
ON_A = (174, 174)
ON_B = (174, 87)
WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
PREFERENCES = e2e.preferences(width=6, afterglow=1)

# Resident memory may grow this much over a misbehaviour and not come back: allocator caches and
# the GL driver's buffers, not the size of what was sent.
RSS_SLACK_KIB = 48 * 1024


def sanitized():
    """True when the program was built with a sanitizer, whose shadow memory and quarantine of
    freed blocks make resident memory meaningless; leaks are then found by the leak checker at exit."""
    cache = os.path.join(os.environ.get("BEAMORA_BUILD", ""), "CMakeCache.txt")
    try:
        with open(cache) as f:
            return re.search(r"^BEAMORA_SANITIZE:STRING=\S", f.read(), re.M) is not None
    except OSError:
        return False


def rss_kib(pid):
    with open("/proc/%d/status" % pid) as f:
        return int(re.search(r"^VmRSS:\s+(\d+) kB", f.read(), re.M).group(1))


class Host(e2e.Host):
    """The e2e host, plus running a coroutine of our own on the open connection."""

    def perform(self, coroutine_function, timeout=60):
        """Runs coroutine_function(ws) on the host's loop; returns its result."""
        assert e2e.wait_until(lambda: self.connection is not None), "the display did not connect"
        future = asyncio.run_coroutine_threadsafe(coroutine_function(self.connection), self._loop)
        return future.result(timeout)


class MisbehavingHostTest(e2e.DisplayTest):
    """Starts the host and the display, shows LINE_A, and checks after a misbehaviour that the
    display still runs, still takes new frames and preferences, gave back its memory, and ends
    cleanly when its window is closed."""

    def start(self, extra=()):
        self.host = Host(PREFERENCES, extra=extra).start()
        self.addCleanup(self.host.stop)
        self.display = self.start_display()
        self.host.send(e2e.frame(LINE_A))
        self.wait_for_picture(self.display, lambda i: i.getpixel(ON_A) == WHITE, "line A")
        time.sleep(1.0)  # let allocator and driver reach their steady state
        self.rss_before = rss_kib(self.display.process.pid)

    def shows(self, point, colour=WHITE):
        return self.display.screenshot().getpixel(point) == colour

    def assert_still_drawing(self, timeout=20):
        """The client thread still takes frames and preferences, and draw shows them. A frame of
        millions of points takes seconds to draw, so the caller may allow more time."""
        self.assertTrue(self.display.running(), "the display ended")
        self.host.send(json.dumps(["updatePreferences", PREFERENCES]))
        self.host.send(json.dumps(["ofxFeatures", e2e.FEATURES]))
        self.host.send(e2e.frame(LINE_B))
        self.wait_for_picture(self.display, lambda i: i.getpixel(ON_B) == WHITE and i.getpixel(ON_A) == BLACK,
                              "line B in place of line A", timeout=timeout)
        self.host.send(e2e.frame(LINE_A))
        self.wait_for_picture(self.display, lambda i: i.getpixel(ON_A) == WHITE and i.getpixel(ON_B) == BLACK,
                              "line A again", timeout=timeout)

    def assert_memory_came_back(self):
        if sanitized():
            return
        time.sleep(1.0)
        after = rss_kib(self.display.process.pid)
        print("resident memory: %d KiB before, %d KiB after" % (self.rss_before, after))
        self.assertLess(after - self.rss_before, RSS_SLACK_KIB,
                        "resident memory grew from %d KiB to %d KiB" % (self.rss_before, after))

    def assert_clean_exit(self):
        """Closing the window ends the program normally (under a sanitizer: with no report)."""
        self.assertEqual(self.display.close_window(timeout=30), 0)
