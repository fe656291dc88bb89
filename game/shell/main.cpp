#include <cstdio>

#include "core/String.h"

int main(int, char**) {
    return 0;
}
