// Working storage for the renderer's batches, kept from one call to the next: tessellating a frame
// takes no heap memory once the frames before it have sized the storage.
#pragma once

#include "polyline/polyline.h"

#include <cstddef>

// Lends an empty batch arrays for the length of a scope and takes them back when it ends.
//
// From this thread's store: loans nest (a run drawer's batch, then a cap's strip inside it, then
// the outline of a debug run inside that), so each depth of nesting keeps arrays of its own, up to
// MaxDepth; deeper batches use their own arrays. Arrays grown beyond KeptVertices are released
// rather than kept, so that one huge polyline does not hold its memory for good.
//
// From an owner batch of the same mode: the batch takes over the owner's vertices and extends them
// in its place; they go back to the owner, with what was added, when the scope ends. This is
// appending the batch to the owner without copying it.
class BatchStorage {
public:
    static constexpr size_t KeptVertices = size_t{1} << 16;
    static constexpr size_t MaxDepth = 16;

    explicit BatchStorage(VertexBatch& batch);
    BatchStorage(VertexBatch& batch, VertexBatch& owner);
    ~BatchStorage();
    BatchStorage(const BatchStorage&) = delete;
    BatchStorage& operator=(const BatchStorage&) = delete;

private:
    VertexBatch& batch_;
    VertexBatch* owner_;
};
