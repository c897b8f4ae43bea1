#pragma once
// Counts the heap allocations this thread makes while counting is on. Needs the sanitizer
// runtime's malloc hooks (the CI build); elsewhere Available() is false and tests skip.
#include <cstddef>

// g++ says so with __SANITIZE_ADDRESS__; clang (what CI builds the sanitizer suite with)
// only through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define BREVIK_COUNT_ALLOCATIONS 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define BREVIK_COUNT_ALLOCATIONS 1
#endif
#endif

#if defined(BREVIK_COUNT_ALLOCATIONS)
// From the sanitizer runtime (g++ ships no header for it).
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*malloc_hook)(const volatile void*,
                                                                             std::size_t),
                                                         void (*free_hook)(const volatile void*));
#endif

namespace testing {

class AllocationCount {
  public:
    // Installs the hooks once; false without the sanitizer runtime.
    static bool Available() {
#if defined(BREVIK_COUNT_ALLOCATIONS)
        static const bool installed =
            __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree) != 0;
        return installed;
#else
        return false;
#endif
    }
    // Allocations made by `fn` on this thread.
    template <class Fn>
    static long During(Fn&& fn) {
        Counter() = 0;
        Counting() = true;
        fn();
        Counting() = false;
        return Counter();
    }

  private:
    static bool& Counting() {
        thread_local bool counting = false;
        return counting;
    }
    static long& Counter() {
        thread_local long count = 0;
        return count;
    }
    static void OnMalloc(const volatile void*, std::size_t) {
        if (Counting()) ++Counter();
    }
    static void OnFree(const volatile void*) {}
};

}  // namespace testing
