"""The frame rate comes from the host's "fps". It is seen through the afterglow: every drawn frame
dims a stroke that is no longer sent by one step, so the steps in a stretch of time count the
frames drawn."""

import json
import unittest

import e2e

UPPER = [(0.2, 0.3, 1, 1, 1), (0.8, 0.3, 1, 1, 1)]  # y 104


class FrameRate(e2e.DisplayTest):
    def count_fade_steps(self, host, display, seconds):
        host.send(e2e.frame(UPPER))
        self.wait_for_picture(display, lambda i: i.getpixel((174, 104)) == e2e.WHITE, "the upper line")
        host.send(e2e.frame([]))
        return len(e2e.brightness_levels(display, (174, 104), seconds)) - 1

    def test_frame_rate_follows_fps(self):
        host = self.start_host(e2e.preferences(fps=4, width=8, afterglow=10))
        display = self.start_display()
        slow = self.count_fade_steps(host, display, seconds=2.0)
        self.assertTrue(3 <= slow <= 12, "%d steps in 2 s at fps 4" % slow)

        host.send(json.dumps(["updatePreferences", e2e.preferences(fps=40, width=8, afterglow=10)]))
        fast = self.count_fade_steps(host, display, seconds=1.0)
        self.assertGreaterEqual(fast, 12, "%d steps in 1 s at fps 40" % fast)


if __name__ == "__main__":
    unittest.main()
