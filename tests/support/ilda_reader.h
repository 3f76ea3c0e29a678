// Reads the frames of an ILDA laser image file as the test host sends them, so that tests and
// benchmarks can feed real laser frames through the display's own decoding.
#pragma once

#include <string>
#include <vector>

#include "ColorPath.h"

// The frames of the point sections of an ILDA file in format 0 (3D) or 1 (2D), with the standard
// 64-colour palette: x and y in 0..1 with y pointing down, colours in 0..1, blanked points black.
// Reading stops at a section with no records, at the end of the file, or at anything it cannot
// read; an unreadable file gives no frames.
std::vector<std::vector<ColorPoint>> readIldaFrames(const std::string& path);

// Where the ILDA sample files are: $BEAMORA_ILDA, or the shared data next to the repository.
std::string ildaSampleDirectory();
