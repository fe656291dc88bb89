// One frame of the input service with a full buffer: 1024 key records read from the pump's
// devices, translated and fired to a key handler and a button handler. Baseline: the same records
// handed to std::function handlers in a plain loop. The "allocations" counter must stay 0 for the
// service once its buffers have grown.
#include <benchmark/benchmark.h>

#include <SDL_scancode.h>

#include <functional>
#include <vector>

#include "AllocationCounter.h"
#include "core/LogHook.h"
#include "host/InputDevices.h"
#include "platform/Input.h"

namespace {

const int kRecords = 1024;

std::vector<Host::InputRecord> makeFrame() {
    std::vector<Host::InputRecord> frame(kRecords);
    for (int i = 0; i < kRecords; ++i) {
        frame[i].kind = Host::InputKind::Key;
        frame[i].code = SDL_SCANCODE_A + (i / 2) % 26;
        frame[i].value = i % 2 == 0 ? 1 : 0;
    }
    return frame;
}

struct Sink {
    long count = 0;
    void onKey(eControl code) { count += code; }
    void onButton() { ++count; }
};

void quietLog(const char*, eLogLevel, const LMH::String&) {}

void BM_InputUpdate(benchmark::State& state) {
    Debug::setLogHook(&quietLog);
    const std::vector<Host::InputRecord> frame = makeFrame();
    std::vector<Host::InputRecord> pending;
    pending.reserve(kRecords);
    cEvent deactivate;
    // The pump's callback swaps the queued records into the service's buffer and takes back that
    // buffer, now cleared, so the two vectors trade storage on each update and neither has to grow
    // again once both hold 1024 records.
    cInput input(deactivate, [&] {
        return Host::createPumpInputDevices(
            [&](std::vector<Host::InputRecord>& records) {
                records.clear();
                records.swap(pending);
            },
            true);
    });
    Sink sink;
    input.addKeyHandler(new MethodDelegate1<Sink, void, eControl>(&sink, &Sink::onKey));
    for (u32 key = KEY_A; key < KEY_A + 26; ++key)
        input.addButtonHandler(key, new MethodDelegate0<Sink, void>(&sink, &Sink::onButton));
    // This first update runs with `pending` still empty.
    input.update();  // acquires
    // Three full frames let the service's buffers reach their final size before timing starts, so
    // the allocation counter then counts only allocations made while handling a frame.
    for (int warm = 0; warm < 3; ++warm) {
        pending.assign(frame.begin(), frame.end());
        input.update();
    }

    long allocations = 0;
    for (auto _ : state) {
        // Refilling `pending` reuses its capacity, and leaving it out of the timing keeps the copy
        // out of the measurement.
        state.PauseTiming();
        pending.assign(frame.begin(), frame.end());
        state.ResumeTiming();
        const long before = g_allocations.load(std::memory_order_relaxed);
        input.update();
        allocations += g_allocations.load(std::memory_order_relaxed) - before;
    }
    benchmark::DoNotOptimize(sink.count);
    state.SetItemsProcessed(state.iterations() * kRecords);
    state.counters["allocations"] = benchmark::Counter(double(allocations));
    Debug::setLogHook(nullptr);
}
BENCHMARK(BM_InputUpdate)->Unit(benchmark::kMicrosecond);

void BM_StdFunctionDispatchBaseline(benchmark::State& state) {
    const std::vector<Host::InputRecord> frame = makeFrame();
    Sink sink;
    std::vector<std::function<void(u32)>> keyHandlers = {[&](u32 code) { sink.onKey(eControl(code)); }};
    // The table is indexed by the dispatch code, so it must be longer than the largest release
    // code, which is 0x100 plus a key.
    std::vector<std::function<void()>> buttonHandlers(0x209);
    for (u32 key = KEY_A; key < KEY_A + 26; ++key) buttonHandlers[key] = [&] { sink.onButton(); };
    for (auto _ : state) {
        for (const Host::InputRecord& r : frame) {
            const u32 key = cInput::translateKey(Host::keyNumberFromScancode(r.code));
            // A press gives the key itself and a release gives 0x100 plus the key, so only presses
            // reach the button handlers set above. For example, record 1 is the release of A and
            // dispatches 0x100 + the translated code of A.
            const u32 code = r.value ? key : 0x100 + key;
            if (buttonHandlers[code]) buttonHandlers[code]();
            for (auto& h : keyHandlers) h(code);
        }
    }
    benchmark::DoNotOptimize(sink.count);
    state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_StdFunctionDispatchBaseline)->Unit(benchmark::kMicrosecond);

}  // namespace
