"""Nothing is drawn until both the preferences and the features have arrived."""

import json
import time
import unittest

import e2e

LINE = [(0.2, 0.5, 1, 1, 1), (0.8, 0.5, 1, 1, 1)]


class PayloadGuard(e2e.DisplayTest):
    def test_nothing_drawn_before_both_payloads(self):
        host = self.start_host(e2e.preferences(), withhold_features=True)
        display = self.start_display()
        host.wait_for("text", count=2)
        host.send(e2e.frame(LINE))
        time.sleep(0.5)
        self.assertTrue(e2e.is_black(display.screenshot()), "drawn with preferences alone")

        host.send(json.dumps(["ofxFeatures", e2e.FEATURES]))
        self.wait_for_picture(display, lambda i: i.getpixel((174, 174)) == e2e.WHITE, "the line")

        # Features replaced by an empty object: the window shows only its background again.
        host.send(json.dumps(["ofxFeatures", {}]))
        self.wait_for_picture(display, e2e.is_black, "the background alone")


if __name__ == "__main__":
    unittest.main()
