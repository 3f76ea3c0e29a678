// Double-precision vector arithmetic on PolylinePoint for the renderer's geometry. Each operator is one
// rounding step per component, so an expression keeps the order in which it is written.
#pragma once

#include "polyline/polyline.h"

namespace point_math {

inline PolylinePoint operator+(PolylinePoint a, PolylinePoint b) { return {a.x + b.x, a.y + b.y}; }
inline PolylinePoint operator-(PolylinePoint a, PolylinePoint b) { return {a.x - b.x, a.y - b.y}; }
inline PolylinePoint operator-(PolylinePoint a) { return {-a.x, -a.y}; }
inline PolylinePoint operator*(double s, PolylinePoint a) { return {s * a.x, s * a.y}; }

inline PolylinePoint toPoint(const double v[2]) { return {v[0], v[1]}; }

// A cap vector of zero means no cap at that end.
inline bool isZero(const double v[2]) { return v[0] == 0 && v[1] == 0; }

inline void store(PolylinePoint p, double out[2]) {
    out[0] = p.x;
    out[1] = p.y;
}

inline double dot(PolylinePoint a, PolylinePoint b) { return a.x * b.x + a.y * b.y; }
inline double cross(PolylinePoint a, PolylinePoint b) { return a.x * b.y - a.y * b.x; }

}  // namespace point_math
