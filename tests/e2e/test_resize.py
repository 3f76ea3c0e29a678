"""After the window is resized, the picture is drawn into the square of the smaller side, centred."""

import unittest

import e2e

# A red line across the whole drawing square, and a green dot at its centre.
FRAME = [(0.0, 0.5, 1, 0, 0), (1.0, 0.5, 1, 0, 0), (0.5, 0.5, 0, 0, 0), (0.5, 0.1, 0, 1, 0)]


class Resize(e2e.DisplayTest):
    def test_picture_centred_in_the_square_of_the_smaller_side(self):
        host = self.start_host(e2e.preferences(width=6))
        display = self.start_display()
        host.send(e2e.frame(FRAME))
        self.wait_for_picture(display, lambda i: i.getpixel((174, 174)) == (255, 0, 0), "the red line")

        display.resize(600, 400)
        self.assertTrue(e2e.wait_until(lambda: display.geometry()[2:] == (600, 400)), "not resized")
        # The square is 400 wide from x 100 to 500: the line at y 200, the dot at (300, 40).
        image = self.wait_for_picture(display, lambda i: i.getpixel((300, 200)) == (255, 0, 0),
                                      "the line in the new square")
        for x in (110, 300, 490):
            self.assertTrue(e2e.near(image.getpixel((x, 200)), (255, 0, 0)), (x, image.getpixel((x, 200))))
        for x in (90, 510):
            self.assertEqual(image.getpixel((x, 200)), (0, 0, 0), x)
        self.assertTrue(e2e.near(image.getpixel((300, 40)), (0, 255, 0)), image.getpixel((300, 40)))


if __name__ == "__main__":
    unittest.main()
