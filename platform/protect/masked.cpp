#include "platform/protect/masked.h"

#include <atomic>
#include <chrono>

namespace eng::protect {

namespace {

std::uint64_t Mix(std::uint64_t z) noexcept {
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

std::uint64_t ThreadSeed() noexcept {
    static std::atomic<std::uint64_t> threads{0};
    const auto now =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    return Mix(now ^ (threads.fetch_add(1, std::memory_order_relaxed) * 0x9E3779B97F4A7C15ull));
}

}  // namespace

std::uint64_t NextKey() noexcept {
    thread_local std::uint64_t state = ThreadSeed();
    state += 0x9E3779B97F4A7C15ull;
    const std::uint64_t key = Mix(state);
    return key == 0 ? 0x5DEECE66Dull : key;
}

}  // namespace eng::protect
