#!/usr/bin/python3
"""Checks the test host's ILDA reader on small files built here."""

import os
import struct
import sys
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import ilda  # noqa: E402


def section(fmt, records):
    header = struct.pack(">4s3xB8s8sHHHBx", b"ILDA", fmt, b"test", b"beamora", len(records), 0, 1, 0)
    return header + b"".join(records)


END = section(0, [])


class IldaTest(unittest.TestCase):
    def test_indexed_points_map_to_unit_square_with_y_down(self):
        data = section(0, [struct.pack(">hhhBB", -32768, 32767, 5, 0, 0),  # top left, red
                           struct.pack(">hhhBB", 32767, -32768, 0, 0, 24),  # bottom right, green
                           struct.pack(">hhhBB", 0, 0, 0, 0x40 | 0x80, 24)]) + END  # blanked, last
        (frame,) = ilda.parse_frames(data)
        self.assertEqual(frame[0], (0.0, 0.0, 1.0, 0.0, 0.0))
        self.assertEqual(frame[1], (1.0, 1.0, 0.0, 1.0, 0.0))
        self.assertAlmostEqual(frame[2][0], 0.5, places=4)
        self.assertEqual(frame[2][2:], (0.0, 0.0, 0.0))

    def test_true_colour_is_blue_green_red_and_palette_sections_apply(self):
        data = (section(5, [struct.pack(">hhBBBB", 0, 0, 0, 255, 128, 0)])
                + section(2, [struct.pack(">BBB", 10, 20, 30)])
                + section(1, [struct.pack(">hhBB", 0, 0, 0, 0)]))  # no end section: the file just ends
        true_colour, indexed = ilda.parse_frames(data)
        self.assertEqual(true_colour[0][2:], (0.0, 128 / 255, 1.0))
        self.assertEqual(indexed[0][2:], (10 / 255, 20 / 255, 30 / 255))

    def test_broken_files_are_refused(self):
        with self.assertRaises(ValueError):
            ilda.parse_frames(section(0, [b"\x00" * 8])[:-1])
        with self.assertRaises(ValueError):
            ilda.parse_frames(b"XXXX" + bytes(28))
        with self.assertRaises(ValueError):
            ilda.parse_frames(section(3, [b"\x00"]))


if __name__ == "__main__":
    unittest.main()
