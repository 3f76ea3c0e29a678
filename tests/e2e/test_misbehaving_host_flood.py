"""The host floods the display with 10,000 frames a second for 10 seconds: the display keeps up as
far as it can, shows the last frame of the flood, still takes new frames afterwards, and gives the
memory back."""

import asyncio
import time
import unittest

import e2e
import misbehaving_host as mh
import host as testhost

RATE = 10000
SECONDS = 10


class Flood(mh.MisbehavingHostTest):
    def test_flood_of_frames(self):
        self.start()
        # Sixty busy frames of the demo pattern, encoded beforehand so that the host keeps the pace.
        busy = [e2e.frame(testhost.demo_points(n / 60)) for n in range(60)]
        last = e2e.frame(mh.LINE_B)

        async def flood(ws):
            sent = 0
            start = time.monotonic()
            while True:
                elapsed = time.monotonic() - start
                if elapsed >= SECONDS:
                    break
                while sent < min(RATE * elapsed, RATE * SECONDS):
                    await ws.send(busy[sent % len(busy)])
                    sent += 1
                await asyncio.sleep(0.001)
            await ws.send(last)
            return sent + 1, time.monotonic() - start

        sent, seconds = self.host.perform(flood, timeout=SECONDS + 60)
        print("flood: %d frames in %.1f s" % (sent, seconds))
        self.wait_for_picture(self.display, lambda i: i.getpixel(mh.ON_B) == mh.WHITE, "the flood's last frame",
                              timeout=30)
        self.assert_still_drawing()
        self.assert_memory_came_back()
        self.assert_clean_exit()


if __name__ == "__main__":
    unittest.main()
