"""The host closes the connection in the middle of a stream of frames, or in the middle of a
message: the display reports the close once, keeps showing the last whole frame, never shows a
partial message, and ends cleanly."""

import asyncio
import json
import time
import unittest

from websockets.frames import OP_BINARY, OP_TEXT

import e2e
import misbehaving_host as mh


class CloseMidStream(mh.MisbehavingHostTest):
    def assert_closed_with(self, lit, dark):
        """The close was reported once, and the picture holds the last whole frame: lit lit, dark dark."""
        self.assertTrue(e2e.wait_until(self.display.closed_lines, timeout=5.0), "no closed line")
        time.sleep(1.0)
        self.assertEqual(self.display.output(), [e2e.CLOSED_LINE])
        self.assertTrue(self.display.running())
        self.assertTrue(self.shows(lit), "the last whole frame is gone")
        self.assertTrue(self.shows(dark, mh.BLACK), "the picture holds more than the last whole frame")
        self.assert_memory_came_back()
        self.assert_clean_exit()

    def test_close_while_streaming(self):
        self.start()
        frames = [e2e.frame(mh.LINE_A), e2e.frame(mh.LINE_B)]

        async def stream_then_close(ws):
            for n in range(121):  # two seconds at 60 frames a second, ending on line B
                await ws.send(frames[(n + 1) % 2])
                await asyncio.sleep(1 / 60)
            await ws.close()

        self.host.perform(stream_then_close)
        self.assert_closed_with(lit=mh.ON_B, dark=mh.ON_A)

    def test_connection_lost_inside_a_binary_message(self):
        self.start()
        partial = e2e.frame(mh.LINE_B)

        async def lose_inside_message(ws):
            await ws.write_frame(False, OP_BINARY, partial[:len(partial) // 2])
            await asyncio.sleep(0.2)
            ws.transport.abort()

        self.host.perform(lose_inside_message)
        self.assert_closed_with(lit=mh.ON_A, dark=mh.ON_B)

    def test_connection_lost_inside_a_text_message(self):
        self.start()
        wider = json.dumps(["updatePreferences", e2e.preferences(width=40, afterglow=1)])

        async def lose_inside_message(ws):
            await ws.write_frame(False, OP_TEXT, wider[:20].encode())
            await asyncio.sleep(0.2)
            ws.transport.abort()

        self.host.perform(lose_inside_message)
        # The half-sent preferences never took effect: the line kept its width of 6.
        self.assert_closed_with(lit=mh.ON_A, dark=(174, 184))


if __name__ == "__main__":
    unittest.main()
