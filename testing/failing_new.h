#pragma once

// Memory that runs out at a chosen allocation, for the one test program that
// includes this header (in one of its files): it replaces operator new.
// Armed (g_counting), the allocation numbered g_failAt, counting from 0,
// throws std::bad_alloc; g_count counts the allocations made while armed.

#include <atomic>
#include <cstdlib>
#include <new>

namespace FailingNew {

inline std::atomic<long> g_failAt{-1};
inline std::atomic<long> g_count{0};
inline std::atomic<bool> g_counting{false};

}  // namespace FailingNew

// Not inlined, so that the compiler does not match the free of a delete
// against the new of a caller.
[[gnu::noinline]] void* operator new(std::size_t size) {
    if (FailingNew::g_counting) {
        const long n = FailingNew::g_count.fetch_add(1);
        if (n == FailingNew::g_failAt) throw std::bad_alloc();
    }
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}
[[gnu::noinline]] void operator delete(void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete(void* p, std::size_t) noexcept { std::free(p); }
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void operator delete[](void* p) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
// A nothrow allocation passes through uncounted: the code that asks for one
// copes with none by design (std::stable_sort's buffer), so failing it would
// test nothing and hide the allocation that follows.
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return std::malloc(size == 0 ? 1 : size);
}
[[gnu::noinline]] void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
[[gnu::noinline]] void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
