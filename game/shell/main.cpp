// The game's entry point. Until the platform layer exists there is nothing to start: the
// program seeds the engine's random numbers and exits.
#include "core/Random.h"

int main(int, char**) {
    randomize();
    return 0;
}
