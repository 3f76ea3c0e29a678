/*
 * Draws a run of points as a chain of anchors. Each anchor joins the middle of the segment before
 * its joint to the middle of the segment after it, so neighbouring anchors meet where they split a
 * segment. All anchors share one Anchor and its batch, and the run flags choose the caps,
 * half-segment ends and whether one colour or width is shared.
 */
#include "polyline/anchor_run.h"

#include "polyline/anchor.h"
#include "polyline/anchor_tessellation.h"
#include "polyline/batch_storage.h"
#include "polyline/debug_outline.h"
#include "polyline/segment.h"

// Only fraction 0 is tested, so any other fraction gives the midpoint, with colour and width
// averaged channel by channel.
void segmentPointAt(const PolylinePoint* points, const PolylineColor* colors, const double* widths,
                    const PolylineRunFlags* runFlags, double fraction, int32_t segment, PolylinePoint& point,
                    PolylineColor& color, double& width) {
    const bool singleColor = runFlags && runFlags->singleColor;
    const bool singleWidth = runFlags && runFlags->singleWidth;
    const PolylineColor& startColor = singleColor ? colors[0] : colors[segment];
    const double startWidth = singleWidth ? widths[0] : widths[segment];
    if (fraction == 0) {
        point = points[segment];
        color = startColor;
        width = startWidth;
        return;
    }
    const PolylinePoint& a = points[segment];
    const PolylinePoint& b = points[segment + 1];
    const PolylineColor& endColor = singleColor ? colors[0] : colors[segment + 1];
    const double endWidth = singleWidth ? widths[0] : widths[segment + 1];
    // With a at (0, 0), b at (4, 2) and widths 2 and 6, the point is (2, 1) and the width is 4.
    point = {0.5 * (a.x + b.x), 0.5 * (a.y + b.y)};
    color = {0.5f * startColor.r + 0.5f * endColor.r, 0.5f * startColor.g + 0.5f * endColor.g,
             0.5f * startColor.b + 0.5f * endColor.b, 0.5f * startColor.a + 0.5f * endColor.a};
    width = 0.5 * (startWidth + endWidth);
}

void drawAnchorRun(const PolylinePoint* points, const PolylineColor* colors, const double* widths,
                   int32_t count, const PolylineOptions* options, const PolylineRunFlags* runFlags) {
    // A null runFlags gives caps at both ends and whole segments from the first point to the last.
    const bool startCap = !runFlags || !runFlags->noFirstCap;
    const bool endCap = !runFlags || !runFlags->noLastCap;
    const bool endAtMiddle = runFlags && runFlags->endAtMiddle;
    const double startFraction = runFlags && runFlags->startAtMiddle ? 0.5 : 0;
    const bool singleColor = runFlags && runFlags->singleColor;
    const bool singleWidth = runFlags && runFlags->singleWidth;
    auto colorOf = [&](int32_t i) { return singleColor ? colors[0] : colors[i]; };
    auto widthOf = [&](int32_t i) { return singleWidth ? widths[0] : widths[i]; };

    // One anchor serves every joint; its batch collects the triangles of the whole run. When the
    // run is only collected, that batch is the collecting one.
    Anchor anchor;
    VertexBatch* const collecting = collectingTriangles(options);
    const BatchStorage storage = collecting ? BatchStorage(anchor.batch, *collecting) : BatchStorage(anchor.batch);
    // Two points make one segment; fewer than two add nothing, though the empty batch is still
    // handed to drawRunBatches below.
    if (count == 2) {
        anchor.points[0] = points[0];
        anchor.points[1] = points[1];
        anchor.colors[0] = colors[0];
        anchor.colors[1] = colorOf(1);
        anchor.widths[0] = widths[0];
        anchor.widths[1] = widthOf(1);
        tessellateSegment(anchor, options, startCap, endCap, KeepCapStyle);
    } else if (count > 2) {
        // The carried end of the previous anchor is kept here, not read back from the anchor,
        // whose own copies the tessellation changes (alpha, square ends, thin shifts).
        PolylinePoint previousPoint;
        PolylineColor previousColor;
        double previousWidth;
        segmentPointAt(points, colors, widths, runFlags, startFraction, 0, previousPoint, previousColor,
                       previousWidth);
        // For count 4 the joints are points 1 and 2. The first anchor runs from point 0 (or the
        // middle of segment 0) through point 1 to the middle of segment 1. The second runs from
        // there through point 2 to point 3, or to the middle of segment 2 with endAtMiddle.
        for (int32_t i = 1; i <= count - 2; ++i) {
            const bool lastJoint = i == count - 2;
            PolylinePoint nextPoint;
            PolylineColor nextColor;
            double nextWidth;
            if (lastJoint && !endAtMiddle) {
                nextPoint = points[count - 1];
                nextColor = colorOf(count - 1);
                nextWidth = widthOf(count - 1);
            } else {
                segmentPointAt(points, colors, widths, runFlags, 0.5, i, nextPoint, nextColor, nextWidth);
            }
            anchor.points[0] = previousPoint;
            anchor.points[1] = points[i];
            anchor.points[2] = nextPoint;
            anchor.colors[0] = previousColor;
            anchor.colors[1] = colorOf(i);
            anchor.colors[2] = nextColor;
            anchor.widths[0] = previousWidth;
            anchor.widths[1] = widthOf(i);
            anchor.widths[2] = nextWidth;
            // Only the first anchor may get a start cap and only the last an end cap; inner anchor
            // ends meet their neighbours uncapped.
            tessellateAnchor(anchor, options, i == 1 && startCap, lastJoint && endCap);
            previousPoint = nextPoint;
            previousColor = nextColor;
            previousWidth = nextWidth;
        }
    }
    // When collecting, nothing is drawn here and the triangles are left with the collecting batch.
    if (!collecting) drawRunBatches({&anchor.batch}, options);
}
