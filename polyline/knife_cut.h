// Line intersection and the knife cut that removes everything on one side of a line from a batch.
#pragma once

#include "polyline/polyline.h"

enum IntersectResult : uint8_t {
    IntersectParallel = 0,
    IntersectInside = 1,
    IntersectCoincident = 2,
    IntersectOutsideFirst = 3,
    IntersectOutsideSecond = 4,
    IntersectOutsideBoth = 5,
};

enum CutResult : uint8_t {
    CutKeepWhole = 0,
    CutKeepQuad = 1,
    CutKeepTriangle = 2,
    CutRemoveWhole = 3,
};

// Both polygons of a cut; a quadrilateral is stored in strip order (0 1 2, then 1 2 3).
struct TriangleSplit {
    PolylinePoint keptPoints[4];
    PolylineColor keptColors[4];
    PolylinePoint removedPoints[4];
    PolylineColor removedColors[4];
    int32_t keptCount;
    int32_t removedCount;
};

IntersectResult intersectSegments(const PolylinePoint& p1, const PolylinePoint& p2, const PolylinePoint& q1,
                                  const PolylinePoint& q2, PolylinePoint& point, double* paramP,
                                  double* paramQ);

// Splits the triangle in split.keptPoints[0..2]; the part on reference's side is removed.
CutResult cutTriangle(const PolylinePoint& k1, const PolylinePoint& k2, const PolylinePoint& reference,
                      TriangleSplit& split);

// Cuts every triangle of a GL_TRIANGLES batch in place.
void cutBatch(VertexBatch& batch, const PolylinePoint& k1, const PolylinePoint& k2,
              const PolylinePoint& reference);
