"""The host sends what no host should: random bytes as text and as binary, JSON nested a million
levels deep, and payloads with every key missing or of the wrong type. The display survives each,
keeps its last good state where the message is unusable, and still takes good messages afterwards."""

import json
import random
import time
import unittest

from websockets.frames import OP_TEXT

import e2e
import misbehaving_host as mh

DEPTH = 1000000
WRONG_TYPES = ["60", None, [60], {"value": 60}]
NOT_OBJECTS = ["60", None, [60], True, 1.5, "{}"]


def payload_variants(good):
    """good with each key missing in turn, then with each key of each wrong type in turn."""
    for key in good:
        yield {k: v for k, v in good.items() if k != key}
    for key in good:
        for wrong in WRONG_TYPES:
            yield dict(good, **{key: wrong})


class Messages(mh.MisbehavingHostTest):
    def assert_picture_kept(self, what):
        time.sleep(0.3)
        self.assertTrue(self.display.running(), what)
        self.assertTrue(self.shows(mh.ON_A), what)
        self.assertTrue(self.shows(mh.ON_B, mh.BLACK), what)

    def test_random_bytes_as_text(self):
        self.start()
        rng = random.Random(8)
        for length in (1, 2, 7, 100, 1000, 65536):
            # As valid text of random characters, and as raw bytes, mostly not valid UTF-8.
            self.host.send("".join(chr(rng.randrange(1, 0x110000)) for _ in range(length))
                           .encode("utf-8", "surrogatepass").decode("utf-8", "replace"))
            raw = bytes(rng.getrandbits(8) for _ in range(length))
            if self.display.closed_lines() == 0:
                self.host.perform(lambda ws: ws.write_frame(True, OP_TEXT, raw))
            self.assert_picture_kept("random text of %d bytes" % length)
        if self.display.closed_lines() == 0:
            self.assert_still_drawing()
        self.assert_memory_came_back()
        self.assert_clean_exit()

    def test_random_bytes_as_binary(self):
        self.start()
        rng = random.Random(9)
        for length in list(range(0, 64)) + [1000, 65536, 1 << 20]:
            self.host.send(bytes(rng.getrandbits(8) for _ in range(length)))
        time.sleep(0.5)
        self.assertTrue(self.display.running())
        self.assert_still_drawing()
        self.assert_memory_came_back()
        self.assert_clean_exit()

    def test_json_nested_a_million_levels(self):
        self.start()
        for text in ("[" * DEPTH + "]" * DEPTH,
                     '{"a":' * DEPTH + "1" + "}" * DEPTH,
                     '["updatePreferences", ' + '{"fps":' * DEPTH + "1" + "}" * DEPTH + "]",
                     "[" * DEPTH):
            self.host.send(text)
            self.assert_picture_kept("nested JSON")
        self.assert_still_drawing()
        self.assert_memory_came_back()
        self.assert_clean_exit()

    def test_missing_keys_and_wrong_types(self):
        self.start()
        for name, good in (("updatePreferences", mh.PREFERENCES), ("ofxFeatures", e2e.FEATURES)):
            for payload in payload_variants(good):
                self.host.send(json.dumps([name, payload]))
                time.sleep(0.1)
                self.assertTrue(self.display.running(), payload)
            # Payloads that are no object change nothing at all.
            for payload in NOT_OBJECTS:
                self.host.send(json.dumps([name, payload]))
            self.host.send(json.dumps([name]))
            self.assert_still_drawing()
            for payload in NOT_OBJECTS:
                self.host.send(json.dumps([name, payload]))
            self.host.send(json.dumps([name]))
            self.assert_picture_kept("%s without an object" % name)
        self.assert_memory_came_back()
        self.assert_clean_exit()


if __name__ == "__main__":
    unittest.main()
