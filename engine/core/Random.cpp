#include "core/Random.h"

#include <atomic>
#include <chrono>

namespace {
// Atomic so that a draw on another thread is no data race; the sequence is shared.
std::atomic<u32> g_state{1};
}  // namespace

void randomize() {
    auto now = std::chrono::system_clock::now().time_since_epoch();
    randomSeed(static_cast<u32>(std::chrono::duration_cast<std::chrono::seconds>(now).count()));
}

void randomSeed(u32 seed) { g_state.store(seed, std::memory_order_relaxed); }

i32 randomNext() {
    u32 state = g_state.load(std::memory_order_relaxed);
    u32 next;
    do {
        next = state * 214013u + 2531011u;
    } while (!g_state.compare_exchange_weak(state, next, std::memory_order_relaxed));
    return static_cast<i32>((next >> 16) & 0x7FFF);
}

f32 randomUnit() { return static_cast<f32>(randomNext() / 32767.0); }

f32 randomFraction() { return randomUnit(); }

f32 randomFloat(f32 max) { return randomUnit() * max; }

f32 randomFloat(f32 min, f32 max) { return min + (max - min) * randomUnit(); }

i32 randomInt(i32 max) { return randomInt(0, max); }

i32 randomInt(i32 min, i32 max) {
    // In 64 bits so that wide ranges neither overflow nor divide by zero.
    i64 range = static_cast<i64>(max) - min + 1;
    if (range <= 0) return min;
    return static_cast<i32>(min + randomNext() % range);
}
