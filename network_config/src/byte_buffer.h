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
    explicit ByteBuffer(std::size_t size)
        : data_(std::make_unique_for_overwrite<char[]>(size)), size_(size) {}
    explicit ByteBuffer(std::string_view bytes) : ByteBuffer(bytes.size()) {
        if (!bytes.empty()) std::memcpy(data_.get(), bytes.data(), bytes.size());
    }

    char* data() { return data_.get(); }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {data_.get(), size_}; }

    // Keeps the first size bytes (no more than it holds) and drops the rest.
    void Shorten(std::size_t size) { size_ = size < size_ ? size : size_; }

  private:
    std::unique_ptr<char[]> data_;
    std::size_t size_ = 0;
};

}  // namespace Linkplan::detail
