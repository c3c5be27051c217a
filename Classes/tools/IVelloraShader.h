#pragma once
// The common base of the effect nodes that install a fragment shader of the app package on an existing
// sprite (fill, moving mask, tint highlight). The node carries no state of its own; it offers the one way
// these effects build their program: the fragment source read from the package, compiled with one of the
// engine's built-in vertex shaders, "a_position" bound to 0 and "a_texCoord" to 2, linked, with the
// engine's standard uniforms. An effect whose shader cannot be read leaves its sprite a plain picture.

#include <string>

#include "nodes/Node.h"

namespace qx {
class GLProgram;
class Texture2D;
}  // namespace qx

class IVelloraShader : public qx::Node {
public:
    ~IVelloraShader() override;

    // A new autoreleased program, or nullptr (logged with the caller's name) when the fragment shader
    // file cannot be read.
    static qx::GLProgram* buildProgram(const char* vertexShader, const std::string& fragmentFile, const char* caller);
    // The texture of the picture (through the texture cache) with clamp-to-edge or repeat wrapping bound to
    // the sampler's unit of the program; nullptr (logged) when the picture cannot be loaded.
    static qx::Texture2D* bindTexture(qx::GLProgram* program, const std::string& sampler, const std::string& file,
                                      int unit, bool repeat, const char* caller);

protected:
    IVelloraShader() = default;
};
