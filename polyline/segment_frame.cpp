/*
 * Turns a nominal line width into a core half-thickness t and a fade width R through a piecewise
 * table. It then builds a segment's unit direction and the perpendicular offsets n·t and n·R from
 * them. Before writing whichever out-parameters are non-null, computeSegmentFrame either scales R
 * by the feather factor or, with snap set, moves thin axis-parallel segments on whole coordinates
 * to pixel centres.
 */
#include "polyline/segment_frame.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// The tolerance is 1e-11 on either side and is used to call a coordinate delta axis-parallel.
bool nearZero(double v) { return v > -1e-11 && v < 1e-11; }

// True when v is a whole number within the int32 range; k receives it.
bool wholeInt32(double v, int32_t& k) {
    // The test is negated so that NaN fails too, and the range check comes first so the cast below
    // is defined.
    if (!(v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max())) {
        return false;
    }
    k = static_cast<int32_t>(v);
    // The round trip fails for fractional values; 3.5, for example, casts to 3.
    return static_cast<double>(k) == v;
}

}  // namespace

void widthTable(double w, double& coreHalfWidth, double& fadeWidth) {
    // Only the rows below 6 need the fractional part, and there w fits an int32.
    const auto fraction = [w] { return w - static_cast<int32_t>(w); };
    // Each row ends where the next begins: t reaches 0.05, 0.38, 0.96, 1.44, 1.9 and 2.5 at w 1 to
    // 6, and R goes from 0.768 up to 1.08 at w 2.
    if (w >= 0 && w < 1) {
        coreHalfWidth = 0.05;
        fadeWidth = 0.768;
    } else if (w >= 1 && w < 2) {
        // With w 1.5, t is 0.33·0.5 + 0.05 = 0.215 and R is 0.312·0.5 + 0.768 = 0.924.
        coreHalfWidth = 0.33 * fraction() + 0.05;
        fadeWidth = 0.312 * fraction() + 0.768;
    } else if (w >= 2 && w < 3) {
        coreHalfWidth = 0.58 * fraction() + 0.38;
        fadeWidth = 1.08;
    } else if (w >= 3 && w < 4) {
        coreHalfWidth = 0.48 * fraction() + 0.96;
        fadeWidth = 1.08;
    } else if (w >= 4 && w < 5) {
        coreHalfWidth = 0.46 * fraction() + 1.44;
        fadeWidth = 1.08;
    } else if (w >= 5 && w < 6) {
        coreHalfWidth = 0.6 * fraction() + 1.9;
        fadeWidth = 1.08;
    } else if (w >= 6) {
        // Above 6, t grows by half the extra width, so w 10 gives 4.5. No int32 cast happens here,
        // so widths beyond that range still work.
        coreHalfWidth = 0.5 * (w - 6) + 2.5;
        fadeWidth = 1.08;
    } else {  // negative or not a number
        coreHalfWidth = 1;
        fadeWidth = 0;
    }
}

void computeSegmentFrame(PolylinePoint& p1, PolylinePoint& p2, double* coreOffset, double* fadeOffset,
                         double* direction, const PolylineOptions& options, double width,
                         double* fadeWidth, double* coreHalfWidth, float* length, bool snap) {
    double t = 0;
    double r = 0;
    widthTable(width, t, r);
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;

    // A featherFactor of exactly 1 counts as unfeathered, which lets snapping apply.
    const bool feathered = options.feather && !options.noSideFeather && !(options.featherFactor == 1.0);
    if (feathered) {
        r = r * options.featherFactor;
    } else if (snap) {
        // Thin axis-parallel lines on whole pixels go to pixel centres as crisp one-pixel lines.
        const bool thin = width > 0 && width <= 1;
        int32_t k = 0;
        // A vertical segment on a whole x never reaches the horizontal test, even when it isn't
        // thin.
        if (nearZero(dx) && wholeInt32(p1.x, k)) {
            if (thin) {
                // For example, x 7 becomes 7.5 for both points, with t 0.5 and no fade: an opaque
                // band one pixel wide.
                p1.x = p2.x = k + 0.5;
                t = 0.5;
                r = 0;
            }
        } else if (nearZero(dy) && wholeInt32(p1.y, k) && thin) {
            p1.y = p2.y = k + 0.5;
            t = 0.5;
            r = 0;
        }
    }
    if (coreHalfWidth) {
        *coreHalfWidth = t;
    }
    if (fadeWidth) {
        *fadeWidth = r;
    }

    const double len = std::sqrt(dx * dx + dy * dy);
    double d[2] = {dx, dy};
    // A zero-length segment keeps its raw near-zero deltas as the direction rather than dividing
    // by its length.
    if (len > 1e-11) {
        d[0] = dx / len;
        d[1] = dy / len;
    }
    if (length) {
        *length = static_cast<float>(len);
    }
    if (direction) {
        direction[0] = d[0];
        direction[1] = d[1];
    }
    // The normal is the direction rotated by 90 degrees, (-dy, dx); the two offsets are this
    // normal scaled by t and by R.
    const double n[2] = {-d[1], d[0]};
    if (coreOffset) {
        coreOffset[0] = n[0] * t;
        coreOffset[1] = n[1] * t;
    }
    if (fadeOffset) {
        fadeOffset[0] = n[0] * r;
        fadeOffset[1] = n[1] * r;
    }
}
