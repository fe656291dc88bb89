#pragma once
// The one shader program that stands in for the fixed-function stage 0 of the 2D renderer.
// Needs a current OpenGL 3.3 core context.
#include <string>

namespace Host {

// Attribute locations of the program.
enum GlAttribute : unsigned { kAttrPosition = 0, kAttrColor = 1, kAttrTexCoord = 2 };

struct GlSpriteProgram {
    unsigned program = 0;
    int transform = -1;  // mat4, row vectors multiplied from the left (uploaded transposed)
    int modulate = -1;   // int: 1 = texture x vertex colour, 0 = vertex colour alone
    int alphaTest = -1;  // int: 1 = drop fragments whose 8-bit alpha would be 0
};

// Compiles and links the program; false, with the compiler's or linker's log in error.
bool buildSpriteProgram(GlSpriteProgram& out, std::string& error);

}  // namespace Host
