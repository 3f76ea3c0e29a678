"""The host sends one frame message of 64 MiB: the display decodes it to the end and draws it, still
takes new frames afterwards, and does not keep the memory."""

import struct
import time
import unittest

import e2e
import misbehaving_host as mh
import host as testhost

SIZE = 64 << 20


def lit_pixels(image):
    return sum(1 for pixel in image.getdata() if pixel != mh.BLACK)


def one_line_frame(size):
    """A frame of `size` bytes that decodes to line B alone: line B's first point over and over
    (each a repeat, dropped), then its last point in the very last record."""
    count = (size - 4) // testhost.POINT.size
    first, last = (testhost.POINT.pack(*p) for p in mh.LINE_B)
    frame = struct.pack("<I", count) + first * (count - 1) + last
    return frame + bytes(size - len(frame))


class HugeFrame(mh.MisbehavingHostTest):
    def send_huge(self, frame):
        self.host.perform(lambda ws: ws.send(frame), timeout=120)

    def test_huge_frame_decoded_to_its_last_record(self):
        self.start()
        self.send_huge(one_line_frame(SIZE))
        self.wait_for_picture(self.display, lambda i: i.getpixel(mh.ON_B) == mh.WHITE and i.getpixel(mh.ON_A) == mh.BLACK,
                              "line B from the huge frame", timeout=60)
        self.assert_still_drawing()
        self.assert_memory_came_back()
        self.assert_clean_exit()

    @unittest.skipIf(mh.sanitized(), "drawing 3.3 million points takes minutes under a sanitizer")
    def test_huge_frame_of_lit_points(self):
        # The demo pattern, over and over: some 3.3 million lit points in 26,000 strokes.
        self.start()
        huge = testhost.huge_frame(SIZE)
        for _ in range(2):
            started = time.monotonic()
            self.send_huge(huge)
            self.wait_for_picture(self.display, lambda i: lit_pixels(i) > 10000, "the huge frame", timeout=120)
            print("huge frame shown after %.1f s" % (time.monotonic() - started))
            self.assert_still_drawing(timeout=120)
            self.assert_memory_came_back()
        self.assert_clean_exit()


if __name__ == "__main__":
    unittest.main()
