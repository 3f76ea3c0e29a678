// Runs of gentle joints, drawn as continuous strips.
#pragma once

#include "polyline/polyline.h"

// Draws a run whose interior joints turn so little that they need no joint geometry: one
// cross-section per interior point and one at the middle of the last segment, joined by a core strip
// and two fade strips, with the run's ends drawn as segment pieces that carry the caps. At most
// five draw calls, however long the run.
void drawGentleRun(const PolylinePoint* points, const PolylineColor* colors, const double* widths,
                   int32_t count, const PolylineOptions* options, const PolylineRunFlags* runFlags);
