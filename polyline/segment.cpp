#include "polyline/segment.h"

#include "polyline/arc.h"
#include "polyline/segment_frame.h"
#include "polyline/vertex_batch.h"

#include <GL/gl.h>

#include <cmath>
#include <cstddef>

namespace {

struct Vec {
    double x;
    double y;
};

Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
Vec vec(const double v[2]) { return {v[0], v[1]}; }
Vec vec(const PolylinePoint& p) { return {p.x, p.y}; }

void push(VertexBatch& batch, Vec p, const PolylineColor& color, bool transparent = false) {
    const double point[2] = {p.x, p.y};
    pushVertex(batch, point, color, transparent);
}

constexpr bool Clear = true;

// Butt and square ends share the pulled-in body and the rectangle cap.
bool isButtOrSquare(uint8_t style) { return (style | 2) == 2; }

bool isZero(const double v[2]) { return v[0] == 0 && v[1] == 0; }

// Appends the last vertex once more, exactly as stored.
void repeatLastVertex(VertexBatch& batch) {
    const std::size_t p = batch.positions.size() - 2;
    const std::size_t c = batch.colors.size() - 4;
    batch.positions.insert(batch.positions.end(), {batch.positions[p], batch.positions[p + 1]});
    batch.colors.insert(batch.colors.end(),
                        {batch.colors[c], batch.colors[c + 1], batch.colors[c + 2], batch.colors[c + 3]});
    ++batch.count;
}

// Half disc at P: a core fan out to radius t, then a ring fading from t to t + R, as one strip.
void emitRoundCap(VertexBatch& strip, const PolylinePoint& point, const PolylineColor& color,
                  const EndFrame& frame, const double capVector[2]) {
    const double centre[2] = {point.x, point.y};
    const Vec p = vec(point);
    const Vec k = vec(frame.coreOffset);
    const float t = frame.coreHalfWidth;
    const float r = frame.fadeWidth;
    PolylineColor clear = color;
    clear.a = 0;

    // The nudge turned outwards, so that the shorter way between the two angles passes the outside.
    Vec h = vec(frame.nudge);
    if ((capVector[0] > 0) != (frame.nudge[0] > 0)) {
        h.x = -h.x;
    }
    if ((capVector[1] > 0) != (frame.nudge[1] > 0)) {
        h.y = -h.y;
    }
    const float step = arcStep(t, r);
    const auto startAngle = [&] {
        const Vec v = k + h;
        const double a[2] = {v.x, v.y};
        return arcAngle(a, t);
    };
    const auto endAngle = [&] {
        const Vec v = h - k;
        const double a[2] = {v.x, v.y};
        return arcAngle(a, t);
    };

    const Vec fan = p + k;
    const double fanPoint[2] = {fan.x, fan.y};
    emitArc(strip, centre, color, color, fanPoint, step, startAngle(), endAngle(), t, 0);
    push(strip, p - k, color);
    push(strip, p + k, color);

    // Degenerate triangles join the fan to the ring.
    repeatLastVertex(strip);
    strip.jump = true;

    const float reciprocal = 1.0f / t;
    const float outerRadius = t + r;
    const Vec o = {k.x * reciprocal * outerRadius, k.y * reciprocal * outerRadius};
    push(strip, p + k, color);
    push(strip, p + o, clear);
    emitArc(strip, centre, color, clear, nullptr, step, startAngle(), endAngle(), t, outerRadius);
    push(strip, p - k, color);
    push(strip, p - o, clear);
}

// Rectangle from the core edge (opaque) out to the cap's outer edge (clear), with the side fades' corners.
void emitRectangleCap(VertexBatch& strip, Vec core1, Vec core2, Vec fade1, Vec fade2, Vec outer1, Vec outer2,
                      const PolylineColor& color) {
    push(strip, fade2, color, Clear);
    push(strip, outer2, color, Clear);
    push(strip, core2, color);
    push(strip, outer1, color, Clear);
    push(strip, core1, color);
    push(strip, fade1, color, Clear);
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
    const Vec q0 = isButtOrSquare(frames[0].style) ? vec(points[0]) - vec(capStart) : vec(points[0]);
    const Vec q1 = isButtOrSquare(frames[1].style) ? vec(points[1]) - vec(capEnd) : vec(points[1]);

    const Vec a1 = q0 + vec(frames[0].coreOffset);
    const Vec a2 = a1 + vec(frames[0].fadeOffset);
    const Vec a3 = a2 + vec(capStart);
    const Vec b1 = q0 - vec(frames[0].coreOffset);
    const Vec b2 = b1 - vec(frames[0].fadeOffset);
    const Vec b3 = b2 + vec(capStart);
    const Vec c1 = q1 + vec(frames[1].coreOffset);
    const Vec c2 = c1 + vec(frames[1].fadeOffset);
    const Vec c3 = c2 + vec(capEnd);
    const Vec d1 = q1 - vec(frames[1].coreOffset);
    const Vec d2 = d1 - vec(frames[1].fadeOffset);
    const Vec d3 = d2 + vec(capEnd);
    const PolylineColor& s = colors[0];
    const PolylineColor& e = colors[1];

    // Core.
    push(batch, a1, s);
    push(batch, b1, s);
    push(batch, c1, e);
    push(batch, b1, s);
    push(batch, c1, e);
    push(batch, d1, e);
    // Fade on the side of +coreOffset.
    push(batch, a1, s);
    push(batch, a2, s, Clear);
    push(batch, c1, e);
    push(batch, a2, s, Clear);
    push(batch, c1, e);
    push(batch, c2, e, Clear);
    // Fade on the other side.
    push(batch, b1, s);
    push(batch, b2, s, Clear);
    push(batch, d1, e);
    push(batch, b2, s, Clear);
    push(batch, d1, e);
    push(batch, d2, e, Clear);

    for (int end = 0; end < 2; ++end) {
        const double* capVector = end == 0 ? capStart : capEnd;
        if (isZero(capVector)) {
            continue;
        }
        VertexBatch strip{0, GL_TRIANGLE_STRIP, false, {}, {}};
        if (frames[end].style == CapRound) {
            emitRoundCap(strip, points[end], colors[end], frames[end], capVector);
        } else if (end == 0) {
            emitRectangleCap(strip, a1, b1, a2, b2, a3, b3, s);
        } else {
            emitRectangleCap(strip, c1, d1, c2, d2, c3, d3, e);
        }
        appendBatch(batch, strip);
    }
}
