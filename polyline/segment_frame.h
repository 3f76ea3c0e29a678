// The width table (line width to core half-thickness t and fade width R) and the offsets of a segment.
#pragma once

#include "polyline/polyline.h"

// t and R for a nominal full line width w, before feathering.
void widthTable(double width, double& coreHalfWidth, double& fadeWidth);

// Offsets of the segment p1-p2 at the given width. Every out-parameter but p1 and p2 may be null.
// With snap set, thin axis-parallel segments on whole pixels move to pixel centres (p1, p2 change).
void computeSegmentFrame(PolylinePoint& p1, PolylinePoint& p2, double* coreOffset, double* fadeOffset,
                         double* direction, const PolylineOptions& options, double width,
                         double* fadeWidth, double* coreHalfWidth, float* length, bool snap);
