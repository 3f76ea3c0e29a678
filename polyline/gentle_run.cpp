#include "polyline/gentle_run.h"

#include "polyline/anchor.h"
#include "polyline/anchor_run.h"
#include "polyline/batch_storage.h"
#include "polyline/debug_outline.h"
#include "polyline/segment.h"
#include "polyline/segment_frame.h"
#include "polyline/vertex_batch.h"

#include <cmath>

namespace {

struct GentleStrips {
    VertexBatch core{0, GL_TRIANGLE_STRIP, false, {}, {}};
    VertexBatch positiveFade{0, GL_TRIANGLE_STRIP, false, {}, {}};
    VertexBatch negativeFade{0, GL_TRIANGLE_STRIP, false, {}, {}};
};

// Unit normal of the segment a-b, turned a quarter towards +y; left undivided when (nearly) zero.
void segmentNormal(const PolylinePoint& a, const PolylinePoint& b, double normal[2]) {
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    normal[0] = -dy;
    normal[1] = dx;
    const double length = std::sqrt(dx * dx + dy * dy);
    if (length > 1e-11) {
        normal[0] /= length;
        normal[1] /= length;
    }
}

// Where the next cross-section goes in each strip.
struct CrossSectionSlots {
    VertexSlots core;
    VertexSlots positiveFade;
    VertexSlots negativeFade;
};

// Writes the six vertices of one cross-section: both core edges into the core strip, and core edge
// then transparent outer edge into each fade strip.
void writeCrossSection(CrossSectionSlots& slots, const PolylinePoint& p, const double n[2], double width,
                       const PolylineOptions* options, PolylineColor color) {
    double t;
    double R;
    widthTable(width, t, R);
    if (options && options->feather && !options->noSideFeather) R = R * options->featherFactor;
    const float corePlus[2] = {static_cast<float>(p.x + t * n[0]), static_cast<float>(p.y + t * n[1])};
    const float coreMinus[2] = {static_cast<float>(p.x - t * n[0]), static_cast<float>(p.y - t * n[1])};
    const float outerPlus[2] = {static_cast<float>(p.x + (t + R) * n[0]), static_cast<float>(p.y + (t + R) * n[1])};
    const float outerMinus[2] = {static_cast<float>(p.x - (t + R) * n[0]),
                                 static_cast<float>(p.y - (t + R) * n[1])};
    writeVertex(slots.core, corePlus[0], corePlus[1], color, color.a);
    writeVertex(slots.core, coreMinus[0], coreMinus[1], color, color.a);
    writeVertex(slots.positiveFade, corePlus[0], corePlus[1], color, color.a);
    writeVertex(slots.positiveFade, outerPlus[0], outerPlus[1], color, 0);
    writeVertex(slots.negativeFade, coreMinus[0], coreMinus[1], color, color.a);
    writeVertex(slots.negativeFade, outerMinus[0], outerMinus[1], color, 0);
}

}  // namespace

void drawGentleRun(const PolylinePoint* points, const PolylineColor* colors, const double* widths,
                   int32_t count, const PolylineOptions* options, const PolylineRunFlags* runFlags) {
    const bool startCap = !runFlags || !runFlags->noFirstCap;
    const bool endCap = !runFlags || !runFlags->noLastCap;
    if (count < 2) return;
    const bool singleColor = runFlags && runFlags->singleColor;
    const bool singleWidth = runFlags && runFlags->singleWidth;
    auto colorOf = [&](int32_t i) { return singleColor ? colors[0] : colors[i]; };
    auto widthOf = [&](int32_t i) { return singleWidth ? widths[0] : widths[i]; };

    // One cross-section per interior point and one at the middle of the last segment, two vertices
    // in each strip. Each interior point takes the normal of its incoming segment; the joints are
    // too gentle to need an average.
    GentleStrips strips;
    const BatchStorage coreStorage(strips.core);
    const BatchStorage positiveFadeStorage(strips.positiveFade);
    const BatchStorage negativeFadeStorage(strips.negativeFade);
    const int32_t stripVertices = 2 * (count - 1);
    CrossSectionSlots slots = {appendSlots(strips.core, stripVertices), appendSlots(strips.positiveFade, stripVertices),
                               appendSlots(strips.negativeFade, stripVertices)};
    double normal[2];
    for (int32_t i = 1; i <= count - 2; ++i) {
        segmentNormal(points[i - 1], points[i], normal);
        writeCrossSection(slots, points[i], normal, widthOf(i), options, colorOf(i));
    }

    PolylinePoint middle;
    PolylineColor middleColor;
    double middleWidth;
    segmentPointAt(points, colors, widths, runFlags, 0.5, count - 2, middle, middleColor, middleWidth);
    segmentNormal(points[count - 2], points[count - 1], normal);
    writeCrossSection(slots, middle, normal, middleWidth, options, middleColor);

    // The first piece runs from the run's start to point 1, where the first cross-section lies.
    Anchor firstPiece;
    const BatchStorage firstPieceStorage(firstPiece.batch);
    const double startFraction = runFlags && runFlags->startAtMiddle ? 0.5 : 0;
    segmentPointAt(points, colors, widths, runFlags, startFraction, 0, firstPiece.points[0],
                   firstPiece.colors[0], firstPiece.widths[0]);
    firstPiece.points[1] = points[1];
    firstPiece.colors[1] = colorOf(1);
    firstPiece.widths[1] = widthOf(1);
    tessellateSegment(firstPiece, options, startCap, false, KeepCapStyle);

    // The last piece runs from the final cross-section on to the last point, unless the next run
    // takes over at that middle.
    Anchor lastPiece;
    const BatchStorage lastPieceStorage(lastPiece.batch);
    if (!(runFlags && runFlags->endAtMiddle)) {
        lastPiece.points[0] = middle;
        lastPiece.points[1] = points[count - 1];
        lastPiece.colors[0] = middleColor;
        lastPiece.colors[1] = colorOf(count - 1);
        lastPiece.widths[0] = middleWidth;
        lastPiece.widths[1] = widthOf(count - 1);
        tessellateSegment(lastPiece, options, false, endCap, KeepCapStyle);
    }

    drawRunBatches({&strips.core, &strips.positiveFade, &strips.negativeFade, &firstPiece.batch, &lastPiece.batch},
                   options);
}
