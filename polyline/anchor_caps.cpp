#include "polyline/anchor_caps.h"

#include "polyline/arc.h"
#include "polyline/knife_cut.h"
#include "polyline/point_math.h"
#include "polyline/vertex_batch.h"

using namespace point_math;

namespace {

void push(VertexBatch& batch, PolylinePoint p, const PolylineColor& color, bool transparent = false) {
    const double xy[2] = {p.x, p.y};
    pushVertex(batch, xy, color, transparent);
}

// Pushes the strip's last vertex again, exactly as stored, and doubles the next one, so that
// degenerate triangles join the next piece of the strip to this one.
void jumpStrip(VertexBatch& strip) {
    const int32_t last = strip.count - 1;
    const double xy[2] = {strip.positions[2 * last], strip.positions[2 * last + 1]};
    const float* c = &strip.colors[4 * last];
    pushVertex(strip, xy, PolylineColor{c[0], c[1], c[2], c[3]}, false);
    strip.jump = true;
}

bool isZero(const double v[2]) { return v[0] == 0 && v[1] == 0; }

// Half disc of radius t around p with a ring fading out to t + R, on the side that cap points to.
void buildRoundCap(VertexBatch& capBatch, PolylinePoint p, const PolylineColor& color, const EndFrame& frame,
                   const double cap[2]) {
    const PolylinePoint core = toPoint(frame.coreOffset);
    const float t = frame.coreHalfWidth;
    const float fade = frame.fadeWidth;

    // Tilt the segment direction outwards, like the cap vector, so that the shorter way between the
    // two arc ends passes the outward side.
    double tilt[2];
    for (int i = 0; i < 2; ++i) {
        const bool flip = (cap[i] > 0) != (frame.nudge[i] > 0);
        tilt[i] = flip ? -frame.nudge[i] : frame.nudge[i];
    }
    const PolylinePoint d = toPoint(tilt);
    double startVec[2];
    double endVec[2];
    store(core + d, startVec);
    store(d - core, endVec);
    const float step = arcStep(t, fade);

    const double centre[2] = {p.x, p.y};
    const PolylineColor clear{color.r, color.g, color.b, 0};
    VertexBatch arc{0, GL_TRIANGLE_STRIP, false, {}, {}};

    double fanPoint[2];
    store(p + core, fanPoint);
    emitArc(arc, centre, color, color, fanPoint, step, arcAngle(startVec, t), arcAngle(endVec, t), t, 0);
    push(arc, p - core, color);
    push(arc, p + core, color);

    jumpStrip(arc);

    const float inverseT = 1 / t;
    const float outerRadius = t + fade;
    const PolylinePoint outer{core.x * inverseT * outerRadius, core.y * inverseT * outerRadius};
    push(arc, p + core, color);
    push(arc, p + outer, color, true);
    emitArc(arc, centre, color, clear, nullptr, step, arcAngle(startVec, t), arcAngle(endVec, t), t, outerRadius);
    push(arc, p - core, color);
    push(arc, p - outer, color, true);

    appendBatch(capBatch, arc);
}

// Rectangle from the core edge out to the cap's far edge, fading along the cap and across the fringe.
// Returns its far corner on the inner side.
PolylinePoint buildFadeRectangle(VertexBatch& capBatch, PolylinePoint p, const PolylineColor& color,
                                 const EndFrame& frame, const double cap[2]) {
    const PolylinePoint core = toPoint(frame.coreOffset);
    const PolylinePoint fade = toPoint(frame.fadeOffset);
    const PolylinePoint k = toPoint(cap);
    const bool buttOrSquare = (frame.style | CapSquare) == CapSquare;
    const PolylinePoint q = buttOrSquare ? p - k : p;

    const PolylinePoint qPlus = q + core;
    const PolylinePoint qPlusPlus = qPlus + fade;
    const PolylinePoint qMinus = q - core;
    const PolylinePoint qMinusMinus = qMinus - fade;
    const PolylinePoint farPlusPlus = qPlusPlus + k;
    const PolylinePoint farMinusMinus = qMinusMinus + k;

    push(capBatch, qPlusPlus, color, true);
    push(capBatch, farPlusPlus, color, true);
    push(capBatch, qPlus, color);

    push(capBatch, farPlusPlus, color, true);
    push(capBatch, qPlus, color);
    push(capBatch, farMinusMinus, color, true);

    push(capBatch, qPlus, color);
    push(capBatch, farMinusMinus, color, true);
    push(capBatch, qMinus, color);

    push(capBatch, farMinusMinus, color, true);
    push(capBatch, qMinus, color);
    push(capBatch, qMinusMinus, color, true);
    return farMinusMinus;
}

}  // namespace

void emitAnchorCaps(const PolylinePoint points[3], const PolylineColor colors[3], const EndFrame frames[3],
                    VertexBatch& batch, const double capStart[2], const double capEnd[2]) {
    const EndFrame& joint = frames[1];
    const PolylinePoint innerStart = points[0] - toPoint(frames[0].coreOffset);
    const PolylinePoint innerEnd = points[2] - toPoint(frames[2].coreOffset);

    for (int end = 0; end < 2; ++end) {
        const bool atStart = end == 0;
        const PolylinePoint p = atStart ? points[0] : points[2];
        const PolylineColor& color = atStart ? colors[0] : colors[2];
        const EndFrame& frame = atStart ? frames[0] : frames[2];
        const double* cap = atStart ? capStart : capEnd;
        if (isZero(cap)) continue;

        // At a sharp joint the other half segment may reach over this cap; the part beyond the
        // knife line is then cut away.
        const bool cut = joint.fadeDegenerate && joint.capCut && joint.crossOnFirst != atStart;
        const PolylinePoint coreCross = toPoint(joint.coreCross);

        VertexBatch capBatch{0, GL_TRIANGLES, false, {}, {}};
        if (frame.style == CapRound) {
            buildRoundCap(capBatch, p, color, frame, cap);
            if (cut) {
                const PolylinePoint reference =
                    p - 2 * toPoint(frame.coreOffset) - toPoint(frame.fadeOffset) + toPoint(cap);
                cutBatch(capBatch, coreCross, atStart ? innerEnd : innerStart, reference);
            }
        } else {
            const PolylinePoint farInner = buildFadeRectangle(capBatch, p, color, frame, cap);
            if (cut) cutBatch(capBatch, coreCross, toPoint(joint.fadeCross), farInner);
        }
        appendBatch(batch, capBatch);
    }
}
