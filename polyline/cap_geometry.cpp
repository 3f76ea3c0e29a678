#include "polyline/cap_geometry.h"

#include "polyline/arc.h"
#include "polyline/batch_storage.h"
#include "polyline/point_math.h"
#include "polyline/vertex_batch.h"

#include <cstddef>

using namespace point_math;

namespace {

// Repeats the strip's last vertex exactly as stored and doubles the next one, so that degenerate
// triangles join the next piece of the strip to this one.
void jumpStrip(VertexBatch& strip) {
    const std::size_t p = strip.positions.size() - 2;
    const std::size_t c = strip.colors.size() - 4;
    for (std::size_t i = 0; i < 2; ++i) strip.positions.push_back(strip.positions[p + i]);
    for (std::size_t i = 0; i < 4; ++i) strip.colors.push_back(strip.colors[c + i]);
    ++strip.count;
    strip.jump = true;
}

}  // namespace

void emitRoundCap(VertexBatch& batch, PolylinePoint end, const PolylineColor& color, const EndFrame& frame,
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
    const ArcSamples arc = sampleArc(arcStep(t, fade), arcAngle(startVec, t), arcAngle(endVec, t));

    const double centre[2] = {end.x, end.y};
    const PolylineColor clear{color.r, color.g, color.b, 0};
    VertexBatch strip{0, GL_TRIANGLE_STRIP, false, {}, {}};
    const BatchStorage storage(strip);

    double fanPoint[2];
    store(end + core, fanPoint);
    emitArc(strip, centre, color, color, fanPoint, arc, t, 0);
    pushPoint(strip, end - core, color);
    pushPoint(strip, end + core, color);

    jumpStrip(strip);

    const float inverseT = 1 / t;
    const float outerRadius = t + fade;
    const PolylinePoint outer{core.x * inverseT * outerRadius, core.y * inverseT * outerRadius};
    pushPoint(strip, end + core, color);
    pushPoint(strip, end + outer, color, true);
    emitArc(strip, centre, color, clear, nullptr, arc, t, outerRadius);
    pushPoint(strip, end - core, color);
    pushPoint(strip, end - outer, color, true);

    appendBatch(batch, strip);
}
