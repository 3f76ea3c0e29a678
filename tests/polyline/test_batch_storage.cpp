/*
 * Tests BatchStorage, which lends a VertexBatch reusable position and colour arrays for the
 * lifetime of the storage object and takes them back when it ends. The tests check that a loan
 * starts empty, reuses the previous loan's memory, keeps separate arrays per nesting level, drops
 * arrays beyond its size and depth limits, and can extend an owner batch's vertices in place.
 */
#include "polyline/batch_storage.h"

#include "polyline/vertex_batch.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <functional>

namespace {

const PolylineColor White{1, 1, 1, 1};

// Each vertex adds two positions and four colour components, so 500 vertices fill 1000 position
// floats.
void fill(VertexBatch& batch, int32_t vertices) {
    const double point[2] = {1, 2};
    for (int32_t i = 0; i < vertices; ++i) pushVertex(batch, point, White, false);
}

TEST(BatchStorage, ALoanStartsEmptyAndTheStorageComesBackForTheNext) {
    const float* first = nullptr;
    {
        VertexBatch batch{0, GL_TRIANGLES, false, {}, {}};
        const BatchStorage storage(batch);
        EXPECT_TRUE(batch.positions.empty());
        fill(batch, 500);
        first = batch.positions.data();
    }
    VertexBatch batch{0, GL_TRIANGLES, false, {}, {}};
    {
        const BatchStorage storage(batch);
        EXPECT_EQ(batch.count, 0);
        EXPECT_TRUE(batch.positions.empty());
        EXPECT_TRUE(batch.colors.empty());
        // The previous loan's 500 vertices grew positions to 1000 floats, and that capacity comes
        // back with the storage.
        EXPECT_GE(batch.positions.capacity(), 1000u);
        fill(batch, 500);
        EXPECT_EQ(batch.positions.data(), first);  // no new memory
    }
    EXPECT_EQ(batch.positions.capacity(), 0u);  // the batch's own arrays again
}

TEST(BatchStorage, NestedLoansHaveArraysOfTheirOwn) {
    VertexBatch outer{0, GL_TRIANGLES, false, {}, {}};
    const BatchStorage outerStorage(outer);
    fill(outer, 3);
    VertexBatch inner{0, GL_TRIANGLE_STRIP, false, {}, {}};
    {
        const BatchStorage innerStorage(inner);
        fill(inner, 5);
        EXPECT_NE(inner.positions.data(), outer.positions.data());
    }
    EXPECT_EQ(outer.positions.size(), 6u);
}

// The first loan grows its arrays one vertex past KeptVertices, so the next loan must get arrays
// no larger than the kept limit.
TEST(BatchStorage, ArraysGrownBeyondTheLimitAreNotKept) {
    {
        VertexBatch batch{0, GL_TRIANGLES, false, {}, {}};
        const BatchStorage storage(batch);
        fill(batch, static_cast<int32_t>(BatchStorage::KeptVertices) + 1);
    }
    VertexBatch batch{0, GL_TRIANGLES, false, {}, {}};
    const BatchStorage storage(batch);
    EXPECT_LE(batch.colors.capacity(), 4 * BatchStorage::KeptVertices);
}

// Takes a loan at each of `levels` nested levels and visits every level's batch, outermost first.
void nestLoans(size_t levels, const std::function<void(size_t, VertexBatch&)>& visit, size_t level = 0) {
    if (level == levels) return;
    VertexBatch batch{0, GL_TRIANGLES, false, {}, {}};
    const BatchStorage storage(batch);
    visit(level, batch);
    nestLoans(levels, visit, level + 1);
}

// The first pass grows each level's arrays to 20 position floats; in the second pass only levels
// below MaxDepth get that capacity back, and the deepest level starts with arrays of its own.
TEST(BatchStorage, LoansDeeperThanTheStoreUseTheirOwnArrays) {
    const size_t levels = BatchStorage::MaxDepth + 1;
    nestLoans(levels, [](size_t, VertexBatch& batch) { fill(batch, 10); });
    nestLoans(levels, [](size_t level, VertexBatch& batch) {
        EXPECT_EQ(batch.positions.capacity() >= 20, level < BatchStorage::MaxDepth) << level;
    });
}

TEST(BatchStorage, AnOwnersVerticesAreExtendedInPlace) {
    VertexBatch owner{0, GL_TRIANGLES, true, {}, {}};
    fill(owner, 2);  // writes the first vertex twice and clears the jump
    owner.jump = true;
    {
        VertexBatch batch{0, GL_TRIANGLES, false, {}, {}};
        const BatchStorage storage(batch, owner);
        // The loan starts from the owner's three vertices, so four more bring the owner to seven.
        EXPECT_EQ(batch.count, 3);
        fill(batch, 4);
        EXPECT_EQ(owner.count, 3);  // the owner sees the additions when the loan ends
    }
    EXPECT_EQ(owner.count, 7);
    EXPECT_EQ(owner.positions.size(), 14u);
    EXPECT_EQ(owner.colors.size(), 28u);
    EXPECT_TRUE(owner.jump);  // the jump flag stays with its owner
}

}  // namespace
