/*
 * Holds the out-of-line parts of FloatArray: appending a range, which may lie inside the array
 * itself, and growing the buffer.
 */
#include "polyline/float_array.h"

#include <algorithm>
#include <cstring>
#include <functional>

void FloatArray::append(const float* first, const float* last) {
    const std::size_t n = static_cast<std::size_t>(last - first);
    if (n == 0) return;
    // Values of this very array move when it grows.
    const std::less<const float*> before;
    // std::less orders unrelated pointers; a source inside the array is kept as an offset because
    // extend may free the old buffer.
    if (!before(first, data_) && before(first, data_ + size_)) {
        const std::size_t at = static_cast<std::size_t>(first - data_);
        float* room = extend(n);
        std::memmove(room, data_ + at, n * sizeof(float));
        return;
    }
    std::memmove(extend(n), first, n * sizeof(float));
}

void FloatArray::grow(std::size_t more) {
    // Capacity doubles, or fits exactly when doubling is too little: capacity 0 with 3 more gives
    // 3, then 1 more gives 6.
    const std::size_t capacity = std::max(2 * capacity_, size_ + more);
    float* data = new float[capacity];
    if (size_ > 0) std::memcpy(data, data_, size_ * sizeof(float));
    delete[] data_;
    data_ = data;
    capacity_ = capacity;
}

bool operator==(const FloatArray& a, const FloatArray& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end());
}
