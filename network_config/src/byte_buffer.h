#pragma once

// Bytes made for a file or read from one, in one allocation that is not
// cleared first, as a std::string of the same size would be: the bytes are
// written over at once, and clearing megabytes first costs as much again.

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace Linkplan::detail {

class ByteBuffer {
  public:
    ByteBuffer() = default;
    // Room for size bytes, their values unset.
    explicit ByteBuffer(std::size_t size) { Resize(size); }
    explicit ByteBuffer(std::string_view bytes) : ByteBuffer(bytes.size()) {
        if (!bytes.empty()) std::memcpy(data_.get(), bytes.data(), bytes.size());
    }

    char* data() { return data_.get(); }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data_.get(), size_}; }

    // Keeps the first size bytes it holds; more are unset.
    void Resize(std::size_t size) {
        if (size > capacity_) {
            auto more = std::make_unique_for_overwrite<char[]>(size);
            if (size_ > 0) std::memcpy(more.get(), data_.get(), size_);
            data_ = std::move(more);
            capacity_ = size;
        }
        size_ = size;
    }

  private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace Linkplan::detail
