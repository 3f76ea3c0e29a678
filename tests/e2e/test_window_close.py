"""Closing the window ends the program cleanly, also while the host keeps sending frames."""

import unittest

import e2e


class WindowClose(e2e.DisplayTest):
    def test_clean_exit_while_frames_arrive(self):
        self.start_host(e2e.preferences(), extra=("--frames", "demo", "--flood"))
        display = self.start_display()
        self.wait_for_picture(display, lambda i: not e2e.is_black(i), "the demo pattern")
        display.close_window()
        self.assertEqual(display.wait_exit(timeout=10.0), 0)


if __name__ == "__main__":
    unittest.main()
