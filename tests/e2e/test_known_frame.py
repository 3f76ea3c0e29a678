"""A known frame lands at the right pixels in the right colours, with y pointing down; a path of
one point shows as a dot."""

import unittest

import e2e

RED_LINE = [(0.25, 0.5, 1, 0, 0), (0.75, 0.5, 1, 0, 0)]
GREEN_LINE = [(0.5, 0.05, 0, 1, 0), (0.5, 0.2, 0, 1, 0)]  # near the top
DIM_BLUE_LINE = [(0.1, 0.9, 0, 0, 0.5), (0.4, 0.9, 0, 0, 0.5)]  # shaped to full blue at half alpha
WHITE_DOT = [(0.8, 0.8, 1, 1, 1)]
BLANK = [(0.5, 0.5, 0, 0, 0)]


class KnownFrame(e2e.DisplayTest):
    def test_strokes_and_dot_at_their_pixels(self):
        host = self.start_host(e2e.preferences(width=6))
        display = self.start_display()
        # setup sizes the window to the 348-point drawing square (pixel scale 1 under Xvfb).
        self.assertTrue(e2e.wait_until(lambda: display.geometry()[2:] == (348, 348)), display.geometry())
        host.send(e2e.frame(RED_LINE + BLANK + GREEN_LINE + BLANK + DIM_BLUE_LINE + BLANK + WHITE_DOT))
        image = self.wait_for_picture(display, lambda i: i.getpixel((174, 174))[0] > 200, "the red line")

        # The red line from x 87 to 261 at y 174, 6 pixels wide.
        for x in (95, 174, 250):
            self.assertTrue(e2e.near(image.getpixel((x, 174)), (255, 0, 0)), (x, image.getpixel((x, 174))))
        for y in (164, 184):
            self.assertEqual(image.getpixel((130, y)), (0, 0, 0))
        self.assertEqual(image.getpixel((75, 174)), (0, 0, 0))
        # The green line near the top: y grows downwards.
        self.assertTrue(e2e.near(image.getpixel((174, 40)), (0, 255, 0)), image.getpixel((174, 40)))
        self.assertEqual(image.getpixel((174, 308)), (0, 0, 0))
        # Half-bright blue comes out as full blue at half opacity.
        self.assertTrue(e2e.near(image.getpixel((87, 313)), (0, 0, 127), 12), image.getpixel((87, 313)))
        # The dot: a disc of the line's width around (278, 278).
        self.assertTrue(e2e.near(image.getpixel((278, 278)), (255, 255, 255)), image.getpixel((278, 278)))
        for dx, dy in ((7, 0), (0, 7), (-7, 0), (0, -7)):
            self.assertEqual(image.getpixel((278 + dx, 278 + dy)), (0, 0, 0))


if __name__ == "__main__":
    unittest.main()
