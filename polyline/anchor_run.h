// Runs of sharp joints, drawn anchor by anchor into one batch.
#pragma once

#include "polyline/polyline.h"

// Point, colour and width at the start (fraction 0) or middle (fraction 0.5) of segment `segment`,
// from point segment to point segment + 1. runFlags may be null; its singleColor and singleWidth
// make every point take colors[0] and widths[0].
void segmentPointAt(const PolylinePoint* points, const PolylineColor* colors, const double* widths,
                    const PolylineRunFlags* runFlags, double fraction, int32_t segment, PolylinePoint& point,
                    PolylineColor& color, double& width);

// Draws a run with one draw call: one anchor per interior point, consecutive anchors meeting at the
// middle of the segment between their joints; a run of two points is drawn as one segment.
void drawAnchorRun(const PolylinePoint* points, const PolylineColor* colors, const double* widths,
                   int32_t count, const PolylineOptions* options, const PolylineRunFlags* runFlags);
