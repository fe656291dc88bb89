#pragma once
// The shader program that stands in for the fixed-function stage 0 of the 2D renderer, built
// twice: with the alpha test and without it. Needs a current OpenGL 3.3 core context.
#include <string>

#include "host/GraphicsDevice.h"

namespace Host {

// Attribute locations of the program.
enum GlAttribute : unsigned { kAttrPosition = 0, kAttrColor = 1, kAttrTexCoord = 2 };

struct GlSpriteProgram {
    unsigned program = 0;
    int transform = -1;  // mat4, row vectors multiplied from the left (uploaded transposed)
    int modulate = -1;   // int: 1 = texture x vertex colour, 0 = vertex colour alone
};

// Compiles and links the program; with alphaTest its fragments whose 8-bit alpha would be 0 are
// dropped. False, with the compiler's or linker's log in error.
bool buildSpriteProgram(GlSpriteProgram& out, bool alphaTest, std::string& error);

// Whether the alpha test can change what a draw stores. A fragment it drops has alpha below half
// an 8-bit step; blended with the source weighted by that alpha (or by nothing) and the
// destination by 1 or 1 - alpha, it moves the destination by less than half a step, so the stored
// colour is the same as without it. Dropping fragments costs a software renderer a good part of
// its fill, so such draws go without the test.
bool alphaTestMatters(bool blend, Blend source, Blend destination);

}  // namespace Host
