"""Closing the window ends the program cleanly, without reporting a closed connection, also while
the host keeps sending frames."""

import unittest

import e2e


class WindowClose(e2e.DisplayTest):
    def test_clean_exit_while_frames_arrive(self):
        self.start_host(e2e.preferences(), extra=("--frames", "demo", "--flood"))
        display = self.start_display()
        self.wait_for_picture(display, lambda i: not e2e.is_black(i), "the demo pattern")
        self.assertEqual(display.close_window(), 0)
        self.assertNotIn(e2e.CLOSED_LINE, display.output())


if __name__ == "__main__":
    unittest.main()
