"""With no host running, the display reports the closed connection at most once, never tries again,
and draws nothing."""

import unittest

import e2e


class NoHost(e2e.DisplayTest):
    def test_closed_at_most_once_and_no_retry(self):
        display = self.start_display()
        e2e.wait_until(display.closed_lines, timeout=3.0)
        self.assertFalse(e2e.connection_attempted(seconds=2.0), "the display tried to connect again")
        self.assertLessEqual(display.closed_lines(), 1)
        self.assertTrue(display.running())
        self.assertTrue(e2e.is_black(display.screenshot()))


if __name__ == "__main__":
    unittest.main()
