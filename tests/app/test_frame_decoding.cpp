/*
 * Checks decodePaths on messages that frameMessage builds from point lists, comparing the
 * resulting paths bit for bit through samePoint and expectPaths. The parameterised cases cover
 * blank points that end a stroke, repeated positions that are dropped, turns that split a stroke,
 * and NaN values. The length tests cut a message short to show that only whole records are read,
 * and the last test checks how appendPath grows its list.
 */
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "frame_decoding.h"
#include "frame_message.h"

namespace {

constexpr float nan = std::numeric_limits<float>::quiet_NaN();

ColorPoint red(float x, float y) { return {x, y, 1, 0, 0}; }
// All channels are zero, so the point is blank: it ends any stroke and is never kept itself.
ColorPoint blank() { return {0.7f, 0.7f, 0, 0, 0}; }

// Compares positions and colours bit for bit, so NaN coordinates match themselves.
bool samePoint(const ColorPoint& a, const ColorPoint& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

void expectPaths(const std::vector<ColorPath>& actual, const std::vector<ColorPath>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        ASSERT_EQ(actual[i].size(), expected[i].size()) << "path " << i;
        for (size_t j = 0; j < expected[i].size(); ++j) {
            EXPECT_TRUE(samePoint(actual[i][j], expected[i][j])) << "path " << i << " point " << j;
        }
    }
}

struct DecodeCase {
    std::string name;
    std::vector<ColorPoint> points;
    std::vector<ColorPath> expected;
};

class Decode : public testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, GivesThePaths) {
    expectPaths(decodePaths(frameMessage(GetParam().points)), GetParam().expected);
}

const ColorPoint a = red(0.1f, 0.1f);
const ColorPoint b = red(0.5f, 0.1f);

// Blankness is tested on (r + g) + b == 0. A turn wider than a quarter turn splits the stroke, and
// the corner point is repeated at the start of the next path; turns of exactly 90 or 45 degrees
// stay in one path. NaN compares unequal, so NaN points are neither dropped as repeats nor read as
// blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, Decode,
    testing::Values(
        DecodeCase{"OneLitPoint", {a}, {{a}}},
        DecodeCase{"OneBlankPoint", {blank()}, {}},
        DecodeCase{"RepeatKeepsEarlierColour", {a, {0.1f, 0.1f, 0, 1, 0}, b}, {{a, b}}},
        DecodeCase{"RepeatAcrossBlankIsKept", {a, blank(), a}, {{a}, {a}}},
        DecodeCase{"CancellingChannelsAreBlank", {a, b, {0.3f, 0.3f, 1, -1, 0}, a}, {{a, b}, {a}}},
        DecodeCase{"RunOfBlanksEndsOneStroke", {a, blank(), blank(), b}, {{a}, {b}}},
        // (r + g) + b in single precision: 1e-8 is lost against 1, so the sum is zero.
        DecodeCase{"ChannelSumInSinglePrecision", {a, {0.3f, 0.3f, 1e-8f, 1, -1}, b}, {{a}, {b}}},
        DecodeCase{"Straight", {a, red(0.3f, 0.1f), b}, {{a, red(0.3f, 0.1f), b}}},
        DecodeCase{"ExactQuarterTurnStays", {a, b, red(0.5f, 0.5f)}, {{a, b, red(0.5f, 0.5f)}}},
        DecodeCase{"Turn135Splits", {a, b, red(0.1f, 0.5f)}, {{a, b}, {b, red(0.1f, 0.5f)}}},
        DecodeCase{"ReversalSplits", {a, b, a}, {{a, b}, {b, a}}},
        DecodeCase{"Turn45Stays", {a, b, red(0.9f, 0.5f)}, {{a, b, red(0.9f, 0.5f)}}},
        // Right angles off the axes: the rounding of the stated steps decides.
        DecodeCase{"DiagonalQuarterTurnSplits",
                   {a, red(0.45f, 0.6f), red(0.95f, 0.25f)},
                   {{a, red(0.45f, 0.6f)}, {red(0.45f, 0.6f), red(0.95f, 0.25f)}}},
        DecodeCase{"DiagonalQuarterTurnStays",
                   {red(0, 0.8f), red(0.1f, 0.6f), red(0, 0.55f)},
                   {{red(0, 0.8f), red(0.1f, 0.6f), red(0, 0.55f)}}},
        DecodeCase{"AnglesAcrossPiStay",
                   {red(0.5f, 0.5f), red(0.5f, 0.4f), red(0.501f, 0.3f)},
                   {{red(0.5f, 0.5f), red(0.5f, 0.4f), red(0.501f, 0.3f)}}},
        DecodeCase{"NaNNeitherDroppedNorSplit",
                   {a, red(nan, nan), red(nan, nan), b},
                   {{a, red(nan, nan), red(nan, nan), b}}},
        DecodeCase{"NaNChannelsAreLit", {{0.2f, 0.2f, nan, 0, 0}}, {{{0.2f, 0.2f, nan, 0, 0}}}}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

// A message holds (size - 4) / 20 whole records, so 23 bytes give none and 24 give one.
TEST(DecodeLength, ShortMessagesHoldNoRecords) {
    for (size_t length : {0, 3, 4, 23}) {
        std::vector<uint8_t> message = frameMessage({a, a});
        message.resize(length);
        EXPECT_TRUE(decodePaths(message).empty()) << length << " bytes";
    }
}

// 24 bytes hold exactly the first record and 43 are one byte short of the second, so both give
// only {a}.
TEST(DecodeLength, PartialRecordIsIgnored) {
    for (size_t length : {24, 43}) {
        std::vector<uint8_t> message = frameMessage({a, b});
        message.resize(length);
        expectPaths(decodePaths(message), {{a}});
    }
}

// Starting empty, capacity goes from 0 to 1, then 2, then 4, each time the larger of twice the
// capacity and one more.
TEST(AppendPath, GrowsToTwiceTheCapacityOrOneMore) {
    std::vector<ColorPath> list;
    appendPath(list, {a});
    EXPECT_EQ(list.capacity(), 1u);
    appendPath(list, {b});
    appendPath(list, {a, b});
    EXPECT_EQ(list.capacity(), 4u);
    expectPaths(list, {{a}, {b}, {a, b}});
    appendPath(list, list[2]);  // an element of the full list itself
    EXPECT_EQ(list.capacity(), 4u);
    // Size now equals capacity 4, so appendPath must grow the storage while its argument still
    // refers into it; the final check shows the copied path is still {a, b}.
    appendPath(list, list[3]);
    expectPaths(list, {{a}, {b}, {a, b}, {a, b}, {a, b}});
}

}  // namespace
