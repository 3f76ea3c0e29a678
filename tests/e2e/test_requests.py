"""The display asks for preferences and features exactly once each, in that order, once the
connection is open, and nothing else."""

import time
import unittest

import e2e


class Requests(e2e.DisplayTest):
    def test_exactly_the_two_requests_in_order_after_the_open_event(self):
        host = self.start_host(e2e.preferences())
        self.start_display()
        host.wait_for("text", count=2)
        time.sleep(1.0)  # room for anything sent later
        opened = host.wait_for("open")
        self.assertEqual(len(opened), 1)
        self.assertEqual(opened[0]["path"], "/")
        texts = [r for r in host.records if r["event"] == "text"]
        self.assertEqual([r["text"] for r in texts], e2e.REQUESTS)
        self.assertTrue(all(r["frames"] == 1 for r in texts), texts)
        self.assertLess(host.records.index(opened[0]), host.records.index(texts[0]))
        self.assertFalse([r for r in host.records if r["event"] == "binary"])


if __name__ == "__main__":
    unittest.main()
