/*
 * Builds the shader program that draws sprites, in two variants: with the alpha test and without
 * it. compile turns one source into a shader object, or into 0 with the compiler's log in error.
 * buildSpriteProgram compiles the fixed vertex shader and a fragment shader assembled from the
 * version line, the optional ALPHA_TEST define and the shared body. It then links them and records
 * the uniform locations. alphaTestMatters tells from the blend state which variant a draw needs. A
 * current OpenGL 3.3 core context is required.
 */
#include "host/GlShaders.h"

#include <epoxy/gl.h>

#include <vector>

namespace Host {

namespace {

// The position is a row vector multiplied from the left, matching the row-vector convention the
// transform field documents.
const char* const kVertexShader = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 color;
layout(location = 2) in vec2 texCoord;
uniform mat4 transform;
out vec4 vertexColor;
out vec2 vertexTexCoord;
void main() {
    gl_Position = vec4(position, 1.0) * transform;
    vertexColor = color;
    vertexTexCoord = texCoord;
}
)";

// One fragment shader, with or without the alpha test "greater than 0" on 8-bit alpha (anything
// below half a step rounds to 0). A shader that may discard costs every fragment, whether it
// discards or not, so the test is a program of its own.
const char* const kFragmentShaderVersion = "#version 330 core\n";
// This define goes between the version line and the body, because GLSL requires #version to come
// before anything else.
const char* const kAlphaTestDefine = "#define ALPHA_TEST\n";
const char* const kFragmentShaderBody = R"(
in vec4 vertexColor;
in vec2 vertexTexCoord;
uniform sampler2D image;
uniform int modulate;
out vec4 fragmentColor;
void main() {
    vec4 c = vertexColor;
    if (modulate != 0) c *= texture(image, vertexTexCoord);
#ifdef ALPHA_TEST
    if (c.a < 0.5 / 255.0) discard;
#endif
    fragmentColor = c;
}
)";

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // The buffer is at least one zeroed byte, so text.data() is still an empty, terminated string
    // when the driver reports no log.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, static_cast<GLsizei>(text.size()), nullptr, text.data());
    return text.data();
}

// Returns 0 with error set on failure, and deletes the failed shader so nothing leaks. The caller
// deletes any shader compiled earlier.
GLuint compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    if (!shader) {
        error = "the shader could not be created";
        return 0;
    }
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(kind == GL_VERTEX_SHADER ? "the vertex" : "the fragment") +
                " shader does not compile: " + shaderLog(shader);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

// Without blending a dropped fragment would otherwise overwrite the pixel, so the test matters.
// With SrcAlpha over InvSrcAlpha and alpha below 1/510, the destination moves by less than half a
// step, so the answer is false. A source of One or DestColor, or a DestColor destination, keeps
// the test.
bool alphaTestMatters(bool blend, Blend source, Blend destination) {
    if (!blend) return true;
    const bool sourceFades = source == Blend::Zero || source == Blend::SrcAlpha;
    const bool destinationStays = destination == Blend::One || destination == Blend::InvSrcAlpha;
    return !(sourceFades && destinationStays);
}

bool buildSpriteProgram(GlSpriteProgram& out, bool alphaTest, std::string& error) {
    GLuint vertex = compile(GL_VERTEX_SHADER, kVertexShader, error);
    if (!vertex) return false;
    GLuint fragment = compile(GL_FRAGMENT_SHADER,
                               std::string(kFragmentShaderVersion) + (alphaTest ? kAlphaTestDefine : "") +
                                   kFragmentShaderBody,
                               error);
    if (!fragment) {
        glDeleteShader(vertex);
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // The program keeps what it needs.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    // The link status is read after both shaders are freed, so the failure path only has to delete
    // the program.
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = "the shader program does not link: " + programLog(program);
        glDeleteProgram(program);
        return false;
    }
    out.program = program;
    out.transform = glGetUniformLocation(program, "transform");
    out.modulate = glGetUniformLocation(program, "modulate");
    // This leaves the new program bound. The sampler then reads texture unit 0, a value the
    // program keeps from now on.
    glUseProgram(program);
    glUniform1i(glGetUniformLocation(program, "image"), 0);
    return true;
}

}  // namespace Host
