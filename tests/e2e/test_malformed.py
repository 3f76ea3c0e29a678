"""Text messages outside the formats change nothing: the picture stays as it was, the program keeps
running and later messages still take effect."""

import json
import time
import unittest

import e2e

LINE = [(0.2, 0.5, 1, 1, 1), (0.8, 0.5, 1, 1, 1)]
MALFORMED = [
    "", "not json", "{", "42", "null", "[]", "{}", '"updatePreferences"', "[1, 2]",
    '["updatePreferences"]', '["updatePreferences", 5]', '["updatePreferences", []]',
    '["updatePreferences", null]', '["ofxFeatures", [true]]', '["ofxFeatures", "on"]',
    '[{"updatePreferences": 1}, {}]', "[" * 10000 + "]" * 10000, "\u00e9\u0000\ufffd",
]


class Malformed(e2e.DisplayTest):
    def test_malformed_texts_change_nothing(self):
        host = self.start_host(e2e.preferences(width=6))
        display = self.start_display()
        host.send(e2e.frame(LINE))
        before = self.wait_for_picture(display, lambda i: i.getpixel((174, 174)) == (255, 255, 255),
                                       "the line")
        for text in MALFORMED:
            host.send(text)
        time.sleep(0.5)
        self.assertTrue(display.running())
        self.assertEqual(list(display.screenshot().getdata()), list(before.getdata()))

        # The connection still works: new preferences with a wider line take effect.
        host.send(json.dumps(["updatePreferences", e2e.preferences(width=20)]))
        self.wait_for_picture(display, lambda i: i.getpixel((174, 180)) == (255, 255, 255),
                              "the wider line")


class OutOfRangeValues(e2e.DisplayTest):
    def test_unusual_values_draw_and_never_crash(self):
        host = self.start_host(e2e.preferences())
        display = self.start_display()
        nan = float("nan")
        host.send(e2e.frame([(nan, nan, 1, 1, 1), (0.5, nan, 1, 0, 0), (0.2, 0.2, 1e30, -5, nan),
                             (1e30, -1e30, 1, 1, 1), (0.5, 0.5, 1, 1, 1)]))
        for prefs in ({"fps": 1e300, "simulationLineWidth": -4, "simulationAfterglow": -1},
                      {"fps": -1e300, "simulationLineWidth": 0, "simulationAfterglow": 1e-30},
                      {"fps": "fast", "simulationLineWidth": 1e300, "simulationAfterglow": 1e300},
                      {"fps": 30, "simulationLineWidth": "wide", "simulationAfterglow": None},
                      {"fps": True, "simulationLineWidth": True, "simulationAfterglow": False}):
            host.send(json.dumps(["updatePreferences", prefs]))
            time.sleep(0.3)
            self.assertTrue(display.running(), prefs)
        host.send(json.dumps(["updatePreferences", e2e.preferences()]))
        host.send(e2e.frame([(0.2, 0.5, 1, 1, 1), (0.8, 0.5, 1, 1, 1)]))
        self.wait_for_picture(display, lambda i: i.getpixel((174, 174)) == (255, 255, 255), "the line")


if __name__ == "__main__":
    unittest.main()
