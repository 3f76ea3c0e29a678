/*
 * Pins ofColor's byte-scale HSB conversion and its float constructor to exact values: the getters
 * on hand-worked colours, setHsb on exact channels with clamping, wrapping and NaN, a sampled
 * round trip through both, and how out-of-range floats land in a byte.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "ofColor.h"

namespace {

struct HsbCase {
    ofColor color;
    float hue, saturation, brightness;
};

TEST(ColorTest, HsbGettersOnTheByteScale) {
    // For 200,100,50 the largest channel, 200, is the brightness; with 50 the smallest, saturation
    // is 150/200 of 255 = 191.25, and hue is (100 − 50)/150, a third of one sixth of 255, so 85/6.
    const HsbCase cases[] = {
        {ofColor(128, 128, 128), 0, 0, 128},      // grey: no hue, no saturation
        {ofColor(0, 0, 0), 0, 0, 0},              // black
        {ofColor(255, 0, 0), 0, 255, 255},        // red
        {ofColor(0, 255, 0), 85, 255, 255},       // green, a third of the circle
        {ofColor(0, 0, 255), 170, 255, 255},      // blue, two thirds
        {ofColor(0, 0, 127), 170, 255, 127},      // dark blue
        {ofColor(255, 0, 255), 212.5f, 255, 255}, // magenta, five sixths
        {ofColor(200, 100, 50), 85.0f / 6.0f, 191.25f, 200},
    };
    for (const HsbCase& c : cases) {
        SCOPED_TRACE(testing::Message() << int(c.color.r) << "," << int(c.color.g) << "," << int(c.color.b));
        EXPECT_FLOAT_EQ(c.color.getHue(), c.hue);
        EXPECT_FLOAT_EQ(c.color.getSaturation(), c.saturation);
        EXPECT_FLOAT_EQ(c.color.getBrightness(), c.brightness);
    }
}

TEST(ColorTest, SetHsbGivesExactChannels) {
    struct Case {
        float hue, saturation, brightness, alpha;
        int r, g, b, a;
    };
    // Hue 255 lands on red as 0 does, and −85 wraps to 170, blue. Saturation 300 clamps to 255 but
    // brightness −5 clamps to 0, giving black, and alpha 400 clamps to 255. NaN hue and saturation
    // count as 0, so a grey at brightness 255 is white, and NaN alpha gives 0.
    const Case cases[] = {
        {0, 0, 255, 128, 255, 255, 255, 128},   // a grey raised to full brightness: white
        {170, 255, 255, 127, 0, 0, 255, 127},   // full blue
        {0, 255, 255, 64, 255, 0, 0, 64},       // full red
        {255, 255, 255, 255, 255, 0, 0, 255},   // the circle closes at 255
        {-85, 255, 255, 255, 0, 0, 255, 255},   // negative hues wrap
        {42.5f, 255, 255, 255, 255, 255, 0, 255},  // yellow
        {0, 300, -5, 400, 0, 0, 0, 255},        // clamped to 0..255
        {NAN, NAN, 255, NAN, 255, 255, 255, 0}, // NaN reads as 0
        {3e38f, 255, 255, 255, 255, 0, 0, 255}, // a hue whose turn count overflows reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hue << "," << c.saturation << "," << c.brightness << "," << c.alpha);
        ofColor color;
        color.setHsb(c.hue, c.saturation, c.brightness, c.alpha);
        EXPECT_EQ(int(color.r), c.r);
        EXPECT_EQ(int(color.g), c.g);
        EXPECT_EQ(int(color.b), c.b);
        EXPECT_EQ(int(color.a), c.a);
    }
}

TEST(ColorTest, SetHsbInvertsTheGetters) {
    // Steps of 3, 5 and 7 sample the cube instead of every colour; ASSERT stops at the first
    // mismatch so one fault prints one line.
    for (int r = 0; r < 256; r += 3) {
        for (int g = 0; g < 256; g += 5) {
            for (int b = 0; b < 256; b += 7) {
                const ofColor original(float(r), float(g), float(b), 99);
                ofColor copy;
                copy.setHsb(original.getHue(), original.getSaturation(), original.getBrightness(), original.a);
                ASSERT_TRUE(copy.r == original.r && copy.g == original.g && copy.b == original.b && copy.a == 99)
                    << r << "," << g << "," << b << " came back as " << int(copy.r) << "," << int(copy.g) << ","
                    << int(copy.b) << "," << int(copy.a);
            }
        }
    }
}

TEST(ColorTest, FloatConstructorTruncatesAndKeepsTheLowByte) {
    const float inf = std::numeric_limits<float>::infinity();
    // Each value is truncated toward zero and only its low byte kept: 300.7 becomes 300, 44 past
    // 256; −1 and −257 keep 255; −0.9 truncates to 0; 65539 keeps 3. 1e30, the infinities and NaN
    // give 0.
    const struct {
        float value;
        int channel;
    } cases[] = {
        {0.0f, 0},       {127.5f, 127},  {254.99f, 254},  {255.0f, 255}, {256.0f, 0},
        {300.7f, 44},    {-1.0f, 255},   {-0.9f, 0},      {-256.5f, 0},  {-257.0f, 255},
        {65536.0f + 3.0f, 3}, {4294967296.0f, 0}, {1e30f, 0}, {-1e30f, 0}, {inf, 0}, {-inf, 0}, {NAN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const ofColor color(c.value, c.value, c.value, c.value);
        EXPECT_EQ(int(color.r), c.channel);
        EXPECT_EQ(int(color.a), c.channel);
    }
}

}  // namespace
