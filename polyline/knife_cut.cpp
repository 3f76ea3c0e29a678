#include "polyline/knife_cut.h"

#include "polyline/vertex_batch.h"

namespace {

// A cut pass visits at most this many times the vertices the batch held when it began.
constexpr int32_t MaxPassGrowth = 64;

bool nearZero(double v) { return v > -1e-11 && v < 1e-11; }

bool outsideUnit(double u) { return u < 0 || u > 1; }

// Which side of the knife k1-k2 a point lies on; a point on the line is not positive.
bool positiveSide(const PolylinePoint& k1, const PolylinePoint& k2, const PolylinePoint& x) {
    return (k2.x - k1.x) * (x.y - k1.y) - (k2.y - k1.y) * (x.x - k1.x) > 0;
}

// Where the knife crosses the edge from `other` to the odd vertex, and the colour there.
void cutEdge(const PolylinePoint& k1, const PolylinePoint& k2, const PolylinePoint& other,
             const PolylineColor& otherColor, const PolylinePoint& odd, const PolylineColor& oddColor,
             bool oddRemoved, PolylinePoint& point, PolylineColor& color) {
    double g = 0;
    const IntersectResult result = intersectSegments(k1, k2, other, odd, point, nullptr, &g);
    if (result == IntersectParallel || result == IntersectCoincident) {
        // The edge runs along the knife (both ends within rounding of it) and has no crossing to
        // blend at. Cutting it at its end on the kept side removes all of the reference side, keeps
        // the far side up to that rounding and adds no new point.
        const bool otherKept = oddRemoved;
        point = otherKept ? other : odd;
        color = otherKept ? otherColor : oddColor;
        return;
    }
    float f = static_cast<float>(g);
    if (f < 0.0f) {
        f = 0.0f;
    }
    if (f > 1.0f) {
        f = 1.0f;
    }
    color.r = oddColor.r * f + otherColor.r * (1.0f - f);
    color.g = oddColor.g * f + otherColor.g * (1.0f - f);
    color.b = oddColor.b * f + otherColor.b * (1.0f - f);
    color.a = oddColor.a * f + otherColor.a * (1.0f - f);
}

void copyPolygon(const PolylinePoint* points, const PolylineColor* colors, int count, PolylinePoint* toPoints,
                 PolylineColor* toColors) {
    for (int i = 0; i < count; ++i) {
        toPoints[i] = points[i];
        toColors[i] = colors[i];
    }
}

void setVertex(VertexBatch& batch, int32_t i, const PolylinePoint& point, const PolylineColor& color) {
    batch.positions[2 * i] = static_cast<float>(point.x);
    batch.positions[2 * i + 1] = static_cast<float>(point.y);
    float* c = &batch.colors[4 * i];
    c[0] = color.r;
    c[1] = color.g;
    c[2] = color.b;
    c[3] = color.a;
}

}  // namespace

IntersectResult intersectSegments(const PolylinePoint& p1, const PolylinePoint& p2, const PolylinePoint& q1,
                                  const PolylinePoint& q2, PolylinePoint& point, double* paramP,
                                  double* paramQ) {
    const double den = (p2.x - p1.x) * (q2.y - q1.y) - (p2.y - p1.y) * (q2.x - q1.x);
    const double numP = (q2.x - q1.x) * (p1.y - q1.y) - (q2.y - q1.y) * (p1.x - q1.x);
    const double numQ = (p2.x - p1.x) * (p1.y - q1.y) - (p2.y - p1.y) * (p1.x - q1.x);
    if (nearZero(numP) && nearZero(numQ) && nearZero(den)) {
        point = {(p1.x + p2.x) * 0.5, (p1.y + p2.y) * 0.5};
        return IntersectCoincident;
    }
    if (nearZero(den)) {
        point = {0, 0};
        return IntersectParallel;
    }
    const double uP = numP / den;
    const double uQ = numQ / den;
    if (paramP) {
        *paramP = uP;
    }
    if (paramQ) {
        *paramQ = uQ;
    }
    point = {p1.x + uP * (p2.x - p1.x), p1.y + uP * (p2.y - p1.y)};
    if (outsideUnit(uP)) {
        return outsideUnit(uQ) ? IntersectOutsideBoth : IntersectOutsideFirst;
    }
    return outsideUnit(uQ) ? IntersectOutsideSecond : IntersectInside;
}

CutResult cutTriangle(const PolylinePoint& k1, const PolylinePoint& k2, const PolylinePoint& reference,
                      TriangleSplit& split) {
    const bool referencePositive = positiveSide(k1, k2, reference);
    bool removed[3];
    int32_t removedVertices = 0;
    for (int i = 0; i < 3; ++i) {
        removed[i] = positiveSide(k1, k2, split.keptPoints[i]) == referencePositive;
        removedVertices += removed[i] ? 1 : 0;
    }
    if (removedVertices == 0) {
        split.keptCount = 3;
        split.removedCount = 0;
        return CutKeepWhole;
    }
    if (removedVertices == 3) {
        copyPolygon(split.keptPoints, split.keptColors, 3, split.removedPoints, split.removedColors);
        split.removedCount = 3;
        split.keptCount = 0;
        return CutRemoveWhole;
    }

    // O is the vertex alone on its side; A and B keep their order in the triangle.
    const bool oddRemoved = removedVertices == 1;
    int odd = 0;
    while (removed[odd] != oddRemoved) {
        ++odd;
    }
    const int ia = odd == 0 ? 1 : 0;
    const int ib = odd == 2 ? 1 : 2;
    const PolylinePoint o = split.keptPoints[odd];
    const PolylinePoint a = split.keptPoints[ia];
    const PolylinePoint b = split.keptPoints[ib];
    const PolylineColor co = split.keptColors[odd];
    const PolylineColor ca = split.keptColors[ia];
    const PolylineColor cb = split.keptColors[ib];
    PolylinePoint x1;
    PolylinePoint x2;
    PolylineColor c1;
    PolylineColor c2;
    cutEdge(k1, k2, a, ca, o, co, oddRemoved, x1, c1);
    cutEdge(k1, k2, b, cb, o, co, oddRemoved, x2, c2);

    const PolylinePoint quad[4] = {a, b, x1, x2};
    const PolylineColor quadColors[4] = {ca, cb, c1, c2};
    const PolylinePoint tri[3] = {o, x1, x2};
    const PolylineColor triColors[3] = {co, c1, c2};
    if (oddRemoved) {
        copyPolygon(quad, quadColors, 4, split.keptPoints, split.keptColors);
        copyPolygon(tri, triColors, 3, split.removedPoints, split.removedColors);
        split.keptCount = 4;
        split.removedCount = 3;
        return CutKeepQuad;
    }
    copyPolygon(tri, triColors, 3, split.keptPoints, split.keptColors);
    copyPolygon(quad, quadColors, 4, split.removedPoints, split.removedColors);
    split.keptCount = 3;
    split.removedCount = 4;
    return CutKeepTriangle;
}

void cutBatch(VertexBatch& batch, const PolylinePoint& k1, const PolylinePoint& k2,
              const PolylinePoint& reference) {
    // The count is read afresh each time: triangles appended by a cut are cut as well. Rounding to
    // float can leave an appended piece straddling the knife, so pieces may split again a few times;
    // the visit limit, far above what that takes, keeps the pass finite should it never settle.
    // Only whole triangles are visited, so a count that is no multiple of 3 never reads past the arrays.
    const int64_t visitLimit = int64_t{MaxPassGrowth} * batch.count;
    for (int32_t a = 0; a + 2 < batch.count && a < visitLimit; a += 3) {
        TriangleSplit split{};
        for (int32_t i = 0; i < 3; ++i) {
            split.keptPoints[i] = vertexPoint(batch, a + i);
            split.keptColors[i] = vertexColor(batch, a + i);
        }
        split.keptCount = 3;
        const CutResult result = cutTriangle(k1, k2, reference, split);
        if (result == CutKeepQuad || result == CutKeepTriangle) {
            for (int32_t i = 0; i < 3; ++i) {
                setVertex(batch, a + i, split.keptPoints[i], split.keptColors[i]);
            }
        }
        if (result == CutKeepQuad) {
            // The quadrilateral's second triangle goes to the end of the batch.
            for (int32_t i = 1; i < 4; ++i) {
                pushPoint(batch, split.keptPoints[i], split.keptColors[i]);
            }
        } else if (result == CutRemoveWhole) {
            const PolylinePoint point = vertexPoint(batch, a);
            const PolylineColor color = vertexColor(batch, a);
            setVertex(batch, a + 1, point, color);
            setVertex(batch, a + 2, point, color);
        }
    }
}
