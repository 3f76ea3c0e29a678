// Arc fans and fading rings around a point, for round caps and round joints.
#pragma once

#include "polyline/polyline.h"

// Angular step for an arc of outer radius t + R.
float arcStep(float coreHalfWidth, float fadeWidth);

// Angle of the offset vector v on a circle of radius coreHalfWidth; angle a is (cos a, -sin a).
float arcAngle(const double v[2], float coreHalfWidth);

// Pushes pairs (rim point, fan point or outer point) from startAngle to endAngle the shorter way,
// at most 102 pairs. fanPoint may be null, then the second vertex lies on secondRadius.
void emitArc(VertexBatch& batch, const double centre[2], const PolylineColor& firstColor,
             const PolylineColor& secondColor, const double* fanPoint, float step, float startAngle,
             float endAngle, float firstRadius, float secondRadius);
