// Working storage for the renderer's batches, kept from one call to the next: tessellating a frame
// takes no heap memory once the frames before it have sized the storage.
#pragma once

#include "polyline/polyline.h"

#include <cstddef>

// Lends an empty batch the arrays of this thread's store for the length of a scope, and takes them
// back, emptied, when it ends. Loans nest (a run drawer's batch, then a cap's strip inside it, then
// the outline of a debug run inside that), so each depth of nesting keeps arrays of its own. Arrays
// grown beyond KeptVertices are released rather than kept, so that one huge polyline does not hold
// its memory for good.
class BatchStorage {
public:
    static constexpr size_t KeptVertices = size_t{1} << 16;

    explicit BatchStorage(VertexBatch& batch);
    ~BatchStorage();
    BatchStorage(const BatchStorage&) = delete;
    BatchStorage& operator=(const BatchStorage&) = delete;

private:
    VertexBatch& batch_;
};
