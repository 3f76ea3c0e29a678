// One straight segment: core band, fading fringes on both sides, and caps at its ends.
#pragma once

#include "polyline/anchor.h"

// endCapStyle 255 keeps the options' cap at the end.
constexpr uint8_t KeepCapStyle = 255;

// Tessellates the segment from anchor.points[0] to anchor.points[1] into anchor.batch.
void tessellateSegment(Anchor& anchor, const PolylineOptions* options, bool capAtStart, bool capAtEnd,
                       uint8_t endCapStyle);

// Writes the triangles of a segment with prepared end frames and cap vectors into batch.
void emitSegment(const PolylinePoint points[2], const PolylineColor colors[2], const EndFrame frames[2],
                 VertexBatch& batch, const double capStart[2], const double capEnd[2]);
