"""The host sends one frame message of 64 MiB, some 3.3 million lit points: the display decodes and
draws it, still takes new frames afterwards, and gives the memory back once the next frame has
replaced it."""

import time
import unittest

import misbehaving_host as mh
import host as testhost

SIZE = 64 << 20


def lit_pixels(image):
    return sum(1 for pixel in image.getdata() if pixel != mh.BLACK)


class HugeFrame(mh.MisbehavingHostTest):
    def test_one_huge_frame(self):
        self.start()
        started = time.monotonic()
        huge = testhost.huge_frame(SIZE)
        self.host.perform(lambda ws: ws.send(huge), timeout=120)
        # The demo pattern, over and over, lights far more pixels than line A.
        self.wait_for_picture(self.display, lambda i: lit_pixels(i) > 10000,
                              "the huge frame", timeout=120)
        print("huge frame shown after %.1f s" % (time.monotonic() - started))
        self.assert_still_drawing()
        self.assert_memory_came_back()
        self.assert_clean_exit()


if __name__ == "__main__":
    unittest.main()
