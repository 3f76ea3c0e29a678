#include "polyline/anchor_tessellation.h"

#include <cmath>

#include "polyline/anchor_caps.h"
#include "polyline/joint_fill.h"
#include "polyline/knife_cut.h"
#include "polyline/point_math.h"
#include "polyline/segment.h"
#include "polyline/segment_frame.h"

using namespace point_math;

namespace {

// Below this sum of joint width and feather factor an anchor is drawn as two plain segments.
constexpr double ThinThreshold = 1.6;
// With the miter style, arms meeting at about 11.65 degrees or less get a bevel instead.
constexpr double BevelCosine = 0.979386;
// Arms within about 0.81 degrees of a straight line meet without a corner.
constexpr double StraightCosine = -0.9999;
constexpr double Epsilon = 1e-11;

// Offsets, direction, t and R of the segment p to q at width w, never snapped.
struct SideFrame {
    PolylinePoint core;
    PolylinePoint fade;
    PolylinePoint direction;
    double coreHalfWidth;
    double fadeWidth;
};

SideFrame sideFrame(PolylinePoint p, PolylinePoint q, const PolylineOptions& options, double width) {
    double core[2];
    double fade[2];
    double direction[2];
    SideFrame frame{};
    computeSegmentFrame(p, q, core, fade, direction, options, width, &frame.fadeWidth, &frame.coreHalfWidth,
                        nullptr, false);
    frame.core = toPoint(core);
    frame.fade = toPoint(fade);
    frame.direction = toPoint(direction);
    return frame;
}

// Both components negated unless v points along d (a zero or NaN product negates).
PolylinePoint orient(PolylinePoint v, PolylinePoint d) { return dot(v, d) > 0 ? v : -v; }

// Each component negated where its sign (above zero or not) differs from that of g's component.
PolylinePoint signMatch(PolylinePoint v, PolylinePoint g) {
    return {(v.x > 0) != (g.x > 0) ? -v.x : v.x, (v.y > 0) != (g.y > 0) ? -v.y : v.y};
}

PolylinePoint unitOrAsIs(PolylinePoint v) {
    const double length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > Epsilon ? PolylinePoint{v.x / length, v.y / length} : v;
}

// Side of p relative to the line through a and b.
bool sideOf(PolylinePoint p, PolylinePoint a, PolylinePoint b) { return cross(a - p, b - p) >= 0; }

void clearVectors(EndFrame& frame) {
    for (double* v : {frame.coreMiter, frame.fadeMiter, frame.coreOffset, frame.fadeOffset, frame.nudge,
                      frame.inCoreOffset, frame.inFadeOffset, frame.coreCross, frame.fadeCross}) {
        v[0] = 0;
        v[1] = 0;
    }
}

void shiftDown(Anchor& anchor) {
    for (int i = 0; i < 2; ++i) {
        anchor.points[i] = anchor.points[i + 1];
        anchor.colors[i] = anchor.colors[i + 1];
        anchor.widths[i] = anchor.widths[i + 1];
    }
}

struct Probe {
    IntersectResult result = IntersectParallel;
    PolylinePoint point{0, 0};
    double paramQ = 0;  // stays 0 when the lines do not cross

    bool inside() const { return result == IntersectInside; }
};

Probe probe(PolylinePoint p1, PolylinePoint p2, PolylinePoint q1, PolylinePoint q2) {
    Probe found;
    found.result = intersectSegments(p1, p2, q1, q2, found.point, nullptr, &found.paramQ);
    return found;
}

}  // namespace

void tessellateAnchor(Anchor& anchor, const PolylineOptions* options, bool capAtStart, bool capAtEnd) {
    PolylineOptions copy = options ? *options : PolylineOptions{};
    for (EndFrame& frame : anchor.frames) clearVectors(frame);
    EndFrame& startFrame = anchor.frames[0];
    EndFrame& joint = anchor.frames[1];
    EndFrame& endFrame = anchor.frames[2];
    joint.crossOnFirst = false;
    joint.crossParam = 0;
    joint.capCut = false;
    anchor.capStart[0] = anchor.capStart[1] = 0;
    anchor.capEnd[0] = anchor.capEnd[1] = 0;
    anchor.batch.mode = GL_TRIANGLES;

    const uint8_t cap = copy.cap;
    const uint8_t jointCap = copy.joint == JointRound ? CapRound : CapButt;
    const double* w = anchor.widths;

    // A thin line needs no joint geometry: two plain segments, no cap at the joint between them.
    const double feather = copy.feather ? copy.featherFactor : 0;
    if (feather + w[1] < ThinThreshold) {
        tessellateSegment(anchor, &copy, capAtStart, false, jointCap);
        copy.cap = jointCap;
        shiftDown(anchor);
        tessellateSegment(anchor, &copy, false, capAtEnd, cap);
        return;
    }

    // Thin widths fade by alpha instead of narrowing the core further.
    for (int i = 0; i < 3; ++i) {
        if (w[i] >= 0 && w[i] < 1) anchor.colors[i].a = static_cast<float>(anchor.colors[i].a * w[i]);
    }

    const bool featherCaps = copy.feather && !copy.noCapFeather;
    const PolylinePoint j = anchor.points[1];

    // Start frame, and the incoming half at the joint width as the joint frame's incoming offsets.
    {
        const PolylinePoint s = anchor.points[0];
        const PolylinePoint e = anchor.points[2];
        SideFrame start = sideFrame(s, j, copy, w[0]);
        const SideFrame atJoint = w[1] == w[0] ? start : sideFrame(s, j, copy, w[1]);
        start.fade = orient(start.fade, j - e);
        start.core = signMatch(start.core, start.fade);

        store(start.core, startFrame.coreOffset);
        store(start.fade, startFrame.fadeOffset);
        store(start.direction, startFrame.nudge);
        startFrame.coreHalfWidth = static_cast<float>(start.coreHalfWidth);
        startFrame.fadeWidth = static_cast<float>(start.fadeWidth);
        startFrame.coreDegenerate = false;
        startFrame.fadeDegenerate = false;
        startFrame.style = cap;
        store(atJoint.core, joint.inCoreOffset);
        store(atJoint.fade, joint.inFadeOffset);

        if (capAtStart) {
            if (cap == CapSquare) {
                anchor.points[0] = s - (start.coreHalfWidth + start.fadeWidth) * start.direction;
            }
            const PolylinePoint capVector = featherCaps ? copy.featherFactor * -start.direction : -start.direction;
            store(capVector, anchor.capStart);
        }
    }

    if (capAtEnd) {
        const PolylinePoint e = anchor.points[2];
        const SideFrame end = sideFrame(j, e, copy, w[2]);
        if (cap == CapSquare) anchor.points[2] = e + (end.coreHalfWidth + end.fadeWidth) * end.direction;
        store(end.direction, endFrame.nudge);
        store(featherCaps ? copy.featherFactor * end.direction : end.direction, anchor.capEnd);
    }

    // Butt and square ends: the half segments stop one cap vector short, where the cap's fade
    // rectangle lies.
    PolylinePoint s1 = anchor.points[0];
    PolylinePoint e1 = anchor.points[2];
    if ((cap | CapSquare) == CapSquare) {
        s1 = s1 - toPoint(anchor.capStart);
        e1 = e1 - toPoint(anchor.capEnd);
    }

    // The two half segments at both of their ends.
    const bool equalWidths = w[0] == w[1] && w[1] == w[2];
    SideFrame inStart = sideFrame(s1, j, copy, w[0]);
    SideFrame inJoint = equalWidths ? inStart : sideFrame(s1, j, copy, w[1]);
    SideFrame outJoint = sideFrame(j, e1, copy, w[1]);
    SideFrame outEnd = equalWidths ? outJoint : sideFrame(j, e1, copy, w[2]);
    store(outJoint.direction, joint.nudge);
    joint.coreHalfWidth = static_cast<float>(outJoint.coreHalfWidth);
    joint.fadeWidth = static_cast<float>(outJoint.fadeWidth);
    joint.coreDegenerate = false;
    joint.fadeDegenerate = false;

    // c is -1 for a straight line and +1 for a line that turns back on itself.
    const double c = -dot(unitOrAsIs(j - s1), unitOrAsIs(e1 - j));
    const bool fullReversal = c - 1 > -Epsilon && c - 1 < Epsilon;

    // Round pieces, and bevels of obtuse joints, need the fade corners to overlap by a hair only.
    if (copy.joint == JointRound || (copy.joint == JointBevel && c < 0) ||
        (copy.joint != JointBevel && cap == CapRound)) {
        for (EndFrame& frame : anchor.frames) store(0.01 * toPoint(frame.nudge), frame.nudge);
    }

    // Turn every offset to the outer side of the turn.
    inStart.core = orient(inStart.core, j - e1);
    inStart.fade = signMatch(inStart.fade, inStart.core);
    inJoint.core = orient(inJoint.core, j - e1);
    inJoint.fade = signMatch(inJoint.fade, inJoint.core);
    store(signMatch(toPoint(joint.inCoreOffset), inJoint.core), joint.inCoreOffset);
    store(signMatch(toPoint(joint.inFadeOffset), inJoint.core), joint.inFadeOffset);
    outJoint.core = orient(outJoint.core, j - s1);
    outJoint.fade = signMatch(outJoint.fade, outJoint.core);
    store(outJoint.core, joint.coreOffset);
    store(outJoint.fade, joint.fadeOffset);
    outEnd.core = orient(outEnd.core, j - s1);
    outEnd.fade = signMatch(outEnd.fade, outEnd.core);

    const PolylinePoint kA = inStart.core, fA = inStart.fade;
    const PolylinePoint kB = inJoint.core, fB = inJoint.fade;
    const PolylinePoint kC = outJoint.core, fC = outJoint.fade;
    const PolylinePoint kD = outEnd.core, fD = outEnd.fade;

    // Miter point: where the two outer core edges cross, taken as whole lines.
    PolylinePoint miter;
    const bool parallel = intersectSegments(s1 + kA, j + kB, j + kC, e1 + kD, miter, nullptr, nullptr) ==
                          IntersectParallel;
    if (parallel) {
        store(kC, joint.coreMiter);
        store(fC, joint.fadeMiter);
    } else {
        store(miter - j, joint.coreMiter);
        store((outJoint.fadeWidth / outJoint.coreHalfWidth) * (miter - j), joint.fadeMiter);
    }

    // Inner probes: does an inner edge of one half run past the far end line of the other half?
    const Probe probe1 = probe(e1 + kD + fD, e1 - kD - fD, s1 - kA - fA, j - kB - fB);
    const Probe probe2 = probe(s1 + kA + fA, s1 - kA - fA, e1 - kD - fD, j - kC - fC);
    const Probe probe3 = probe(e1 + kD, e1 - kD, s1 - kA, j - kB);
    const Probe probe4 = probe(s1 + kA, s1 - kA, e1 - kD, j - kC);

    // A line that runs back on itself is drawn as the longer of its two halves alone.
    if (fullReversal) {
        copy.noCapFeather = true;
        if (probe3.inside()) {
            tessellateSegment(anchor, &copy, true, capAtEnd, jointCap);
        } else {
            copy.cap = jointCap;
            shiftDown(anchor);
            tessellateSegment(anchor, &copy, true, capAtEnd, cap);
        }
        return;
    }

    // The inner fade edge of one half runs past the other half's end line.
    const PolylinePoint fadeEdgeStart = s1 - kA - fA;
    const PolylinePoint fadeEdgeEnd = j - kB - fB;
    const auto aboveFadeEdge = [&](PolylinePoint p) {
        return cross(fadeEdgeEnd - fadeEdgeStart, p - fadeEdgeStart) > 0;
    };
    if ((probe1.inside() || probe2.inside()) && aboveFadeEdge(e1 - kD - fD) == aboveFadeEdge(j - kC - fC)) {
        const bool first = probe1.inside();
        joint.fadeDegenerate = true;
        joint.capCut = false;
        joint.crossOnFirst = first;
        store(first ? probe3.point : probe4.point, joint.coreCross);
        store(first ? probe1.point : probe2.point, joint.fadeCross);
        joint.crossParam = static_cast<float>(first ? probe3.paramQ : probe4.paramQ);
        if (joint.crossParam < 0) joint.crossParam = 1e-4f;

        // Does the cap at the crossed half's far end reach over the other half too?
        PolylinePoint sx = anchor.points[0];
        PolylinePoint ex = anchor.points[2];
        if (cap == CapRound) {
            sx = sx + toPoint(anchor.capStart);
            ex = ex + toPoint(anchor.capEnd);
        }
        PolylinePoint capCross;
        const IntersectResult capProbe =
            first ? intersectSegments(ex + kD + fD, ex - kD, sx - kA - fA, j - kB - fB, capCross, nullptr, nullptr)
                  : intersectSegments(sx + kA + fA, sx - kA, ex - kD - fD, j - kC - fC, capCross, nullptr, nullptr);
        if (capProbe == IntersectInside) {
            joint.capCut = true;
            store(capCross, joint.fadeCross);
        }
    }

    // The inner core edge of one half runs past the other half's end line.
    if (probe3.inside() || probe4.inside()) {
        const Probe& crossing = probe3.inside() ? probe3 : probe4;
        joint.coreDegenerate = true;
        joint.crossOnFirst = probe3.inside();
        store(crossing.point, joint.coreCross);
        joint.crossParam = static_cast<float>(crossing.paramQ);
    }

    joint.style = copy.joint == JointMiter && c >= BevelCosine ? uint8_t{JointBevel} : copy.joint;

    // A straight joint has no outer corner: both halves share the joint's offsets.
    if (c < StraightCosine || parallel) {
        const PolylinePoint f0 = toPoint(startFrame.fadeOffset);
        PolylinePoint fade = toPoint(joint.fadeOffset);
        if (sideOf(j + f0, j, s1) != sideOf(j + fade, j, s1)) fade = -fade;
        const PolylinePoint core = signMatch(toPoint(joint.coreOffset), fade);
        store(fade, joint.fadeOffset);
        store(core, joint.coreOffset);
        store(core, joint.coreMiter);
        store(fade, joint.fadeMiter);
        store(signMatch(toPoint(joint.inCoreOffset), core), joint.inCoreOffset);
        store(signMatch(toPoint(joint.inFadeOffset), core), joint.inFadeOffset);
        joint.style = JointMiter;
    }

    // End frame, on the side that the joint's outgoing fade took.
    {
        const PolylinePoint e = anchor.points[2];
        const SideFrame end = sideFrame(j, e, copy, w[2]);
        const PolylinePoint jointFade = toPoint(joint.fadeOffset);
        PolylinePoint fade = end.fade;
        if (sideOf(j + jointFade, j, e) != sideOf(j + fade, j, e)) fade = -fade;
        store(signMatch(end.core, fade), endFrame.coreOffset);
        store(fade, endFrame.fadeOffset);
        endFrame.coreHalfWidth = static_cast<float>(end.coreHalfWidth);
        endFrame.fadeWidth = static_cast<float>(end.fadeWidth);
        endFrame.coreDegenerate = false;
        endFrame.fadeDegenerate = false;
        endFrame.style = cap;
    }

    // Caps first, so that the body and the joint fill are drawn over them.
    if (capAtStart || capAtEnd) {
        emitAnchorCaps(anchor.points, anchor.colors, anchor.frames, anchor.batch, anchor.capStart, anchor.capEnd);
    }
    emitAnchorJoint(anchor.points, anchor.colors, anchor.frames, anchor.batch, anchor.capStart, anchor.capEnd);
}
