// Test helpers for the run drawers: capture a drawing call's geometry through the collecting debug
// hook (no GL needed) and compare batches vertex by vertex, exactly.
#pragma once

#include "polyline/polyline.h"

#include <gtest/gtest.h>

#include <GL/gl.h>

#include <functional>

// Runs draw with options whose debug record collects into a fresh batch of the given mode, and
// returns that batch. draw receives the options to pass on.
inline VertexBatch collectGeometry(const PolylineOptions& options,
                                   const std::function<void(const PolylineOptions*)>& draw,
                                   int32_t mode = GL_TRIANGLES) {
    VertexBatch collected{0, mode, false, {}, {}};
    PolylineDebug debug;
    debug.collect = true;
    debug.collectInto = &collected;
    PolylineOptions withDebug = options;
    withDebug.debug = &debug;
    draw(&withDebug);
    return collected;
}

// Exact equality: the renderer's output is compared number by number.
inline void expectSameBatch(const VertexBatch& actual, const VertexBatch& expected) {
    EXPECT_EQ(actual.mode, expected.mode);
    ASSERT_EQ(actual.count, expected.count);
    ASSERT_EQ(actual.positions.size(), expected.positions.size());
    ASSERT_EQ(actual.colors.size(), expected.colors.size());
    for (size_t i = 0; i < actual.positions.size(); ++i) {
        ASSERT_EQ(actual.positions[i], expected.positions[i]) << "position value " << i;
    }
    for (size_t i = 0; i < actual.colors.size(); ++i) {
        ASSERT_EQ(actual.colors[i], expected.colors[i]) << "colour value " << i;
    }
}
