#pragma once
// A location stage (or one built on it) on OpenGL in the benchmark's window.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <string>

#include "core/Exception.h"
#include "host/GlGraphicsDevice.h"
#include "host/HostWindow.h"

// The stage drawing into the window; null, the benchmark skipped with the reason, when there is
// no OpenGL 3.3 core context. A window waits for the retrace; the stage's swaps don't.
template <class Stage>
std::unique_ptr<Stage> makeGlStage(benchmark::State& state, Host::Window& window) {
    std::unique_ptr<Stage> stage;
    std::string error;
    try {
        stage = std::make_unique<Stage>(
            [&window](std::string& reason) { return Host::createGlGraphicsDevice(window.native(), reason); });
    } catch (const Debug::Exception& exception) {
        error = exception.getMessage().toUtf8();
    } catch (...) {
        error = "no OpenGL 3.3 core context";
    }
    if (!error.empty()) {
        state.SkipWithError(error.c_str());
        return nullptr;
    }
    SDL_GL_SetSwapInterval(0);
    return stage;
}
