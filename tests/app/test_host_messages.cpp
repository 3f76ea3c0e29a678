/*
 * Checks how host JSON messages are read. readTextMessage sorts a message into a kind with its
 * payload and, for preferences, a frame rate. readFrameRate, readFloat and readStrokeSettings turn
 * payload fields into numbers or refuse them, and isEmptyPayload says which payloads count as
 * empty. Each reader answers a value of the wrong type or range with an empty optional or the
 * Ignore kind.
 */
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "host_messages.h"

using nlohmann::json;

namespace {

struct TextCase {
    std::string name;
    json message;
    TextMessage::Kind kind;
};

class ReadText : public testing::TestWithParam<TextCase> {};

TEST_P(ReadText, GivesTheKind) {
    const TextMessage message = readTextMessage(GetParam().message);
    EXPECT_EQ(message.kind, GetParam().kind);
    // An ignored message carries nothing: the payload stays null and no frame rate is set,
    // whatever the input held.
    if (message.kind == TextMessage::Ignore) {
        EXPECT_TRUE(message.payload.is_null());
        EXPECT_FALSE(message.frameRate);
    } else {
        // A used message's payload is the second array element as given, extra keys included; any
        // third element is not looked at.
        EXPECT_EQ(message.payload, GetParam().message[1]);
    }
}

// Only an array whose first element is exactly "updatePreferences" or "ofxFeatures", matched
// case-sensitively, and whose second element is an object gives a kind. Any other shape is Ignore.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadText,
    testing::Values(
        TextCase{"Preferences", json::parse(R"(["updatePreferences",{"fps":30,"extra":[1]}])"),
                 TextMessage::UpdatePreferences},
        TextCase{"Features", json::parse(R"(["ofxFeatures",{"syphon":true,"ndi":false}])"),
                 TextMessage::UpdateFeatures},
        TextCase{"ThirdElementIgnored", json::parse(R"(["ofxFeatures",{"ndi":true},"more"])"),
                 TextMessage::UpdateFeatures},
        TextCase{"OtherName", json::parse(R"(["hello",{}])"), TextMessage::Ignore},
        TextCase{"NameCaseDiffers", json::parse(R"(["updatepreferences",{"fps":1}])"),
                 TextMessage::Ignore},
        TextCase{"NameCaseDiffersFeatures", json::parse(R"(["OfxFeatures",{}])"),
                 TextMessage::Ignore},
        // Outside the formats: dropped whole.
        TextCase{"NoJson", json(), TextMessage::Ignore},
        TextCase{"NotArray", json::parse(R"({"updatePreferences":{"fps":5}})"), TextMessage::Ignore},
        TextCase{"EmptyArray", json::array(), TextMessage::Ignore},
        TextCase{"NameNotString", json::parse(R"([7,{"fps":5}])"), TextMessage::Ignore},
        TextCase{"NoPayload", json::parse(R"(["updatePreferences"])"), TextMessage::Ignore},
        TextCase{"PayloadNotObject", json::parse(R"(["updatePreferences",[1,2]])"),
                 TextMessage::Ignore},
        TextCase{"FeaturesPayloadString", json::parse(R"(["ofxFeatures","on"])"),
                 TextMessage::Ignore}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

TEST(ReadText, PreferencesCarryTheirFrameRate) {
    EXPECT_EQ(readTextMessage(json::parse(R"(["updatePreferences",{"fps":30}])")).frameRate, 30);
    // An unusable "fps" still replaces the payload; only the frame rate stays as it is.
    const TextMessage noFps = readTextMessage(json::parse(R"(["updatePreferences",{"a":1}])"));
    EXPECT_EQ(noFps.kind, TextMessage::UpdatePreferences);
    EXPECT_FALSE(noFps.frameRate);
}

// One readFrameRate case: the JSON value stored under "fps", and the expected rate or nullopt
// where the value is refused.
struct FrameRateCase {
    std::string name;
    json fps;
    std::optional<int32_t> expected;
};

class ReadFrameRate : public testing::TestWithParam<FrameRateCase> {};

TEST_P(ReadFrameRate, ConvertsOrRefuses) {
    EXPECT_EQ(readFrameRate(json{{"fps", GetParam().fps}}), GetParam().expected);
}

// Numbers are truncated toward zero and booleans read as 1 or 0; anything outside the int32 range,
// including infinity and NaN, gives no rate. For example, 29.97 gives 29 and -5.9 gives -5, while
// 2147483647.9 truncates to 2147483647 and is kept but 2147483648 is refused.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReadFrameRate,
    testing::Values(FrameRateCase{"Integer", 30, 30},
                    FrameRateCase{"FloatTruncates", 29.97, 29},
                    FrameRateCase{"NegativeFloatTruncatesTowardZero", -5.9, -5},
                    FrameRateCase{"Zero", 0, 0},
                    FrameRateCase{"Negative", -5, -5},
                    FrameRateCase{"True", true, 1},
                    FrameRateCase{"False", false, 0},
                    FrameRateCase{"LargestInt", 2147483647, 2147483647},
                    FrameRateCase{"SmallestInt", -2147483648LL, std::numeric_limits<int32_t>::min()},
                    FrameRateCase{"IntegerTooLarge", 2147483648LL, std::nullopt},
                    FrameRateCase{"IntegerTooSmall", -2147483649LL, std::nullopt},
                    FrameRateCase{"UnsignedTooLarge", 18446744073709551615ULL, std::nullopt},
                    FrameRateCase{"FloatTooLarge", 1e20, std::nullopt},
                    FrameRateCase{"FloatJustBelowLimit", 2147483647.9, 2147483647},
                    FrameRateCase{"FloatTooSmall", -2147483649.0, std::nullopt},
                    FrameRateCase{"Infinity", std::numeric_limits<double>::infinity(), std::nullopt},
                    FrameRateCase{"NaN", std::numeric_limits<double>::quiet_NaN(), std::nullopt},
                    FrameRateCase{"String", "30", std::nullopt},
                    FrameRateCase{"Null", nullptr, std::nullopt},
                    FrameRateCase{"Object", json::object(), std::nullopt}),
    [](const testing::TestParamInfo<FrameRateCase>& info) { return info.param.name; });

// A missing "fps" key and a payload that is not an object both give no rate.
TEST(ReadFrameRate, MissingOrNoObject) {
    EXPECT_FALSE(readFrameRate(json::object()));
    EXPECT_FALSE(readFrameRate(json()));
    EXPECT_FALSE(readFrameRate(json::array({30})));
}

// Integers, unsigned values, floats and booleans all convert to float; strings, null, missing keys
// and a non-object payload give nothing.
TEST(ReadFloat, AcceptsNumbersAndBooleans) {
    const json payload = {{"int", -3},     {"unsigned", 7u},      {"float", 0.5},  {"true", true},
                          {"huge", 1e300}, {"tiny", -1e300},      {"text", "2"},   {"null", nullptr}};
    EXPECT_EQ(readFloat(payload, "int"), -3.0f);
    EXPECT_EQ(readFloat(payload, "unsigned"), 7.0f);
    EXPECT_EQ(readFloat(payload, "float"), 0.5f);
    EXPECT_EQ(readFloat(payload, "true"), 1.0f);
    // A double beyond the float range becomes an infinity of its own sign rather than being
    // refused.
    EXPECT_EQ(readFloat(payload, "huge"), std::numeric_limits<float>::infinity());
    EXPECT_EQ(readFloat(payload, "tiny"), -std::numeric_limits<float>::infinity());
    EXPECT_FALSE(readFloat(payload, "text"));
    EXPECT_FALSE(readFloat(payload, "null"));
    EXPECT_FALSE(readFloat(payload, "missing"));
    EXPECT_FALSE(readFloat(json::array({1}), "int"));
}

// Both keys must be readable as numbers. A boolean counts, and false gives an afterglow of 0, but
// a missing key or a string width leaves no settings at all.
TEST(ReadStrokeSettings, NeedsBothNumbers) {
    const auto settings = readStrokeSettings(
        json::parse(R"({"simulationLineWidth":3,"simulationAfterglow":false})"));
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->lineWidth, 3.0f);
    EXPECT_EQ(settings->afterglow, 0.0f);
    EXPECT_FALSE(readStrokeSettings(json::parse(R"({"simulationLineWidth":3})")));
    EXPECT_FALSE(readStrokeSettings(
        json::parse(R"({"simulationLineWidth":"3","simulationAfterglow":1})")));
}

// Only null, an empty object or an empty array count as empty; a zero or an empty string is a
// value.
TEST(IsEmptyPayload, NullEmptyObjectOrEmptyArray) {
    EXPECT_TRUE(isEmptyPayload(json()));
    EXPECT_TRUE(isEmptyPayload(json::object()));
    EXPECT_TRUE(isEmptyPayload(json::array()));
    EXPECT_FALSE(isEmptyPayload(json{{"ndi", false}}));
    EXPECT_FALSE(isEmptyPayload(json(0)));
    EXPECT_FALSE(isEmptyPayload(json("")));
}

}  // namespace
