// An anchor holding one segment from a to b, as tessellateSegment reads it.
#pragma once

#include "polyline/anchor.h"

inline Anchor segmentAnchor(PolylinePoint a, PolylinePoint b, const PolylineColor& colorA,
                            const PolylineColor& colorB, double widthA, double widthB) {
    Anchor anchor;
    anchor.points[0] = a;
    anchor.points[1] = b;
    anchor.colors[0] = colorA;
    anchor.colors[1] = colorB;
    anchor.widths[0] = widthA;
    anchor.widths[1] = widthB;
    return anchor;
}
