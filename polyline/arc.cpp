/*
 * Builds the arcs of round caps and joints: arcStep picks an angular step from the outer radius,
 * arcAngle turns an offset vector into an angle, sampleArc walks between two angles into an
 * ArcSamples, and emitArc turns those samples into vertex pairs in a batch. Because sampling is
 * separate, a caller can emit the same angles twice, first as a fan and then as the ring around
 * it. Angle a maps to (cos a, -sin a), which is why emitArc subtracts the sine term.
 */
#include "polyline/arc.h"

#include "polyline/vertex_batch.h"

#include <cmath>
#include <math.h>  // sincosf

namespace {

constexpr double Pi = 3.141592653589793;
constexpr double TwoPi = 6.283185307179586;

// Coordinate on a circle: the product in float, the sum with the centre in double.
float onCircle(double centre, float radius, float cosOrSin, bool negated) {
    const double offset = static_cast<double>(radius * cosOrSin);
    return static_cast<float>(negated ? centre - offset : centre + offset);
}

}  // namespace

float arcStep(float coreHalfWidth, float fadeWidth) {
    const float outerRadius = coreHalfWidth + fadeWidth;
    // Consecutive rim points lie about one chord apart on the outer circle.
    float chord = 4.2f;
    // Tiers by outer radius: t = 1, R = 1 gives 2 ≤ 2.52, chord 0.6, step 0.3 radians; t = 3, R =
    // 1 gives 2.8 / 4 = 0.7; t = 10, R = 1 gives 4.2 / 11 ≈ 0.38.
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
    // acos yields [0, π]; a positive y means sin a is negative under (cos a, -sin a), so the angle
    // is mirrored into (π, 2π): v = (0, t) gives π/2, then 3π/2.
    float a = static_cast<float>(std::acos(x));
    if (y > 0) {
        a = static_cast<float>(TwoPi - a);
    }
    return a;
}

ArcSamples sampleArc(float step, float startAngle, float endAngle) {
    // Go the shorter way round.
    if (endAngle > startAngle && static_cast<double>(endAngle - startAngle) > Pi) {
        endAngle = static_cast<float>(endAngle - TwoPi);
    } else if (static_cast<double>(startAngle - endAngle) > Pi) {
        startAngle = static_cast<float>(startAngle - TwoPi);
    }
    const bool downwards = startAngle > endAngle;

    ArcSamples samples;
    float a = startAngle;
    for (;;) {
        // Clamping an overshoot puts the last sample exactly on endAngle: step 0.3 from 0 to 1
        // yields 0, 0.3, 0.6, 0.9, 1.0, five samples; equal angles give one sample.
        if (downwards ? endAngle > a : endAngle < a) {
            a = endAngle;
        }
        sincosf(a, &samples.sines[samples.count], &samples.cosines[samples.count]);
        ++samples.count;
        if (samples.count == MaxArcPairs || (downwards ? !(a > endAngle) : !(a < endAngle))) {
            break;
        }
        a = downwards ? a - step : a + step;
    }
    return samples;
}

void emitArc(VertexBatch& batch, const double centre[2], const PolylineColor& firstColor,
             const PolylineColor& secondColor, const double* fanPoint, const ArcSamples& samples,
             float firstRadius, float secondRadius) {
    // A jump left set by the caller doubles the first rim point.
    const bool jump = batch.jump;
    // The flag is consumed so that only this arc's first rim point is doubled, and the slot count
    // below must match the writes: two per sample plus that extra point.
    batch.jump = false;
    VertexSlots slots = appendSlots(batch, 2 * samples.count + (jump ? 1 : 0));
    const float fanX = fanPoint ? static_cast<float>(fanPoint[0]) : 0;
    const float fanY = fanPoint ? static_cast<float>(fanPoint[1]) : 0;
    for (int32_t k = 0; k < samples.count; ++k) {
        const float cosA = samples.cosines[k];
        const float sinA = samples.sines[k];
        const float rimX = onCircle(centre[0], firstRadius, cosA, false);
        const float rimY = onCircle(centre[1], firstRadius, sinA, true);
        writeVertex(slots, rimX, rimY, firstColor, firstColor.a);
        if (k == 0 && jump) {
            writeVertex(slots, rimX, rimY, firstColor, firstColor.a);
        }
        if (fanPoint) {
            writeVertex(slots, fanX, fanY, secondColor, secondColor.a);
        } else {
            writeVertex(slots, onCircle(centre[0], secondRadius, cosA, false),
                        onCircle(centre[1], secondRadius, sinA, true), secondColor, secondColor.a);
        }
    }
}

void emitArc(VertexBatch& batch, const double centre[2], const PolylineColor& firstColor,
             const PolylineColor& secondColor, const double* fanPoint, float step, float startAngle,
             float endAngle, float firstRadius, float secondRadius) {
    emitArc(batch, centre, firstColor, secondColor, fanPoint, sampleArc(step, startAngle, endAngle), firstRadius,
            secondRadius);
}
