// 100 small GET requests to the tests' loopback server, at most 8 under way at once, through the
// connection service and the requests, moved on by a frame loop at a 16 ms pace (the loop sleeps
// between frames, as a game waits for its next frame). One iteration is the whole run.
//
//   frame_us_median/max   the frame event's cost per frame: the session's step, the requests'
//                         steps, the listeners and their deferred deletions
//   pump_us_median/max    of which the session's step (libcurl's work on the sockets)
//   empty_us_median/max   an empty frame event fired in the same frames: the baseline
//   frames_to_done_max    frames from a request's send to its completed state, counting the
//                         frame it completed in (median beside it)
//
// The budget: frame_us_max below 50 us, frames_to_done_max at most 5, failed 0.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "OnlinePlatform.h"
#include "online/HttpRequest.h"
#include "online/HttpSession.h"

namespace {

const int kRequests = 100;
const int kParallel = 8;
const auto kFramePeriod = std::chrono::milliseconds(16);
const int kMaxFrames = 3000;

typedef std::chrono::steady_clock Clock;

double micros(Clock::duration duration) { return std::chrono::duration<double, std::micro>(duration).count(); }

double median(std::vector<double> values) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double maximum(const std::vector<double>& values) {
    return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

// Keeps kParallel requests under way until kRequests were sent; notes each one's frames.
class Run {
public:
    explicit Run(const onlinetest::cOnlinePlatform& platform) : m_platform(platform) {}

    void topUp() {
        while (m_sent < kRequests && m_underWay < kParallel) {
            online::HttpRequest* request = online::createHttpRequest(LMH::String("http://loopback.test/status/200"));
            request->addListener(new MethodDelegate1<Run, void, online::HttpRequest*>(this, &Run::onEvent));
            m_sentAt.push_back(m_platform.frames);
            m_index.push_back(request);
            ++m_sent;
            ++m_underWay;
            // A refused opening ends in state 4 and its listener releases it; another refusal doesn't.
            if (!request->send() && request->state != online::HTTP_REQUEST_FAILED) {
                ++failed;
                --m_underWay;
                m_index.back() = nullptr;
                online::deferDeleteHttpRequest(request);
            }
        }
    }
    bool finished() const { return m_sent == kRequests && m_underWay == 0; }

    std::vector<double> framesToDone;
    int failed = 0;

private:
    void onEvent(online::HttpRequest* request) {
        if (request->state < online::HTTP_REQUEST_COMPLETED) return;
        const auto found = std::find(m_index.begin(), m_index.end(), request);
        const std::size_t index = static_cast<std::size_t>(found - m_index.begin());
        if (request->state == online::HTTP_REQUEST_COMPLETED && request->statusCode == 200) {
            // The frame under way is m_platform.frames + 1.
            framesToDone.push_back(double(m_platform.frames + 1 - m_sentAt[index]));
        } else {
            ++failed;
        }
        *found = nullptr;
        --m_underWay;
        online::deferDeleteHttpRequest(request);
    }

    const onlinetest::cOnlinePlatform& m_platform;
    int m_sent = 0;
    int m_underWay = 0;
    std::vector<int> m_sentAt;
    std::vector<online::HttpRequest*> m_index;  // by send order; null once ended
};

struct Mark {
    explicit Mark(Clock::time_point& at) : at(at) {}
    void onFrame() { at = Clock::now(); }
    Clock::time_point& at;
    bool subscribed = false;
};

void HundredRequests(benchmark::State& state) {
    PvTest::LoopbackServer& server = onlinetest::loopbackServer();
    if (!server.ok()) {
        state.SkipWithError("the loopback server did not start");
        return;
    }
    onlinetest::cOnlinePlatform platform;
    online::HttpSession session;
    session.setConnectTo(onlinetest::loopbackConnectTo(server));
    cEvent empty;
    std::vector<double> frameUs, pumpUs, emptyUs, framesToDone;
    // Subscribed right after the session's step, so it runs between it and the requests' steps.
    Clock::time_point frameStart, pumpEnd;
    Mark mark(pumpEnd);
    int failed = 0, unfinished = 0;

    for (auto _ : state) {
        Run run(platform);
        run.topUp();  // the first request opens the session, which subscribes its step
        if (!mark.subscribed) {
            platform.frameEvent.subscribe(new MethodDelegate0<Mark, void>(&mark, &Mark::onFrame));
            mark.subscribed = true;
        }
        auto next = Clock::now();
        for (int frame = 0; frame < kMaxFrames && !run.finished(); ++frame) {
            next += kFramePeriod;
            std::this_thread::sleep_until(next);
            auto start = Clock::now();
            empty.fire();
            emptyUs.push_back(micros(Clock::now() - start));
            frameStart = Clock::now();
            platform.frameEvent.fire();
            frameUs.push_back(micros(Clock::now() - frameStart));
            pumpUs.push_back(micros(pumpEnd - frameStart));
            ++platform.frames;
            run.topUp();
        }
        platform.frameEvent.fire();  // the last deferred deletions
        ++platform.frames;
        framesToDone.insert(framesToDone.end(), run.framesToDone.begin(), run.framesToDone.end());
        failed += run.failed;
        if (!run.finished()) ++unfinished;
    }

    state.counters["frame_us_median"] = median(frameUs);
    state.counters["frame_us_max"] = maximum(frameUs);
    state.counters["pump_us_median"] = median(pumpUs);
    state.counters["pump_us_max"] = maximum(pumpUs);
    state.counters["empty_us_median"] = median(emptyUs);
    state.counters["empty_us_max"] = maximum(emptyUs);
    state.counters["frames_to_done_median"] = median(framesToDone);
    state.counters["frames_to_done_max"] = maximum(framesToDone);
    state.counters["frames"] = double(frameUs.size());
    state.counters["completed"] = double(framesToDone.size());
    state.counters["failed"] = double(failed);
    state.counters["unfinished_runs"] = double(unfinished);
}
BENCHMARK(HundredRequests)->Iterations(3)->Unit(benchmark::kMillisecond);

// One large body (the argument in MiB, within the downloads' cap) from the loopback server, which
// sends it as fast as the socket takes it, moved on by the same 16 ms frame loop.
//
//   frame_us_max/median   the frame event's cost per frame while the body arrives and is handed
//                         over: the worst frame is the one that matters
//   frames                frames from the send to the completed state
//
// The budget: frame_us_max of a few milliseconds whatever the body's size.
void LargeBody(benchmark::State& state) {
    PvTest::LoopbackServer& server = onlinetest::loopbackServer();
    if (!server.ok()) {
        state.SkipWithError("the loopback server did not start");
        return;
    }
    const std::size_t bytes = std::size_t(state.range(0)) << 20;
    onlinetest::cOnlinePlatform platform;
    online::HttpSession session;
    session.setConnectTo(onlinetest::loopbackConnectTo(server));
    std::vector<double> frameUs;
    std::vector<double> frames;
    int failed = 0;
    for (auto _ : state) {
        online::HttpRequest* request = online::createHttpRequest(
            LMH::String("http://loopback.test/huge/" + std::to_string(bytes)), Host::kHttpDownloadCap);
        request->send();
        auto next = Clock::now();
        int frame = 0;
        for (; frame < kMaxFrames && request->state < online::HTTP_REQUEST_COMPLETED; ++frame) {
            next += kFramePeriod;
            std::this_thread::sleep_until(next);
            const auto start = Clock::now();
            platform.frameEvent.fire();
            frameUs.push_back(micros(Clock::now() - start));
            ++platform.frames;
        }
        frames.push_back(double(frame));
        if (request->state != online::HTTP_REQUEST_COMPLETED || request->response.getSize() != bytes) ++failed;
        delete request;
    }
    state.counters["frame_us_median"] = median(frameUs);
    state.counters["frame_us_max"] = maximum(frameUs);
    state.counters["frames"] = median(frames);
    state.counters["failed"] = double(failed);
}
BENCHMARK(LargeBody)->Arg(4)->Arg(16)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
