// The renderer's public drawing calls: splitting a polyline into gentle runs, drawn as strips, and
// anchor runs, drawn joint by joint, neighbouring runs meeting at the middle of a shared segment.
#include "polyline/polyline.h"

#include "polyline/anchor_run.h"
#include "polyline/gentle_run.h"

#include <cmath>

namespace {

// Below this width a single-width polyline is drawn whole as one anchor run.
constexpr double ThinWidth = 1.6;

// A turn is gentle when it is within 10 degrees of straight on, within 15 degrees on a line
// narrower than 7 pixels, or within 25 degrees on a line wider than half its two adjoining segments.
bool isGentleJoint(const PolylinePoint* points, const double* widths, const PolylineRunFlags& flags, int32_t i) {
    const double e1[2] = {points[i].x - points[i - 1].x, points[i].y - points[i - 1].y};
    const double e2[2] = {points[i + 1].x - points[i].x, points[i + 1].y - points[i].y};
    double u1[2] = {e1[0], e1[1]};
    double u2[2] = {e2[0], e2[1]};
    double halfLengths;
    if (flags.segmentLengths) {
        const double l1 = flags.segmentLengths[i];
        const double l2 = flags.segmentLengths[i + 1];
        u1[0] /= l1;
        u1[1] /= l1;
        u2[0] /= l2;
        u2[1] /= l2;
        halfLengths = 0.5 * (l1 + l2);
    } else {
        const double l1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1]);
        const double l2 = std::sqrt(e2[0] * e2[0] + e2[1] * e2[1]);
        if (l1 > 1e-11) {
            u1[0] /= l1;
            u1[1] /= l1;
        }
        if (l2 > 1e-11) {
            u2[0] /= l2;
            u2[1] /= l2;
        }
        halfLengths = 0.5 * l1 + 0.5 * l2;
    }
    const double cosine = u1[0] * u2[0] + u1[1] * u2[1];
    const double width = flags.singleWidth ? widths[0] : widths[i];
    return cosine > 0.984807753012208 || (width < 7 && cosine > 0.9659258262890683) ||
           (cosine > 0.9063077870366499 && width > halfLengths);
}

enum class RunKind : uint8_t { Anchor, Gentle };

// Draws points first to last as one run. A run that starts after point 0 starts at the middle of its
// first segment; endAtMiddle ends it at the middle of its last. Caps only at the polyline's own ends.
void drawRun(RunKind kind, const PolylinePoint* points, const PolylineColor* colors, const double* widths,
             int32_t first, int32_t last, bool endAtMiddle, const PolylineOptions& options,
             const PolylineRunFlags& flags) {
    PolylineRunFlags runFlags = flags;
    runFlags.startAtMiddle = first > 0;
    runFlags.endAtMiddle = endAtMiddle;
    runFlags.noFirstCap = runFlags.noFirstCap || runFlags.startAtMiddle;
    runFlags.noLastCap = runFlags.noLastCap || runFlags.endAtMiddle;
    const PolylineColor* runColors = flags.singleColor ? colors : colors + first;
    const double* runWidths = flags.singleWidth ? widths : widths + first;
    const int32_t count = last - first + 1;
    if (kind == RunKind::Gentle) {
        drawGentleRun(points + first, runColors, runWidths, count, &options, &runFlags);
    } else {
        drawAnchorRun(points + first, runColors, runWidths, count, &options, &runFlags);
    }
}

}  // namespace

void drawPolyline(const PolylinePoint* points, const PolylineColor* colors, int32_t count,
                  const PolylineOptions* options, double width) {
    PolylineRunFlags flags;
    flags.singleWidth = true;
    const double widths[1] = {width};
    drawPolylineRuns(points, colors, widths, count, options, &flags);
}

void drawPolylineRuns(const PolylinePoint* points, const PolylineColor* colors, const double* widths,
                      int32_t count, const PolylineOptions* options, const PolylineRunFlags* runFlags) {
    PolylineOptions opts = options ? *options : PolylineOptions{};
    PolylineRunFlags flags = runFlags ? *runFlags : PolylineRunFlags{};

    // The cap's tens digit says which ends get no cap; the runs see only the cap style.
    if (opts.cap >= 10 && opts.cap <= 127) {
        const int tens = opts.cap / 10;
        if (tens == 1 || tens == 3) flags.noLastCap = true;
        if (tens == 2 || tens == 3) flags.noFirstCap = true;
        opts.cap = opts.cap % 10;
    }

    if (count < 2) return;

    if (flags.singleWidth && widths[0] < ThinWidth) {
        drawAnchorRun(points, colors, widths, count, &opts, &flags);
        return;
    }

    if (count == 2) {
        PolylineRunFlags segmentFlags = flags;
        segmentFlags.startAtMiddle = false;
        segmentFlags.endAtMiddle = false;
        drawAnchorRun(points, colors, widths, count, &opts, &segmentFlags);
        return;
    }

    // Scan the joints: a stretch of gentle joints from a on becomes a gentle run from point a - 1;
    // the sharp stretch before it, which began at joint j, an anchor run. Neighbouring runs overlap
    // by one segment and meet at its middle.
    bool inGentle = false;
    int32_t a = 0;
    int32_t j = 0;
    for (int32_t i = 1; i <= count - 2; ++i) {
        const bool gentle = isGentleJoint(points, widths, flags, i);
        if (!inGentle && gentle) {
            if (i >= 2) drawRun(RunKind::Anchor, points, colors, widths, j > 0 ? j - 1 : 0, i, true, opts, flags);
            a = i;
            inGentle = true;
        } else if (inGentle && !gentle) {
            drawRun(RunKind::Gentle, points, colors, widths, a - 1, i, true, opts, flags);
            j = i;
            inGentle = false;
        }
    }
    if (inGentle) {
        drawRun(RunKind::Gentle, points, colors, widths, a - 1, count - 1, false, opts, flags);
    } else {
        drawRun(RunKind::Anchor, points, colors, widths, j > 0 ? j - 1 : 0, count - 1, false, opts, flags);
    }
}
