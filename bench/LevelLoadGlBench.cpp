// The whole level load in a new process: a level (world 1 level 2, world 3 level 18) set up from
// the shipped files with nothing of it loaded yet, through OpenGL in a window, up to the first
// frame drawn.
//
//   LevelLoad/W/L  one iteration, world W level L: the level's resource groups loaded (their
//              textures read, decoded and made on the device), the location's set-up (which
//              loads its look's group), the game loop's first frame (the play step, the update
//              and draw passes) and the wait for the frame to be drawn (the back buffer read back)
//
// Before it, as the game does at start-up: the window, OpenGL, the configuration (ini documents
// and curves) and the fonts, a few frames drawn (the loading screen's pictures) and the drawing
// states prepared as loading screens do, so the driver has built its drawing code as it has by
// the time a player starts a level; and every shipped file read once, so the file cache is warm.
// Mesa keeps that code in a cache of its own on disk: MESA_SHADER_CACHE_DISABLE=true measures a
// player's first start. A new process has an empty texture cache, so every repetition is a
// process of its own:
//
//   for i in 1 2 3 4 5; do for level in 1/2 3/18; do
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/bench/bench_LevelLoadGlBench --benchmark_filter=LevelLoad/$level
//   done; done
//
// "texture_bytes" is what the load put on the device (each texture's size at 4 bytes a pixel),
// "textures" their count; "groups_ms", "setup_ms" and "frame_ms" split the iteration's wall time
// into the groups' load, the set-up and the first frame; "next_frame_ms" is the frame after it,
// untimed, for what the first frame spends once. The budget: LevelLoad below 0.2 s.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "BenchVideo.h"
#include "GlStage.h"
#include "LocationStage.h"
#include "core/Exception.h"
#include "host/HostWindow.h"
#include "platform/Texture.h"
#include "ui/Picture.h"

namespace {

typedef std::chrono::steady_clock Clock;

const int kWidth = 1024;
const int kHeight = 768;


// Every shipped file read once.
void warmFileCache() {
    std::vector<char> bytes;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(PV_SOURCE_DIR "/assets")) {
        if (!entry.is_regular_file()) continue;
        std::ifstream file(entry.path(), std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        benchmark::DoNotOptimize(bytes.data());
    }
}

double milliseconds(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

struct sTextureTotal {
    std::size_t bytes = 0;
    std::size_t count = 0;
};

// The device textures loaded now of the groups' files, each once (atlas entries share theirs).
sTextureTotal loadedTextures(iResourceManager& resources, const std::vector<const char*>& groups) {
    std::set<const Host::DeviceTexture*> seen;
    sTextureTotal total;
    for (const char* group : groups) {
        std::vector<LMH::String> files;
        resources.getGroupFiles(LMH::String(group), files);
        for (const LMH::String& name : files) {
            if (!resources.isLoaded(name)) continue;
            const iTextureData* data = resources.getResource(name)->getTextureData();
            if (!data || !seen.insert(data->getDeviceTexture()).second) continue;
            const sPoint& size = data->getTextureSize();
            total.bytes += std::size_t(size.x) * std::size_t(size.y) * 4u;
            ++total.count;
        }
    }
    return total;
}

void LevelLoad(benchmark::State& state) {
    BenchVideo video;
    Host::Window window;
    if (!openBenchWindow(state, video, window, "level load", kWidth, kHeight)) return;
    {
        std::unique_ptr<locationbench::cLocationStage> stage = makeGlStage<locationbench::cLocationStage>(state, window);
        if (!stage) return;
        stage->chooseLevel(int(state.range(0)), int(state.range(1)));
        try {
            stage->loadConfiguration();
        } catch (const Debug::Exception& exception) {
            state.SkipWithError(exception.getMessage().toUtf8().c_str());
            return;
        }
        warmFileCache();
        try {
            stage->resources->load(LMH::String("common"));
            UI::cControl* screen = new UI::cControl(stage->root);
            for (const char* name : {"common/loader_back.png", "common/loader_bar_back.png", "common/loader_bar.png"}) {
                UI::cPicture* picture = new UI::cPicture(screen);
                picture->setTextureName(LMH::String(name));
            }
            for (int frame = 0; frame < 3; ++frame) stage->frame();
            // The loading screens before a level (the menu's at start-up) each had the driver
            // build one more drawing state a step.
            while (stage->graphics->prepareNextDrawState()) {
            }
            UI::releaseControl(screen);
            UI::flushPendingReleases();
        } catch (const Debug::Exception& exception) {
            state.SkipWithError(exception.getMessage().toUtf8().c_str());
            return;
        }
        const std::vector<const char*> groups = {"game", "fonts"};
        const sTextureTotal before = loadedTextures(*stage->resources, groups);
        Host::BackBufferCopy drawn;
        Clock::time_point marks[4];
        for (auto _ : state) {
            marks[0] = Clock::now();
            try {
                stage->loadLevelGroups(false);
                marks[1] = Clock::now();
                stage->setUpLocation();
            } catch (const Debug::Exception& exception) {
                state.SkipWithError(exception.getMessage().toUtf8().c_str());
                break;
            }
            marks[2] = Clock::now();
            stage->frame();
            stage->graphics->getDevice()->copyBackBuffer(drawn);
            marks[3] = Clock::now();
        }
        // The next frame, for what the first one spent once (the driver's first draws).
        const Clock::time_point next = Clock::now();
        stage->frame();
        stage->graphics->getDevice()->copyBackBuffer(drawn);
        state.counters["next_frame_ms"] = milliseconds(next, Clock::now());
        state.counters["groups_ms"] = milliseconds(marks[0], marks[1]);
        state.counters["setup_ms"] = milliseconds(marks[1], marks[2]);
        state.counters["frame_ms"] = milliseconds(marks[2], marks[3]);
        const sTextureTotal after = loadedTextures(*stage->resources, groups);
        state.counters["texture_bytes"] = double(after.bytes - before.bytes);
        state.counters["textures"] = double(after.count - before.count);
        state.SetLabel(Host::getGraphicsInfo().renderer);
    }
    window.destroy();
}
BENCHMARK(LevelLoad)->Args({1, 2})->Args({3, 18})->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
