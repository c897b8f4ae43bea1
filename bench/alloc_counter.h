#pragma once
// Counts heap allocations, so a benchmark can show what a steady frame costs in them.
// Replaces the global operator new/delete in every form (plain, array, nothrow, aligned),
// so no allocation pairs our delete with the sanitizer's new: include it from exactly one
// file of a benchmark executable. (g++ cannot see that these replacements pair malloc
// with free, hence the pragma.)
#include <atomic>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
std::atomic<long long> gAllocations{0};

namespace alloc_counter_detail {
inline void* Allocate(std::size_t n) noexcept {
    ++gAllocations;
    return std::malloc(n ? n : 1);
}
inline void* AllocateAligned(std::size_t n, std::align_val_t a) noexcept {
    ++gAllocations;
    const auto align = static_cast<std::size_t>(a);
    const std::size_t size = ((n ? n : 1) + align - 1) / align * align;
    return std::aligned_alloc(align, size);
}
}  // namespace alloc_counter_detail

void* operator new(std::size_t n) {
    if (void* p = alloc_counter_detail::Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) {
    if (void* p = alloc_counter_detail::Allocate(n)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return alloc_counter_detail::Allocate(n);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return alloc_counter_detail::Allocate(n);
}
void* operator new(std::size_t n, std::align_val_t a) {
    if (void* p = alloc_counter_detail::AllocateAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n, std::align_val_t a) {
    if (void* p = alloc_counter_detail::AllocateAligned(n, a)) return p;
    throw std::bad_alloc();
}
void* operator new(std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return alloc_counter_detail::AllocateAligned(n, a);
}
void* operator new[](std::size_t n, std::align_val_t a, const std::nothrow_t&) noexcept {
    return alloc_counter_detail::AllocateAligned(n, a);
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(p);
}
