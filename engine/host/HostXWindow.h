#pragma once
// The game window taken away from outside the game under X11. Xlib ends the process with status 1
// when another client kills the window's connection (as xkill does), and SDL hands Xlib the
// errors that requests on a window destroyed by another client bring, which ends it the same way:
// without the shut-down, the save or the removal of the report folder. While a window is watched
// both only mark it lost (Xlib's calls on a lost connection then do nothing), the event pump
// reports that as a close, and the host leaves a lost window alone until it destroys it. When the
// X server itself goes away, SDL's second connection to it, which is out of reach here, still
// ends the process as it closes, after the shut-down. Main thread only.

struct SDL_Window;

namespace Host {

// Watches the window when it is an X11 one; the latest window made is the one watched.
void watchXWindow(SDL_Window* window);
// SDL_DestroyWindow. For the watched window the errors its destruction brings, should it be gone
// already, are collected while they are still expected; errors then go to the handler from before.
void destroyWindow(SDL_Window* window);
// Once video has stopped (its connection closed): Xlib's connection-loss handler is the one from
// before again.
void releaseXWatch();
// True once after the watched window was lost.
bool takeXWindowLoss();
// The window is the watched one and lost: SDL's calls that wait for the X server's answer
// (showing, hiding, fullscreen) would wait for good.
bool isXWindowLost(SDL_Window* window);

}  // namespace Host
