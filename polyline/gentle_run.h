// Runs of gentle joints, drawn as continuous strips.
#pragma once

#include "polyline/polyline.h"

void drawGentleRun(const PolylinePoint* points, const PolylineColor* colors, const double* widths,
                   int32_t count, const PolylineOptions* options, const PolylineRunFlags* runFlags);
