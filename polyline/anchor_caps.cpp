#include "polyline/anchor_caps.h"

#include "polyline/batch_storage.h"
#include "polyline/cap_geometry.h"
#include "polyline/knife_cut.h"
#include "polyline/point_math.h"
#include "polyline/vertex_batch.h"

using namespace point_math;

namespace {

// Rectangle from the core edge out to the cap's far edge, fading along the cap and across the fringe.
void buildFadeRectangle(VertexBatch& capBatch, const EndCorners& corners, const PolylineColor color) {
    VertexSlots slots = appendSlots(capBatch, 12);
    writePoint(slots, corners.plusPlus, color, true);
    writePoint(slots, corners.farPlusPlus, color, true);
    writePoint(slots, corners.plus, color);

    writePoint(slots, corners.farPlusPlus, color, true);
    writePoint(slots, corners.plus, color);
    writePoint(slots, corners.farMinusMinus, color, true);

    writePoint(slots, corners.plus, color);
    writePoint(slots, corners.farMinusMinus, color, true);
    writePoint(slots, corners.minus, color);

    writePoint(slots, corners.farMinusMinus, color, true);
    writePoint(slots, corners.minus, color);
    writePoint(slots, corners.minusMinus, color, true);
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
        const BatchStorage storage(capBatch);
        if (frame.style == CapRound) {
            emitRoundCap(capBatch, p, color, frame, cap);
            if (cut) {
                const PolylinePoint reference =
                    p - 2 * toPoint(frame.coreOffset) - toPoint(frame.fadeOffset) + toPoint(cap);
                cutBatch(capBatch, coreCross, atStart ? innerEnd : innerStart, reference);
            }
        } else {
            const EndCorners corners = endCorners(p, frame, cap);
            buildFadeRectangle(capBatch, corners, color);
            // The far corner on the inner side marks the side to cut away.
            if (cut) cutBatch(capBatch, coreCross, toPoint(joint.fadeCross), corners.farMinusMinus);
        }
        appendBatch(batch, capBatch);
    }
}
