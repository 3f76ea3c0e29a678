// A running 64-bit digest of everything the renderer hands on: the GL calls it makes, with the
// vertices and colours of every draw, and the geometry it collects through the debug hook.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

class OutputDigest {
public:
    void add(uint32_t word) { value_ = (value_ ^ word) * 0x100000001b3ull; }
    // Every NaN counts as one: which of two NaNs an operation passes on (and so the sign and
    // payload of the result) depends on how the compiler orders its operands, not on the code.
    void addFloats(const float* values, size_t count) {
        for (size_t i = 0; i < count; ++i) {
            uint32_t bits;
            std::memcpy(&bits, &values[i], sizeof bits);
            add(values[i] != values[i] ? 0x7fc00000u : bits);
        }
    }
    uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ull;
};

// The digest that the recording GL entry points write to.
OutputDigest& glDigest();
