/*
 * Checks FloatArray as a growable float buffer. extend returns a pointer to new slots at the end,
 * clear keeps the allocation, append copies a range even from the array itself, and copies and
 * moves behave as independent values.
 */
#include "polyline/float_array.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Copies the elements into a std::vector so gtest can compare and print them whole.
std::vector<float> values(const FloatArray& array) { return std::vector<float>(array.begin(), array.end()); }

TEST(FloatArray, ExtendHandsOutRoomAtTheEndAndKeepsWhatWasThere) {
    FloatArray array{1, 2};
    for (int round = 0; round < 10; ++round) {  // grows several times
        float* room = array.extend(3);
        room[0] = 10.0f * round;
        room[1] = 10.0f * round + 1;
        room[2] = 10.0f * round + 2;
    }
    ASSERT_EQ(array.size(), 32u);
    EXPECT_EQ(array[0], 1);
    EXPECT_EQ(array[1], 2);
    // The size is 2 + 3 * 10 = 32, and index 2 + 3 * 7 + 1 is the second slot filled in round 7,
    // which holds 10 * 7 + 1 = 71.
    EXPECT_EQ(array[2 + 3 * 7 + 1], 71);
    EXPECT_GE(array.capacity(), array.size());
}

TEST(FloatArray, ClearKeepsTheStorage) {
    FloatArray array;
    array.extend(1000);
    const float* storage = array.data();
    array.clear();
    EXPECT_TRUE(array.empty());
    array.extend(1000);
    EXPECT_EQ(array.data(), storage);
}

TEST(FloatArray, AppendingItsOwnValuesWhileGrowing) {
    FloatArray array{1, 2, 3};
    // Each round appends the whole array to itself, doubling it through 3, 6, 12, 24, 48 and 96,
    // while the source range lies inside the storage being grown.
    for (int round = 0; round < 5; ++round) array.append(array.begin(), array.end());
    ASSERT_EQ(array.size(), 96u);
    for (size_t i = 0; i < array.size(); ++i) EXPECT_EQ(array[i], float(i % 3 + 1)) << i;
}

TEST(FloatArray, CopiesAreEqualAndIndependent) {
    FloatArray original{1, 2, 3};
    FloatArray copy = original;
    EXPECT_EQ(copy, original);
    copy[0] = 5;
    EXPECT_NE(copy, original);
    FloatArray moved = static_cast<FloatArray&&>(copy);
    EXPECT_EQ(values(moved), (std::vector<float>{5, 2, 3}));
    EXPECT_TRUE(copy.empty());
    moved = original;
    EXPECT_EQ(moved, original);
}

}  // namespace
