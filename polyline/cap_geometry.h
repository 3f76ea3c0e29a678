// Geometry shared by the caps of a lone segment and the outer caps of an anchor: the corners at the
// end of a segment body, and the round cap.
#pragma once

#include "polyline/anchor.h"
#include "polyline/point_math.h"

// Corners at one end of a segment body. A butt or square end stops one cap vector short of the end
// point (the base); the cap's rectangle reaches from there out to the far corners.
struct EndCorners {
    PolylinePoint plus;           // base + core offset
    PolylinePoint plusPlus;       // plus + fade offset
    PolylinePoint minus;          // base - core offset
    PolylinePoint minusMinus;     // minus - fade offset
    PolylinePoint farPlusPlus;    // plusPlus + cap vector
    PolylinePoint farMinusMinus;  // minusMinus + cap vector
};

inline EndCorners endCorners(PolylinePoint end, const EndFrame& frame, const double cap[2]) {
    using namespace point_math;
    const bool buttOrSquare = (frame.style | CapSquare) == CapSquare;
    const PolylinePoint base = buttOrSquare ? end - toPoint(cap) : end;
    EndCorners corners;
    corners.plus = base + toPoint(frame.coreOffset);
    corners.plusPlus = corners.plus + toPoint(frame.fadeOffset);
    corners.minus = base - toPoint(frame.coreOffset);
    corners.minusMinus = corners.minus - toPoint(frame.fadeOffset);
    corners.farPlusPlus = corners.plusPlus + toPoint(cap);
    corners.farMinusMinus = corners.minusMinus + toPoint(cap);
    return corners;
}

// Half disc at end on the side the cap vector points to: a core fan out to t, then a ring fading
// from t to t + R, built as one strip and appended to batch (GL_TRIANGLES).
void emitRoundCap(VertexBatch& batch, PolylinePoint end, const PolylineColor& color, const EndFrame& frame,
                  const double cap[2]);
