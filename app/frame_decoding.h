// Turns a binary frame message into the lit strokes that the display draws.
//
// Message layout: a 4-byte header (ignored), then records of five little-endian float32 values
// x, y, r, g, b. A partial record at the end is ignored.
#pragma once

#include <cstdint>
#include <vector>

#include "ColorPath.h"

// Decodes one whole message. A stroke ends at every blank point (channel sum zero) and at every
// turn of more than a quarter turn; a point repeating the previous position is dropped.
std::vector<ColorPath> decodePaths(const std::vector<uint8_t>& message);

// Appends path, growing the list to the larger of twice its capacity and one more path. Taken by
// value, so a path of the list itself is copied before the list grows.
void appendPath(std::vector<ColorPath>& list, ColorPath path);
