#pragma once
// Counts heap allocations, so a benchmark can show what a steady frame costs in them.
// Replaces the global operator new/delete: include it from exactly one file of a benchmark
// executable. (g++ cannot see that these replacements pair malloc with free, hence the
// pragma.)
#include <atomic>
#include <cstdlib>
#include <new>

#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
std::atomic<long long> gAllocations{0};
void* operator new(std::size_t n) {
    ++gAllocations;
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
