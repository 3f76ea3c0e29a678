// Arc fans and fading rings around a point, for round caps and round joints.
#pragma once

#include "polyline/polyline.h"

// An arc has at most this many pairs of vertices; a longer one stops short of its end angle.
constexpr int32_t MaxArcPairs = 102;

// The angles of an arc's pairs as cosine and sine. A fan and the ring around it step through the
// same angles, so one sampling serves both.
struct ArcSamples {
    int32_t count = 0;
    float cosines[MaxArcPairs];
    float sines[MaxArcPairs];
};

// Angular step for an arc of outer radius t + R.
float arcStep(float coreHalfWidth, float fadeWidth);

// Angle of the offset vector v on a circle of radius coreHalfWidth; angle a is (cos a, -sin a).
float arcAngle(const double v[2], float coreHalfWidth);

// The angles from startAngle to endAngle the shorter way, step by step, the last one exactly at
// endAngle unless the pair limit comes first.
ArcSamples sampleArc(float step, float startAngle, float endAngle);

// Pushes one pair per sample: a rim point on firstRadius, then fanPoint or, when fanPoint is null, the
// point on secondRadius at the same angle.
void emitArc(VertexBatch& batch, const double centre[2], const PolylineColor& firstColor,
             const PolylineColor& secondColor, const double* fanPoint, const ArcSamples& samples,
             float firstRadius, float secondRadius);

// Samples the arc and pushes its pairs.
void emitArc(VertexBatch& batch, const double centre[2], const PolylineColor& firstColor,
             const PolylineColor& secondColor, const double* fanPoint, float step, float startAngle,
             float endAngle, float firstRadius, float secondRadius);
