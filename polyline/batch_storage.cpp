/*
 * Lends arrays to batches by swapping buffers rather than copying them: a plain loan swaps the
 * batch's arrays with this thread's slot at the current depth, and an owner loan swaps them with
 * the owner batch's arrays, handing its count across as well.
 */
#include "polyline/batch_storage.h"

namespace {

struct Arrays {
    FloatArray positions;
    FloatArray colors;
};

// Entries below `depth` are on loan.
thread_local Arrays store[BatchStorage::MaxDepth];
thread_local size_t depth = 0;

void swapArrays(VertexBatch& batch, FloatArray& positions, FloatArray& colors) {
    batch.positions.swap(positions);
    batch.colors.swap(colors);
}

}  // namespace

BatchStorage::BatchStorage(VertexBatch& batch) : batch_(batch), owner_(nullptr) {
    if (depth < MaxDepth) swapArrays(batch_, store[depth].positions, store[depth].colors);
    // This is counted even past MaxDepth so that the destructor's decrement pairs with it; loans
    // must therefore end in reverse order.
    ++depth;
}

BatchStorage::BatchStorage(VertexBatch& batch, VertexBatch& owner) : batch_(batch), owner_(&owner) {
    swapArrays(batch_, owner.positions, owner.colors);
    batch_.count = owner.count;
}

BatchStorage::~BatchStorage() {
    if (owner_) {
        swapArrays(batch_, owner_->positions, owner_->colors);
        owner_->count = batch_.count;
        batch_.count = 0;
        return;
    }
    if (--depth >= MaxDepth) return;
    batch_.positions.clear();
    batch_.colors.clear();
    // There are four color floats per vertex, so this limit is KeptVertices vertices.
    if (batch_.colors.capacity() > 4 * KeptVertices) {
        batch_.positions = FloatArray();
        batch_.colors = FloatArray();
    }
    swapArrays(batch_, store[depth].positions, store[depth].colors);
}
