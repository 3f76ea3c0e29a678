#include "polyline/batch_storage.h"

#include <utility>
#include <vector>

namespace {

struct Arrays {
    FloatArray positions;
    FloatArray colors;
};

// One entry per depth of nesting; entries below `depth` are on loan.
thread_local std::vector<Arrays> store;
thread_local size_t depth = 0;

}  // namespace

BatchStorage::BatchStorage(VertexBatch& batch) : batch_(batch) {
    if (depth == store.size()) store.emplace_back();
    Arrays& kept = store[depth++];
    std::swap(batch_.positions, kept.positions);
    std::swap(batch_.colors, kept.colors);
}

BatchStorage::~BatchStorage() {
    Arrays& kept = store[--depth];
    batch_.positions.clear();
    batch_.colors.clear();
    if (batch_.colors.capacity() > 4 * KeptVertices) {
        batch_.positions = FloatArray();
        batch_.colors = FloatArray();
    }
    std::swap(batch_.positions, kept.positions);
    std::swap(batch_.colors, kept.colors);
}
