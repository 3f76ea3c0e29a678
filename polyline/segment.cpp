/*
 * Tessellates one straight polyline segment into GL_TRIANGLES. tessellateSegment fades sub-pixel
 * widths into alpha, takes each end's frame from computeSegmentFrame, pushes square ends outwards
 * and builds the cap vectors. emitSegment then writes the core band and the two side fades, and
 * adds a round or rectangular cap at each end whose cap vector is non-zero. The start side is
 * computed first because it may snap the points, and the end side reuses it when both widths
 * match.
 */
#include "polyline/segment.h"

#include "polyline/batch_storage.h"
#include "polyline/cap_geometry.h"
#include "polyline/point_math.h"
#include "polyline/segment_frame.h"
#include "polyline/vertex_batch.h"

#include <GL/gl.h>

#include <cmath>

namespace {

// Passed as writePoint's transparent flag, so the vertex gets alpha 0.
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

// A segment's offsets, direction, t and R at one width.
struct SegmentSide {
    double coreOffset[2];
    double fadeOffset[2];
    double direction[2];
    double coreHalfWidth;
    double fadeWidth;
};

// Snapping may move the points.
SegmentSide segmentSide(PolylinePoint points[2], const PolylineOptions& options, double width) {
    SegmentSide side;
    computeSegmentFrame(points[0], points[1], side.coreOffset, side.fadeOffset, side.direction, options, width,
                        &side.fadeWidth, &side.coreHalfWidth, nullptr, true);
    return side;
}

// The frame at one end of a segment, with a nudge of a hundredth of its direction. Every field is
// given here: zeroing a default frame first would cost more than writing the segment's vertices.
EndFrame segmentEndFrame(const SegmentSide& side, uint8_t style) {
    const double* core = side.coreOffset;
    const double* fade = side.fadeOffset;
    const double* d = side.direction;
    return EndFrame{{0, 0},
                    {0, 0},
                    {core[0], core[1]},
                    {fade[0], fade[1]},
                    {0.01 * d[0], 0.01 * d[1]},
                    {0, 0},
                    {0, 0},
                    static_cast<float>(side.coreHalfWidth),
                    static_cast<float>(side.fadeWidth),
                    false,
                    false,
                    false,
                    {0, 0},
                    {0, 0},
                    0,
                    false,
                    style};
}

}  // namespace

void tessellateSegment(Anchor& anchor, const PolylineOptions* options, bool capAtStart, bool capAtEnd,
                       uint8_t endCapStyle) {
    // A null options pointer means default-constructed options.
    const PolylineOptions opts = options ? *options : PolylineOptions{};
    // Local copies: snapping and the square extension change these points, never anchor.points.
    PolylinePoint points[2] = {anchor.points[0], anchor.points[1]};
    PolylineColor colors[2] = {anchor.colors[0], anchor.colors[1]};

    // Lines thinner than one pixel fade by their width.
    for (int i = 0; i < 2; ++i) {
        const double w = anchor.widths[i];
        if (w >= 0 && w < 1) {
            // For w in [0, 1) the fraction is w itself, so width 0.25 keeps a quarter of the alpha
            // and width 0 makes the line fully clear.
            colors[i].a = static_cast<float>(colors[i].a * (w - std::trunc(w)));
        }
    }

    // Computed before the end side, so a snap of the start, which moves both points, is seen by
    // the end frame too.
    const SegmentSide start = segmentSide(points, opts, anchor.widths[0]);

    // Cap vectors are scaled by featherFactor only when feathering is on and cap feathering is not
    // switched off.
    const bool featherCaps = opts.feather && !opts.noCapFeather;
    const auto capVector = [&](double sign, const double d[2], double out[2]) {
        for (int i = 0; i < 2; ++i) {
            out[i] = sign * d[i];
            if (featherCaps) {
                out[i] = out[i] * opts.featherFactor;
            }
        }
    };

    const uint8_t startStyle = opts.cap;
    double capStart[2] = {0, 0};
    if (capAtStart) {
        const double* d = start.direction;
        if (startStyle == CapSquare) {
            // Square caps move the end outwards by t + R; for width 3 unfeathered that is 0.96 +
            // 1.08 = 2.04 along -direction.
            const double extension = start.coreHalfWidth + start.fadeWidth;
            points[0].x = points[0].x - extension * d[0];
            points[0].y = points[0].y - extension * d[1];
        }
        // The start cap vector points backwards along the direction, away from the segment body.
        capVector(-1, d, capStart);
    }

    // Equal widths reuse the start side, snapping included. Otherwise a second frame is computed
    // from points that may already be extended, which moves them along the direction only.
    const SegmentSide end = anchor.widths[1] == anchor.widths[0] ? start : segmentSide(points, opts, anchor.widths[1]);
    // KeepCapStyle (255) makes the end take the options' cap as well.
    const uint8_t endStyle = endCapStyle != KeepCapStyle ? endCapStyle : startStyle;
    double capEnd[2] = {0, 0};
    if (capAtEnd) {
        const double* d = end.direction;
        if (endStyle == CapSquare) {
            const double extension = end.coreHalfWidth + end.fadeWidth;
            points[1].x = points[1].x + extension * d[0];
            points[1].y = points[1].y + extension * d[1];
        }
        capVector(1, d, capEnd);
    }

    const EndFrame frames[2] = {segmentEndFrame(start, startStyle), segmentEndFrame(end, endStyle)};
    emitSegment(points, colors, frames, anchor.batch, capStart, capEnd);
}

void emitSegment(const PolylinePoint points[2], const PolylineColor colors[2], const EndFrame frames[2],
                 VertexBatch& batch, const double capStart[2], const double capEnd[2]) {
    // The batch is set to triangles so that the rectangle strips appended below are split into
    // triangles by appendBatch.
    batch.mode = GL_TRIANGLES;

    // Butt and square ends stop one cap vector short; the cap rectangle fills that strip.
    const EndCorners ends[2] = {endCorners(points[0], frames[0], capStart), endCorners(points[1], frames[1], capEnd)};
    const EndCorners& start = ends[0];
    const EndCorners& end = ends[1];
    const PolylineColor s = colors[0];
    const PolylineColor e = colors[1];

    // Eighteen slots make six triangles, two for the core and two for each side fade; every slot
    // must be written below.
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
    // The outer fade vertices are clear, so alpha ramps from the edge colour to zero across the
    // fade width.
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
        // A zero cap vector, which is what an end without a cap keeps, adds nothing.
        if (point_math::isZero(capVector)) {
            continue;
        }
        if (frames[i].style == CapRound) {
            emitRoundCap(batch, points[i], colors[i], frames[i], capVector);
        } else {
            // The cap gets its own triangle-strip batch so that appendBatch can turn its six
            // vertices into four triangles.
            VertexBatch strip{0, GL_TRIANGLE_STRIP, false, {}, {}};
            const BatchStorage storage(strip);
            emitRectangleCap(strip, ends[i], colors[i]);
            appendBatch(batch, strip);
        }
    }
}
