#include "polyline/arc.h"

#include "polyline/vertex_batch.h"

#include <cmath>
#include <math.h>  // sincosf

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 6.283185307179586;

// Vertex at angle a on radius: the products in float, the sums with the centre in double.
void pushOnCircle(VertexBatch& batch, const double centre[2], float radius, float cosA, float sinA,
                  const PolylineColor& color) {
    const double point[2] = {centre[0] + static_cast<double>(radius * cosA),
                             centre[1] - static_cast<double>(radius * sinA)};
    pushVertex(batch, point, color, false);
}

}  // namespace

float arcStep(float coreHalfWidth, float fadeWidth) {
    const float outerRadius = coreHalfWidth + fadeWidth;
    // Consecutive rim points lie about one chord apart on the outer circle.
    float chord = 4.2f;
    if (outerRadius <= 2.52f) {
        chord = 0.6f;
    } else if (outerRadius <= 4.33f) {
        chord = 2.8f;
    }
    return chord / outerRadius;
}

float arcAngle(const double v[2], float coreHalfWidth) {
    const float k = 1.0f / coreHalfWidth;
    double x = v[0] * k;
    const double y = v[1] * k;
    // Dividing by t rather than |v| lets a nudged offset longer than t through the clamp.
    if (x < -0.99999999999) {
        x = -0.99999999999;
    }
    if (x > 0.99999999999) {
        x = 0.99999999999;
    }
    float a = static_cast<float>(std::acos(x));
    if (y > 0) {
        a = static_cast<float>(TwoPi - a);
    }
    return a;
}

void emitArc(VertexBatch& batch, const double centre[2], const PolylineColor& firstColor,
             const PolylineColor& secondColor, const double* fanPoint, float step, float startAngle,
             float endAngle, float firstRadius, float secondRadius) {
    // Go the shorter way round.
    if (endAngle > startAngle && static_cast<double>(endAngle - startAngle) > Pi) {
        endAngle = static_cast<float>(endAngle - TwoPi);
    } else if (static_cast<double>(startAngle - endAngle) > Pi) {
        startAngle = static_cast<float>(startAngle - TwoPi);
    }
    const bool downwards = startAngle > endAngle;

    float a = startAngle;
    for (int pair = 0;; ++pair) {
        if (downwards ? endAngle > a : endAngle < a) {
            a = endAngle;
        }
        float sinA = 0;
        float cosA = 0;
        sincosf(a, &sinA, &cosA);
        pushOnCircle(batch, centre, firstRadius, cosA, sinA, firstColor);
        if (fanPoint) {
            pushVertex(batch, fanPoint, secondColor, false);
        } else {
            pushOnCircle(batch, centre, secondRadius, cosA, sinA, secondColor);
        }
        if (pair > 100) {  // 102 pairs at most
            break;
        }
        if (downwards ? !(a > endAngle) : !(a < endAngle)) {
            break;
        }
        a = downwards ? a - step : a + step;
    }
}
