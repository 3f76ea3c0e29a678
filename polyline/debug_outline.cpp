#include "polyline/debug_outline.h"

#include "polyline/vertex_batch.h"

#include <GL/gl.h>

void drawRunBatches(std::initializer_list<const VertexBatch*> batches, const PolylineOptions* options) {
    const PolylineDebug* debug = options ? options->debug : nullptr;
    if (debug && debug->collect && debug->collectInto) {
        for (const VertexBatch* batch : batches) appendBatch(*debug->collectInto, *batch);
    } else {
        for (const VertexBatch* batch : batches) drawBatch(*batch);
    }
    if (debug && debug->wireframe) {
        for (const VertexBatch* batch : batches) drawWireframe(*batch);
    }
}

VertexBatch* collectingTriangles(const PolylineOptions* options) {
    const PolylineDebug* debug = options ? options->debug : nullptr;
    if (!debug || !debug->collect || debug->wireframe || !debug->collectInto) return nullptr;
    return debug->collectInto->mode == GL_TRIANGLES ? debug->collectInto : nullptr;
}

namespace {

// Width 1 is below the thin threshold, so every outline goes whole to one anchor run and is drawn
// at once, never collected or outlined itself.
void drawOutline(const PolylinePoint* points, int32_t count) {
    const PolylineColor red = {1, 0, 0, 0.5f};
    const double width = 1;
    PolylineRunFlags flags;
    flags.singleColor = true;
    flags.singleWidth = true;
    drawPolylineRuns(points, &red, &width, count, nullptr, &flags);
}

}  // namespace

void drawWireframe(const VertexBatch& batch) {
    if (batch.mode == GL_TRIANGLES) {
        for (int32_t m = 0; 3 * m + 2 < batch.count; ++m) {
            const PolylinePoint outline[4] = {vertexPoint(batch, 3 * m), vertexPoint(batch, 3 * m + 1),
                                              vertexPoint(batch, 3 * m + 2), vertexPoint(batch, 3 * m)};
            drawOutline(outline, 4);
        }
    } else if (batch.mode == GL_TRIANGLE_STRIP) {
        // Each triple outlines two edges of its triangle; the third is the previous triple's second.
        for (int32_t j = 2; j < batch.count; ++j) {
            const PolylinePoint outline[3] = {vertexPoint(batch, j - 2), vertexPoint(batch, j),
                                              vertexPoint(batch, j - 1)};
            drawOutline(outline, 3);
        }
    }
}
