// An RGBA colour of 8-bit channels with conversions to and from hue, saturation and brightness,
// all on the 0..255 scale.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

template <class T>
class ofColor_ {
public:
    T r = 0, g = 0, b = 0, a = 255;

    ofColor_() = default;

    // Each channel is truncated toward zero and its low 8 bits are kept, without clamping:
    // 300.7 gives 44 and -1 gives 255.
    ofColor_(float red, float green, float blue, float alpha = 255.0f)
        : r(wrapChannel(red)), g(wrapChannel(green)), b(wrapChannel(blue)), a(wrapChannel(alpha)) {}

    // The largest channel.
    float getBrightness() const { return float(std::max({r, g, b})); }

    // (max - min) / max of the channels, scaled to 0..255; 0 for black.
    float getSaturation() const {
        const float max = getBrightness();
        if (max == 0.0f) return 0.0f;
        return (max - float(std::min({r, g, b}))) / max * 255.0f;
    }

    // The angle on the colour circle, red at 0, green at 85, blue at 170, in [0, 255); 0 for greys.
    float getHue() const {
        const float max = getBrightness();
        const float range = max - float(std::min({r, g, b}));
        if (range == 0.0f) return 0.0f;
        float sixths;  // position on the circle in sixths, 0..6
        if (max == float(r)) {
            sixths = (float(g) - float(b)) / range;
            if (sixths < 0.0f) sixths += 6.0f;
        } else if (max == float(g)) {
            sixths = 2.0f + (float(b) - float(r)) / range;
        } else {
            sixths = 4.0f + (float(r) - float(g)) / range;
        }
        return sixths * 255.0f / 6.0f;
    }

    // The inverse of the three getters. The hue wraps around the circle (a hue that is not finite
    // reads as 0); saturation, brightness and alpha are clamped to 0..255 (NaN reads as 0); each
    // channel is rounded to the nearest step.
    void setHsb(float hue, float saturation, float brightness, float alpha) {
        const float value = clampChannel(brightness);
        const float chroma = value * clampChannel(saturation) / 255.0f;
        const float turns = hue * 6.0f / 255.0f;
        float sixths = std::isfinite(turns) ? std::fmod(turns, 6.0f) : 0.0f;
        if (sixths < 0.0f) sixths += 6.0f;
        const int sector = std::min(int(sixths), 5);
        const float fraction = sixths - float(sector);
        const float low = value - chroma;
        const float falling = value - chroma * fraction;
        const float rising = low + chroma * fraction;
        float red = value, green = value, blue = value;
        switch (sector) {
            case 0: green = rising; blue = low; break;
            case 1: red = falling; blue = low; break;
            case 2: red = low; blue = rising; break;
            case 3: red = low; green = falling; break;
            case 4: red = rising; green = low; break;
            default: green = low; blue = falling; break;
        }
        r = roundChannel(red);
        g = roundChannel(green);
        b = roundChannel(blue);
        a = roundChannel(clampChannel(alpha));
    }

private:
    // Truncation toward zero, then the low 8 bits of the two's complement integer. Any float of
    // magnitude 2^63 or more is an exact multiple of 256, so its low 8 bits are 0; NaN and the
    // infinities are given 0 too. This keeps the conversion defined for every input.
    static T wrapChannel(float value) {
        if (!(std::fabs(value) < 0x1p63f)) return 0;
        return T(uint64_t(int64_t(value)) & 0xffu);
    }

    static float clampChannel(float value) {
        if (!(value > 0.0f)) return 0.0f;  // also NaN
        return std::min(value, 255.0f);
    }

    static T roundChannel(float value) { return T(std::lround(clampChannel(value))); }
};

typedef ofColor_<unsigned char> ofColor;
