// The growable float array that holds a batch's vertex data.
#pragma once

#include <cstddef>
#include <initializer_list>

// Like std::vector<float>, with one addition that the renderer is built on: extend(n) makes room for
// n values at the end and hands them out to be written in place, with one capacity check for all of
// them and without zeroing them first. Capacity only grows (doubling), until the array is released.
class FloatArray {
public:
    using value_type = float;
    using size_type = std::size_t;
    using iterator = float*;
    using const_iterator = const float*;
    using reference = float&;
    using const_reference = const float&;

    FloatArray() = default;
    FloatArray(std::initializer_list<float> values) { append(values.begin(), values.end()); }
    FloatArray(const float* first, const float* last) { append(first, last); }
    FloatArray(const FloatArray& other) { append(other.begin(), other.end()); }
    FloatArray(FloatArray&& other) noexcept { swap(other); }
    FloatArray& operator=(const FloatArray& other) {
        if (this != &other) assign(other.begin(), other.end());
        return *this;
    }
    FloatArray& operator=(FloatArray&& other) noexcept {
        FloatArray taken(static_cast<FloatArray&&>(other));
        swap(taken);
        return *this;
    }
    ~FloatArray() { delete[] data_; }

    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    std::size_t capacity() const { return capacity_; }
    float* data() { return data_; }
    const float* data() const { return data_; }
    float* begin() { return data_; }
    float* end() { return data_ + size_; }
    const float* begin() const { return data_; }
    const float* end() const { return data_ + size_; }
    float& operator[](std::size_t i) { return data_[i]; }
    const float& operator[](std::size_t i) const { return data_[i]; }

    // Room for n more values at the end, to be written by the caller.
    float* extend(std::size_t n) {
        if (capacity_ - size_ < n) grow(n);
        float* room = data_ + size_;
        size_ += n;
        return room;
    }
    void push_back(float value) { *extend(1) = value; }
    void append(const float* first, const float* last);
    void assign(const float* first, const float* last) {
        clear();
        append(first, last);
    }
    void clear() { size_ = 0; }
    void swap(FloatArray& other) noexcept {
        float* data = data_;
        data_ = other.data_;
        other.data_ = data;
        const std::size_t size = size_;
        size_ = other.size_;
        other.size_ = size;
        const std::size_t capacity = capacity_;
        capacity_ = other.capacity_;
        other.capacity_ = capacity;
    }

private:
    void grow(std::size_t more);

    float* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

bool operator==(const FloatArray& a, const FloatArray& b);
inline bool operator!=(const FloatArray& a, const FloatArray& b) { return !(a == b); }
