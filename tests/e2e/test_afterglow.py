"""Afterglow as a person sees it: at 1 the previous frame is gone as soon as the next one shows; at
10 a stroke that is no longer sent fades out over several frames."""

import unittest

import e2e

UPPER = [(0.2, 0.3, 1, 1, 1), (0.8, 0.3, 1, 1, 1)]  # y 104
LOWER = [(0.2, 0.7, 1, 1, 1), (0.8, 0.7, 1, 1, 1)]  # y 243


class Afterglow(e2e.DisplayTest):
    def test_afterglow_1_clears_the_previous_frame_at_once(self):
        host = self.start_host(e2e.preferences(fps=30, width=8, afterglow=1))
        display = self.start_display()
        host.send(e2e.frame(UPPER))
        self.wait_for_picture(display, lambda i: i.getpixel((174, 104)) == e2e.WHITE, "the upper line")
        host.send(e2e.frame(LOWER))
        image = self.wait_for_picture(display, lambda i: i.getpixel((174, 243)) == e2e.WHITE, "the lower line")
        self.assertEqual(image.getpixel((174, 104)), (0, 0, 0))

    def test_afterglow_10_fades_over_frames(self):
        host = self.start_host(e2e.preferences(fps=10, width=8, afterglow=10))
        display = self.start_display()
        host.send(e2e.frame(UPPER))
        self.wait_for_picture(display, lambda i: i.getpixel((174, 104)) == e2e.WHITE, "the upper line")
        host.send(e2e.frame([]))
        levels = e2e.brightness_levels(display, (174, 104), seconds=1.5)
        self.assertEqual(levels, sorted(levels, reverse=True), "the stroke did not fade steadily")
        between = [level for level in levels if 0 < level < 255]
        self.assertGreaterEqual(len(between), 5, levels)
        self.assertLess(levels[-1], 128, levels)


if __name__ == "__main__":
    unittest.main()
