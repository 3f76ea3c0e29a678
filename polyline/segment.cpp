#include "polyline/segment.h"

#include "polyline/batch_storage.h"
#include "polyline/cap_geometry.h"
#include "polyline/point_math.h"
#include "polyline/segment_frame.h"
#include "polyline/vertex_batch.h"

#include <GL/gl.h>

#include <cmath>

namespace {

constexpr bool Clear = true;

// Rectangle from the core edge (opaque) out to the cap's outer edge (clear), with the side fades' corners.
void emitRectangleCap(VertexBatch& strip, const EndCorners& corners, const PolylineColor color) {
    VertexSlots slots = appendSlots(strip, 6);
    writePoint(slots, corners.minusMinus, color, Clear);
    writePoint(slots, corners.farMinusMinus, color, Clear);
    writePoint(slots, corners.minus, color);
    writePoint(slots, corners.farPlusPlus, color, Clear);
    writePoint(slots, corners.plus, color);
    writePoint(slots, corners.plusPlus, color, Clear);
}

void fillFrame(EndFrame& frame, const double coreOffset[2], const double fadeOffset[2], const double direction[2],
               double coreHalfWidth, double fadeWidth, uint8_t style) {
    for (int i = 0; i < 2; ++i) {
        frame.coreOffset[i] = coreOffset[i];
        frame.fadeOffset[i] = fadeOffset[i];
        frame.nudge[i] = 0.01 * direction[i];
    }
    frame.coreHalfWidth = static_cast<float>(coreHalfWidth);
    frame.fadeWidth = static_cast<float>(fadeWidth);
    frame.coreDegenerate = false;
    frame.fadeDegenerate = false;
    frame.style = style;
}

}  // namespace

void tessellateSegment(Anchor& anchor, const PolylineOptions* options, bool capAtStart, bool capAtEnd,
                       uint8_t endCapStyle) {
    const PolylineOptions opts = options ? *options : PolylineOptions{};
    PolylinePoint points[2] = {anchor.points[0], anchor.points[1]};
    PolylineColor colors[2] = {anchor.colors[0], anchor.colors[1]};
    EndFrame frames[2];

    // Lines thinner than one pixel fade by their width.
    for (int i = 0; i < 2; ++i) {
        const double w = anchor.widths[i];
        if (w >= 0 && w < 1) {
            colors[i].a = static_cast<float>(colors[i].a * (w - std::trunc(w)));
        }
    }

    double coreOffset[2];
    double fadeOffset[2];
    double d[2];
    double t = 0;
    double r = 0;
    computeSegmentFrame(points[0], points[1], coreOffset, fadeOffset, d, opts, anchor.widths[0], &r, &t, nullptr,
                        true);

    const bool featherCaps = opts.feather && !opts.noCapFeather;
    const auto capVector = [&](double sign, double out[2]) {
        for (int i = 0; i < 2; ++i) {
            out[i] = sign * d[i];
            if (featherCaps) {
                out[i] = out[i] * opts.featherFactor;
            }
        }
    };

    uint8_t style = opts.cap;
    double capStart[2] = {0, 0};
    if (capAtStart) {
        if (style == CapSquare) {
            const double extension = t + r;
            points[0].x = points[0].x - extension * d[0];
            points[0].y = points[0].y - extension * d[1];
        }
        capVector(-1, capStart);
    }
    fillFrame(frames[0], coreOffset, fadeOffset, d, t, r, style);

    if (!(anchor.widths[1] == anchor.widths[0])) {
        computeSegmentFrame(points[0], points[1], coreOffset, fadeOffset, d, opts, anchor.widths[1], &r, &t,
                            nullptr, true);
    }
    if (endCapStyle != KeepCapStyle) {
        style = endCapStyle;
    }
    double capEnd[2] = {0, 0};
    if (capAtEnd) {
        if (style == CapSquare) {
            const double extension = t + r;
            points[1].x = points[1].x + extension * d[0];
            points[1].y = points[1].y + extension * d[1];
        }
        capVector(1, capEnd);
    }
    fillFrame(frames[1], coreOffset, fadeOffset, d, t, r, style);

    emitSegment(points, colors, frames, anchor.batch, capStart, capEnd);
}

void emitSegment(const PolylinePoint points[2], const PolylineColor colors[2], const EndFrame frames[2],
                 VertexBatch& batch, const double capStart[2], const double capEnd[2]) {
    batch.mode = GL_TRIANGLES;

    // Butt and square ends stop one cap vector short; the cap rectangle fills that strip.
    const EndCorners ends[2] = {endCorners(points[0], frames[0], capStart), endCorners(points[1], frames[1], capEnd)};
    const EndCorners& start = ends[0];
    const EndCorners& end = ends[1];
    const PolylineColor s = colors[0];
    const PolylineColor e = colors[1];

    VertexSlots slots = appendSlots(batch, 18);
    // Core.
    writePoint(slots, start.plus, s);
    writePoint(slots, start.minus, s);
    writePoint(slots, end.plus, e);
    writePoint(slots, start.minus, s);
    writePoint(slots, end.plus, e);
    writePoint(slots, end.minus, e);
    // Fade on the side of +coreOffset.
    writePoint(slots, start.plus, s);
    writePoint(slots, start.plusPlus, s, Clear);
    writePoint(slots, end.plus, e);
    writePoint(slots, start.plusPlus, s, Clear);
    writePoint(slots, end.plus, e);
    writePoint(slots, end.plusPlus, e, Clear);
    // Fade on the other side.
    writePoint(slots, start.minus, s);
    writePoint(slots, start.minusMinus, s, Clear);
    writePoint(slots, end.minus, e);
    writePoint(slots, start.minusMinus, s, Clear);
    writePoint(slots, end.minus, e);
    writePoint(slots, end.minusMinus, e, Clear);

    for (int i = 0; i < 2; ++i) {
        const double* capVector = i == 0 ? capStart : capEnd;
        if (point_math::isZero(capVector)) {
            continue;
        }
        if (frames[i].style == CapRound) {
            emitRoundCap(batch, points[i], colors[i], frames[i], capVector);
        } else {
            VertexBatch strip{0, GL_TRIANGLE_STRIP, false, {}, {}};
            const BatchStorage storage(strip);
            emitRectangleCap(strip, ends[i], colors[i]);
            appendBatch(batch, strip);
        }
    }
}
