"""When the host quits, the display reports the closed connection once, keeps the last frame on
screen and never connects again."""

import unittest

import e2e

LINE = [(0.2, 0.5, 1, 1, 1), (0.8, 0.5, 1, 1, 1)]


class HostQuits(e2e.DisplayTest):
    def test_closed_once_last_frame_kept_no_reconnection(self):
        host = self.start_host(e2e.preferences())
        display = self.start_display()
        host.send(e2e.frame(LINE))
        self.wait_for_picture(display, lambda i: i.getpixel((174, 174)) == (255, 255, 255), "the line")
        self.assertEqual(display.closed_lines(), 0)

        host.stop()
        self.assertTrue(e2e.wait_until(display.closed_lines, timeout=5.0), "no closed line")
        self.assertFalse(e2e.connection_attempted(seconds=2.0), "the display connected again")
        self.assertEqual(display.output(), [e2e.CLOSED_LINE])
        self.assertEqual(display.logged(e2e.CONNECTION_ERROR), 0)
        self.assertTrue(display.running())
        self.assertEqual(display.screenshot().getpixel((174, 174)), (255, 255, 255))


if __name__ == "__main__":
    unittest.main()
