#include "polyline/joint_fill.h"

#include <algorithm>
#include <cmath>

#include "polyline/arc.h"
#include "polyline/batch_storage.h"
#include "polyline/cap_geometry.h"
#include "polyline/point_math.h"
#include "polyline/vertex_batch.h"

using namespace point_math;

namespace {

struct Vertex {
    PolylinePoint point;
    PolylineColor color;
    bool transparent;
};

Vertex solid(PolylinePoint p, const PolylineColor& c) { return {p, c, false}; }
Vertex clear(PolylinePoint p, const PolylineColor& c) { return {p, c, true}; }

void triangle(VertexBatch& batch, const Vertex a, const Vertex b, const Vertex c) {
    VertexSlots slots = appendSlots(batch, 3);
    writePoint(slots, a.point, a.color, a.transparent);
    writePoint(slots, b.point, b.color, b.transparent);
    writePoint(slots, c.point, c.color, c.transparent);
}

// A fade band from the inner edge a-b out to the edge aOut-bOut, as two triangles.
void fadeBand(VertexBatch& batch, const Vertex& a, const Vertex& b, const Vertex& aOut, const Vertex& bOut) {
    triangle(batch, a, b, aOut);
    triangle(batch, b, aOut, bOut);
}

PolylineColor mix(const PolylineColor& a, const PolylineColor& b, float w) {
    return {a.r * (1 - w) + b.r * w, a.g * (1 - w) + b.g * w, a.b * (1 - w) + b.b * w, a.a * (1 - w) + b.a * w};
}

// The angles of a round joint: from the incoming outer core corner round the outside of the turn to
// the outgoing one.
ArcSamples roundJointAngles(const EndFrame& frame) {
    const float t = frame.coreHalfWidth;
    return sampleArc(arcStep(t, frame.fadeWidth), arcAngle(frame.inCoreOffset, t), arcAngle(frame.coreOffset, t));
}

// Round joint: a core fan around the joint point, or (fan point null) the ring fading out around it.
void roundJointArc(VertexBatch& batch, PolylinePoint j, const EndFrame& frame, const ArcSamples& angles,
                   const PolylineColor& first, const PolylineColor& second, const double* fanPoint) {
    const float t = frame.coreHalfWidth;
    const double centre[2] = {j.x, j.y};
    VertexBatch strip{0, GL_TRIANGLE_STRIP, false, {}, {}};
    const BatchStorage storage(strip);
    emitArc(strip, centre, first, second, fanPoint, angles, t, fanPoint ? 0 : t + frame.fadeWidth);
    appendBatch(batch, strip);
}

}  // namespace

void emitAnchorJoint(const PolylinePoint points[3], const PolylineColor colors[3], const EndFrame frames[3],
                     VertexBatch& batch, const double capStart[2], const double capEnd[2]) {
    batch.mode = GL_TRIANGLES;
    const EndFrame& startFrame = frames[0];
    const EndFrame& joint = frames[1];
    const EndFrame& endFrame = frames[2];
    const PolylineColor& c0 = colors[0];
    const PolylineColor& c1 = colors[1];
    const PolylineColor& c2 = colors[2];

    // The ends of the two half segments; a butt or square end stops one cap vector short of the end
    // point, where the cap's fade rectangle takes over.
    const EndCorners s = endCorners(points[0], startFrame, capStart);
    const EndCorners e = endCorners(points[2], endFrame, capEnd);
    const PolylinePoint j = points[1];

    // Outer core corners of the two halves, and their fade corners pushed a nudge into the joint so
    // that the fringes overlap there.
    const PolylinePoint a = j + toPoint(joint.inCoreOffset);
    const PolylinePoint aPlusPlus = a + toPoint(joint.inFadeOffset) + toPoint(startFrame.nudge);
    const PolylinePoint b = j + toPoint(joint.coreOffset);
    const PolylinePoint bPlusPlus = b + toPoint(joint.fadeOffset) - toPoint(joint.nudge);
    const PolylinePoint m = j + toPoint(joint.coreMiter);
    const PolylinePoint mPlusPlus = m + toPoint(joint.fadeMiter);
    const PolylinePoint i = joint.coreDegenerate ? toPoint(joint.coreCross) : j - toPoint(joint.coreMiter);
    const PolylinePoint iMinusMinus = j - toPoint(joint.coreMiter) - toPoint(joint.fadeMiter);
    const PolylinePoint x = toPoint(joint.coreCross);
    const PolylinePoint z = toPoint(joint.fadeCross);

    // Colour at the core crossing, by how far along its half segment the crossing lies.
    PolylineColor mixed = c1;
    if (joint.fadeDegenerate && !joint.coreDegenerate) {
        const float root = std::sqrt(joint.crossParam);
        if (joint.crossOnFirst) {
            mixed = mix(c0, c1, std::min(1.0f, root));
        } else {
            mixed = mix(c1, c2, std::min(1.0f, std::max(0.0f, 1 - root)));
        }
    }

    // Body of the two half segments.
    const bool splitAtCrossing = joint.fadeDegenerate && !joint.coreDegenerate && joint.crossParam > 0.0001f;
    if (joint.coreDegenerate) {
        triangle(batch, solid(s.plus, c0), solid(a, c1), solid(i, c1));
        triangle(batch, solid(i, c1), solid(b, c1), solid(e.plus, c2));
        if (joint.crossOnFirst) {
            triangle(batch, solid(i, c1), solid(s.plus, c0), solid(s.minus, c0));
        } else {
            triangle(batch, solid(i, c1), solid(e.plus, c2), solid(e.minus, c2));
        }
    } else if (splitAtCrossing && joint.crossOnFirst) {
        triangle(batch, solid(i, c1), solid(b, c1), solid(e.plus, c2));
        triangle(batch, solid(i, c1), solid(e.plus, c2), solid(e.minus, c2));
        triangle(batch, solid(s.plus, c0), solid(a, c1), solid(i, c1));
        triangle(batch, solid(s.plus, c0), solid(x, mixed), solid(i, c1));
        triangle(batch, solid(s.plus, c0), solid(x, mixed), solid(s.minus, c0));
    } else if (splitAtCrossing) {
        triangle(batch, solid(s.plus, c0), solid(a, c1), solid(i, c1));
        triangle(batch, solid(i, c1), solid(s.plus, c0), solid(s.minus, c0));
        triangle(batch, solid(b, c1), solid(i, c1), solid(e.plus, c2));
        triangle(batch, solid(i, c1), solid(e.plus, c2), solid(x, mixed));
        triangle(batch, solid(e.minus, c2), solid(x, mixed), solid(e.plus, c2));
    } else {
        triangle(batch, solid(s.plus, c0), solid(a, c1), solid(i, c1));
        triangle(batch, solid(i, c1), solid(s.plus, c0), solid(s.minus, c0));
        triangle(batch, solid(i, c1), solid(b, c1), solid(e.plus, c2));
        triangle(batch, solid(i, c1), solid(e.plus, c2), solid(e.minus, c2));
    }

    // Core of the joint's outer corner.
    ArcSamples roundAngles;
    if (joint.style == JointRound) roundAngles = roundJointAngles(joint);
    switch (joint.style) {
        case JointMiter:
            triangle(batch, solid(a, c1), solid(b, c1), solid(m, c1));
            triangle(batch, solid(a, c1), solid(b, c1), solid(i, c1));
            break;
        case JointBevel:
            triangle(batch, solid(a, c1), solid(b, c1), solid(i, c1));
            break;
        case JointRound: {
            double fanPoint[2];
            store(i, fanPoint);
            roundJointArc(batch, j, joint, roundAngles, c1, c1, fanPoint);
            break;
        }
        default:
            break;
    }

    // Inner fades, from the inner core edges out to the transparent edge.
    if (!joint.fadeDegenerate) {
        fadeBand(batch, solid(i, c1), solid(s.minus, c0), clear(iMinusMinus, c1), clear(s.minusMinus, c0));
        fadeBand(batch, solid(i, c1), solid(e.minus, c2), clear(iMinusMinus, c1), clear(e.minusMinus, c2));
    } else {
        // The half whose inner fade edge runs past the other half's end line fades from the crossing;
        // the other half's inner side is closed by a short fade towards the midpoint w.
        const PolylineColor& crossColor = joint.coreDegenerate ? c1 : mixed;
        const PolylinePoint& crossedMinus = joint.crossOnFirst ? s.minus : e.minus;
        const PolylinePoint& crossedMinusMinus = joint.crossOnFirst ? s.minusMinus : e.minusMinus;
        const PolylineColor& crossedColor = joint.crossOnFirst ? c0 : c2;
        const PolylinePoint& otherMinus = joint.crossOnFirst ? e.minus : s.minus;
        const PolylineColor& otherColor = joint.crossOnFirst ? c2 : c0;

        fadeBand(batch, solid(x, crossColor), solid(crossedMinus, crossedColor), clear(z, c1),
                 clear(crossedMinusMinus, crossedColor));
        if (!joint.coreDegenerate) {
            const PolylinePoint w = 0.5 * (x + otherMinus);
            triangle(batch, solid(i, c1), solid(x, mixed), clear(w, c1));
            triangle(batch, solid(i, c1), solid(otherMinus, otherColor), clear(w, c1));
        }
    }

    // Outer fades of the two halves.
    fadeBand(batch, solid(a, c1), solid(s.plus, c0), clear(aPlusPlus, c1), clear(s.plusPlus, c0));
    fadeBand(batch, solid(b, c1), solid(e.plus, c2), clear(bPlusPlus, c1), clear(e.plusPlus, c2));

    // Fade of the joint's outer corner.
    switch (joint.style) {
        case JointMiter:
            fadeBand(batch, solid(m, c1), solid(b, c1), clear(mPlusPlus, c1), clear(bPlusPlus, c1));
            fadeBand(batch, solid(m, c1), solid(a, c1), clear(mPlusPlus, c1), clear(aPlusPlus, c1));
            break;
        case JointBevel:
            fadeBand(batch, solid(a, c1), solid(b, c1), clear(aPlusPlus, c1), clear(bPlusPlus, c1));
            break;
        case JointRound:
            roundJointArc(batch, j, joint, roundAngles, c1, PolylineColor{c1.r, c1.g, c1.b, 0}, nullptr);
            break;
        default:
            break;
    }
}
