#include "host/HostCursor.h"

#include <SDL.h>

namespace Host {

struct Cursor {
    SDL_Cursor* sdl;
};

Cursor* createColorCursor(const std::uint8_t* bgra, int width, int height, int hotX, int hotY) {
    // Without a video driver SDL would hand out a cursor nobody can show.
    if (!bgra || width <= 0 || height <= 0 || !SDL_WasInit(SDL_INIT_VIDEO)) return nullptr;
    // SDL only reads the pixels: the cursor keeps a copy of its own.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(bgra), width, height, 32,
                                                              width * 4, SDL_PIXELFORMAT_BGRA32);
    if (!surface) return nullptr;
    SDL_Cursor* cursor = SDL_CreateColorCursor(surface, hotX, hotY);
    SDL_FreeSurface(surface);
    if (!cursor) return nullptr;
    return new Cursor{cursor};
}

void destroyCursor(Cursor* cursor) {
    if (!cursor) return;
    SDL_FreeCursor(cursor->sdl);
    delete cursor;
}

}  // namespace Host
