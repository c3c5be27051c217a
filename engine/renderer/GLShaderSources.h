#pragma once
// The GLSL ES 1.00 sources of the engine's built-in programs (sprites, labels, particles, primitives), known
// by the names GLProgram gives them (GLProgram::VERTEX_SHADER_... and FRAGMENT_SHADER_...). A program built
// from a name compiles these; one built from its own text compiles that text.

#include <string>

namespace qx {

class GLShaderSources {
public:
    // The source behind a built-in shader's name, or nullptr for any other text.
    static const char* forName(const std::string& nameOrSource);
};

}  // namespace qx
