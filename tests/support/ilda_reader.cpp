/*
 * Parses an ILDA file into frames of ColorPoint. The whole file is read into memory and walked
 * section by section, each section being a 32-byte header followed by fixed-size records.
 * readPoint turns each record into normalised coordinates and a palette colour.
 * ildaSampleDirectory gives the environment variable priority over a built-in default.
 */
#include "ilda_reader.h"

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <utility>

namespace {

constexpr size_t HeaderSize = 32;
// Status bit that marks a point as blanked.
constexpr uint8_t Blanked = 0x40;

// The standard ILDA palette: red to yellow, green, cyan, blue, magenta, white and back towards red.
constexpr uint8_t Palette[64][3] = {
    {255, 0, 0},     {255, 16, 0},    {255, 32, 0},    {255, 48, 0},    {255, 64, 0},    {255, 80, 0},
    {255, 96, 0},    {255, 112, 0},   {255, 128, 0},   {255, 144, 0},   {255, 160, 0},   {255, 176, 0},
    {255, 192, 0},   {255, 208, 0},   {255, 224, 0},   {255, 240, 0},   {255, 255, 0},   {224, 255, 0},
    {192, 255, 0},   {160, 255, 0},   {128, 255, 0},   {96, 255, 0},    {64, 255, 0},    {32, 255, 0},
    {0, 255, 0},     {0, 255, 36},    {0, 255, 73},    {0, 255, 109},   {0, 255, 146},   {0, 255, 182},
    {0, 255, 219},   {0, 255, 255},   {0, 227, 255},   {0, 198, 255},   {0, 170, 255},   {0, 142, 255},
    {0, 113, 255},   {0, 85, 255},    {0, 56, 255},    {0, 28, 255},    {0, 0, 255},     {32, 0, 255},
    {64, 0, 255},    {96, 0, 255},    {128, 0, 255},   {160, 0, 255},   {192, 0, 255},   {224, 0, 255},
    {255, 0, 255},   {255, 32, 255},  {255, 64, 255},  {255, 96, 255},  {255, 128, 255}, {255, 160, 255},
    {255, 192, 255}, {255, 224, 255}, {255, 255, 255}, {255, 224, 224}, {255, 192, 192}, {255, 160, 160},
    {255, 128, 128}, {255, 96, 96},   {255, 64, 64},   {255, 32, 32},
};

// Joins two bytes high first and sign-extends them, so 0xFF 0xFE gives -2.
int32_t bigEndian16(const uint8_t* bytes) { return int16_t(uint16_t(bytes[0] << 8 | bytes[1])); }

// Records: x, y (and z in format 0) as big-endian int16, a status byte, a palette index.
ColorPoint readPoint(const uint8_t* record, bool threeD) {
    const uint8_t status = record[threeD ? 6 : 4];
    const uint8_t index = record[threeD ? 7 : 5];
    // Blanked points and palette indices past 63 come out black.
    const bool lit = !(status & Blanked) && index < 64;
    // Maps -32768 to 0 and 32767 to 1.
    const double x = (bigEndian16(record) + 32768) / 65535.0;
    // Flips y so that 32767 maps to 0 and -32768 to 1, making y point down.
    const double y = (32767 - bigEndian16(record + 2)) / 65535.0;
    const auto channel = [&](int c) { return lit ? float(Palette[index][c] / 255.0) : 0.0f; };
    return {float(x), float(y), channel(0), channel(1), channel(2)};
}

}  // namespace

std::vector<std::vector<ColorPoint>> readIldaFrames(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    // A file that cannot be opened reads as empty, which gives no frames.
    const std::vector<uint8_t> data((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    std::vector<std::vector<ColorPoint>> frames;
    size_t offset = 0;
    // Stops at the end of the data or at a header that does not start with "ILDA".
    while (offset + HeaderSize <= data.size() && std::string(data.begin() + offset, data.begin() + offset + 4) == "ILDA") {
        const uint8_t format = data[offset + 7];
        // The record count is big-endian in header bytes 24 and 25.
        const size_t count = size_t(data[offset + 24]) << 8 | data[offset + 25];
        const size_t recordSize = format == 0 ? 8 : 6;
        offset += HeaderSize;
        // A zero count, a format other than 0 or 1, or records running past the data all end
        // reading. Frames read before that are kept.
        if (count == 0 || format > 1 || offset + count * recordSize > data.size()) break;
        std::vector<ColorPoint> frame;
        for (size_t i = 0; i < count; ++i) frame.push_back(readPoint(&data[offset + i * recordSize], format == 0));
        frames.push_back(std::move(frame));
        offset += count * recordSize;
    }
    return frames;
}

std::string ildaSampleDirectory() {
    // The environment variable, when set, overrides the built-in directory.
    if (const char* directory = std::getenv("BEAMORA_ILDA")) return directory;
    return BEAMORA_ILDA_DIR;
}
