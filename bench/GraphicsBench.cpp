// The sprite batch: 10,000 sprites per frame from 4 atlas textures.
//
//   Batch/Recording  the batch's own CPU cost on the recording device (no graphics library)
//   Batch/OpenGL     the same frame through the OpenGL device
//   SdlRenderer      the same sprites through SDL2's batched "opengl" renderer, in a window of its own
//
// Every case times one frame from the lock of the batch (SDL: the clear) to the end of the
// flush, before the swap: ours is lockBatch, the drawSprite calls, unlockBatch and present's
// batch draws up to frameDrawnEvent; SDL's is SDL_RenderCopyExF per sprite and SDL_RenderFlush.
// Swap interval 0 on both. Before each timed frame the previous one is read back, so that the
// time is the frame's submission and not the rasterizer catching up with the frame before.
//
// Arguments: the number of sprites drawn from one atlas before the next atlas follows (100: a
// sorted scene; 1: the texture changes at every sprite), and whether the sprites are turned
// (SDL: SDL_RenderCopyExF) or only scaled and moved (SDL: SDL_RenderCopyF).
// "ns_per_sprite" is the frame time divided by the sprite count.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "BenchVideo.h"
#include "core/Delegate.h"
#include "core/Matrix3.h"
#include "core/Settings.h"
#include "host/GlGraphicsDevice.h"
#include "host/HostWindow.h"
#include "host/RecordingGraphicsDevice.h"
#include "platform/Graphics.h"
#include "platform/Texture.h"

namespace {

typedef std::chrono::steady_clock Clock;

const int kSprites = 10000;
const int kAtlases = 4;
const int kAtlasSize = 512;
const int kCells = 4;  // entries per row and column of an atlas
const int kWidth = 800;
const int kHeight = 600;

class BenchSettings : public iSettings {
public:
    LMH::String get(const LMH::String& section, const LMH::String& key) override {
        auto found = m_values.find(section.toUtf8() + "/" + key.toUtf8());
        return found == m_values.end() ? LMH::String() : LMH::String(found->second);
    }
    std::map<std::string, std::string> m_values = {
        {"Graphics/width", "800"}, {"Graphics/height", "600"}, {"Graphics/reserve_sprite_count", "10000"}};
};

// An atlas texture of its own: opaque cells with a transparent border.
class BenchTextureData : public iTextureData {
public:
    explicit BenchTextureData(Host::GraphicsDevice& device)
        : m_texture(device.createTexture(kAtlasSize, kAtlasSize, Host::DeviceFormat::A8R8G8B8)),
          m_size(kAtlasSize, kAtlasSize) {
        if (!m_texture) return;
        std::int32_t pitch = 0;
        std::uint8_t* bits = m_texture->lock(pitch);
        for (int y = 0; y < kAtlasSize; ++y)
            for (int x = 0; x < kAtlasSize; ++x) {
                std::uint8_t* p = bits + y * pitch + x * 4;
                const bool inside = (x % 128) > 2 && (y % 128) > 2;
                p[0] = std::uint8_t(x);
                p[1] = std::uint8_t(y);
                p[2] = std::uint8_t(x ^ y);
                p[3] = inside ? 0xFF : 0;
            }
        m_texture->unlock();
    }
    const sPoint& getImageSize() const override { return m_size; }
    const sPoint& getTextureSize() const override { return m_size; }
    const sVector2& getUVScale() const override { return m_uvScale; }
    void reload() override {}
    void rebuild(const void*) override {}
    void onDeviceLost() override {}
    void onDeviceReset() override {}
    Host::DeviceTexture* getDeviceTexture() const override { return m_texture.get(); }
    bool isValid() const { return m_texture != nullptr; }

private:
    std::unique_ptr<Host::DeviceTexture> m_texture;
    sPoint m_size;
    sVector2 m_uvScale{1.0f, 1.0f};
};

// One sprite of the scene, as each side takes it.
struct SceneSprite {
    int atlas;
    int entry;
    f32 x, y, angle, scale;
    sMatrix3 transform;
};

// The same scene for every case: random entries, places, turns and sizes, the atlas changing
// every runLength sprites.
std::vector<SceneSprite> makeScene(int runLength, bool turned) {
    std::mt19937 random(12345);
    std::uniform_real_distribution<f32> unit(0.0f, 1.0f);
    std::vector<SceneSprite> scene(kSprites);
    for (int i = 0; i < kSprites; ++i) {
        SceneSprite& s = scene[i];
        s.atlas = (i / runLength) % kAtlases;
        s.entry = int(unit(random) * kCells * kCells) % (kCells * kCells);
        s.x = unit(random) * kWidth;
        s.y = unit(random) * kHeight;
        s.angle = unit(random) * 6.2831853f;
        if (!turned) s.angle = 0.0f;
        s.scale = 0.5f + unit(random);
        const f32 c = std::cos(s.angle) * s.scale, sn = std::sin(s.angle) * s.scale;
        s.transform = sMatrix3(c, sn, 0, -sn, c, 0, s.x, s.y, 1);
    }
    return scene;
}

// An entry's rectangle in its atlas: 32 to 80 pixels in a 128-pixel cell.
void entryRect(int entry, f32& x0, f32& y0, f32& x1, f32& y1) {
    const f32 side = 32.0f + f32((entry * 7) % 4) * 16.0f;
    x0 = f32((entry % kCells) * 128 + 4);
    y0 = f32((entry / kCells) * 128 + 4);
    x1 = x0 + side;
    y1 = y0 + side;
}

// Times from the batch's lock to frameDrawnEvent.
struct FrameTimer {
    Clock::time_point drawn;
    void stamp() { drawn = Clock::now(); }
};

// The graphics service with the scene's atlases, on the device the factory makes.
struct BatchScene {
    BenchSettings settings;
    std::unique_ptr<cGraphics> graphics;
    std::vector<std::unique_ptr<BenchTextureData>> atlases;
    std::vector<std::unique_ptr<cTexture>> entries;  // atlas-major
    std::vector<sSpriteGeometry> geometry;
    std::vector<sSpriteSource> sources;
    FrameTimer timer;

    bool build(const cGraphics::DeviceFactory& factory, const std::vector<SceneSprite>& scene, std::string& error) {
        graphics = std::make_unique<cGraphics>(factory);
        for (int a = 0; a < kAtlases; ++a) {
            atlases.push_back(std::make_unique<BenchTextureData>(*graphics->getDevice()));
            if (!atlases.back()->isValid()) {
                error = "no atlas texture";
                return false;
            }
            for (int e = 0; e < kCells * kCells; ++e) {
                f32 x0, y0, x1, y1;
                entryRect(e, x0, y0, x1, y1);
                entries.push_back(std::make_unique<cTexture>(LMH::String("entry"), atlases.back().get(),
                                                             sPoint(int(x1 - x0), int(y1 - y0)), sVector2(x0, y0),
                                                             sVector2(x1 - x0, y1 - y0), sVector2(),
                                                             sVector2(x1 - x0, y1 - y0), false));
            }
        }
        for (const SceneSprite& s : scene) {
            sSpriteSource source;
            source.texture = entries[size_t(s.atlas * kCells * kCells + s.entry)].get();
            sources.push_back(source);
            sSpriteGeometry g;
            entryRect(s.entry, g.x0, g.y0, g.x1, g.y1);
            g.transform = &s.transform;
            geometry.push_back(g);
        }
        graphics->frameDrawnEvent.subscribe(makeDelegate(&timer, &FrameTimer::stamp));
        return true;
    }

    // One frame; the seconds from the lock to the end of the batch draws.
    double frame() {
        // Through the interface, as every caller draws.
        iGraphics& g = *graphics;
        g.beginFrame();
        const Clock::time_point start = Clock::now();
        g.lockBatch();
        for (size_t i = 0; i < geometry.size(); ++i) g.drawSprite(sources[i], geometry[i]);
        g.unlockBatch();
        g.present();
        return std::chrono::duration<double>(timer.drawn - start).count();
    }

    ~BatchScene() {
        entries.clear();
        atlases.clear();
        graphics.reset();
    }
};

// batches < 0: not known.
void reportPerSprite(benchmark::State& state, double seconds, double batches) {
    const double frames = double(state.iterations());
    state.counters["ns_per_sprite"] = frames > 0 ? seconds * 1e9 / (frames * kSprites) : 0.0;
    if (batches >= 0) state.counters["batches"] = batches;
    state.SetItemsProcessed(state.iterations() * kSprites);
}

void Batch_Recording(benchmark::State& state) {
    const std::vector<SceneSprite> scene = makeScene(int(state.range(0)), state.range(1) != 0);
    Host::RecordingGraphicsDevice* device = nullptr;
    BatchScene batch;
    std::string error;
    const bool built = batch.build(
        [&device](std::string&) -> std::unique_ptr<Host::GraphicsDevice> {
            auto made = std::make_unique<Host::RecordingGraphicsDevice>();
            made->describeDesktop(1920, 1080);
            device = made.get();
            return made;
        },
        scene, error);
    if (!built) {
        state.SkipWithError(error.c_str());
        return;
    }
    double seconds = 0.0;
    for (auto _ : state) {
        const double frame = batch.frame();
        state.SetIterationTime(frame);
        seconds += frame;
        // The device's records would grow without end.
        device->clearRecords();
    }
    reportPerSprite(state, seconds, batch.graphics->getBatchCount());
}
BENCHMARK(Batch_Recording)->Args({100, 1})->Args({100, 0})->Args({1, 1})->UseManualTime()->Unit(benchmark::kMicrosecond);


void Batch_OpenGL(benchmark::State& state) {
    const std::vector<SceneSprite> scene = makeScene(int(state.range(0)), state.range(1) != 0);
    BenchVideo video;
    Host::Window window;
    if (!openBenchWindow(state, video, window, "sprite batch", kWidth, kHeight)) return;
    std::string error;
    {
        BatchScene batch;
        bool built = false;
        try {
            built = batch.build(
                [&window](std::string& reason) { return Host::createGlGraphicsDevice(window.native(), reason); },
                scene, error);
        } catch (...) {
            error = "no OpenGL 3.3 core context";
        }
        if (!built) {
            state.SkipWithError(error.c_str());
            return;
        }
        // A window waits for the retrace; the comparison doesn't.
        SDL_GL_SetSwapInterval(0);
        double seconds = 0.0;
        Host::BackBufferCopy drain;
        for (auto _ : state) {
            const double frame = batch.frame();
            state.SetIterationTime(frame);
            seconds += frame;
            // Waits for the rasterizer outside the timed part, so that the next frame times its
            // own submission rather than the fill of the frame before.
            batch.graphics->getDevice()->copyBackBuffer(drain);
        }
        reportPerSprite(state, seconds, batch.graphics->getBatchCount());
        state.SetLabel(Host::getGraphicsInfo().renderer);
    }
    window.destroy();
}
BENCHMARK(Batch_OpenGL)->Args({100, 1})->Args({100, 0})->Args({1, 1})->UseManualTime()->Unit(benchmark::kMicrosecond);

void SdlRenderer(benchmark::State& state) {
    const std::vector<SceneSprite> scene = makeScene(int(state.range(0)), state.range(1) != 0);
    BenchVideo video;
    if (!video.ok) {
        state.SkipWithError(("no display: " + video.error).c_str());
        return;
    }
    // SDL's own renderer picks its own context; batching is off by default once a driver is named.
    SDL_GL_ResetAttributes();
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_Window* window = SDL_CreateWindow("SDL renderer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kWidth,
                                          kHeight, SDL_WINDOW_OPENGL);
    SDL_Renderer* renderer = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    std::vector<SDL_Texture*> atlases;
    if (renderer) {
        std::vector<std::uint32_t> pixels(size_t(kAtlasSize) * kAtlasSize);
        for (int y = 0; y < kAtlasSize; ++y)
            for (int x = 0; x < kAtlasSize; ++x) {
                const bool inside = (x % 128) > 2 && (y % 128) > 2;
                pixels[size_t(y) * kAtlasSize + x] = (inside ? 0xFF000000u : 0u) | (std::uint32_t(x & 0xFF) << 16) |
                                                     (std::uint32_t((x ^ y) & 0xFF) << 8) | std::uint32_t(y & 0xFF);
            }
        for (int a = 0; a < kAtlases; ++a) {
            SDL_Texture* t = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                               kAtlasSize, kAtlasSize);
            if (!t) break;
            SDL_UpdateTexture(t, nullptr, pixels.data(), kAtlasSize * 4);
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            atlases.push_back(t);
        }
    }
    SDL_RendererInfo info;
    if (!renderer || atlases.size() != size_t(kAtlases) || SDL_GetRendererInfo(renderer, &info) != 0 ||
        std::string(info.name) != "opengl") {
        state.SkipWithError((std::string("no SDL opengl renderer: ") + SDL_GetError()).c_str());
    } else {
        std::vector<SDL_Rect> sources(scene.size());
        std::vector<SDL_FRect> targets(scene.size());
        std::vector<double> angles(scene.size());
        for (size_t i = 0; i < scene.size(); ++i) {
            const SceneSprite& s = scene[i];
            f32 x0, y0, x1, y1;
            entryRect(s.entry, x0, y0, x1, y1);
            sources[i] = SDL_Rect{int(x0), int(y0), int(x1 - x0), int(y1 - y0)};
            const f32 w = (x1 - x0) * s.scale, h = (y1 - y0) * s.scale;
            targets[i] = SDL_FRect{s.x - w * 0.5f, s.y - h * 0.5f, w, h};
            angles[i] = double(s.angle) * 180.0 / 3.14159265358979;
        }
        const bool turned = state.range(1) != 0;
        SDL_GL_SetSwapInterval(0);
        std::vector<std::uint32_t> drain(size_t(kWidth) * kHeight);
        double seconds = 0.0;
        for (auto _ : state) {
            const Clock::time_point start = Clock::now();
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
            if (turned) {
                for (size_t i = 0; i < scene.size(); ++i)
                    SDL_RenderCopyExF(renderer, atlases[size_t(scene[i].atlas)], &sources[i], &targets[i],
                                      angles[i], nullptr, SDL_FLIP_NONE);
            } else {
                for (size_t i = 0; i < scene.size(); ++i)
                    SDL_RenderCopyF(renderer, atlases[size_t(scene[i].atlas)], &sources[i], &targets[i]);
            }
            SDL_RenderFlush(renderer);
            const double frame = std::chrono::duration<double>(Clock::now() - start).count();
            state.SetIterationTime(frame);
            seconds += frame;
            SDL_RenderPresent(renderer);
            SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, drain.data(), kWidth * 4);
        }
        reportPerSprite(state, seconds, -1);
    }
    for (SDL_Texture* t : atlases) SDL_DestroyTexture(t);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
}
BENCHMARK(SdlRenderer)->Args({100, 1})->Args({100, 0})->Args({1, 1})->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
