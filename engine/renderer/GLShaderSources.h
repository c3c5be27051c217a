#pragma once
// The GLSL ES 1.00 sources of the engine's built-in programs (sprites, labels, particles, primitives), known
// by the names GLProgram gives them (GLProgram::VERTEX_SHADER_... and FRAGMENT_SHADER_...). A program built
// from a name compiles these; one built from its own text compiles that text, a fragment shader adapted to the
// engine's pictures (forGameFragment).

#include <string>

namespace qx {

class GLShaderSources {
public:
    // The source behind a built-in shader's name, or nullptr for any other text.
    static const char* forName(const std::string& nameOrSource);

    // A game's fragment shader as the driver compiles it. The game's shaders are written for straight colour,
    // as the software renderer's effects work them out (ProgramEffects), while the engine's textures and
    // targets hold premultiplied colour; and they read gl_FragCoord as window pixels from the bottom left, as
    // on the device's screen. So, around the source (whose lines keep their numbers in the driver's log):
    // - texture2D reads come back straight (divided by their alpha);
    // - gl_FragCoord reads the window pixel of the fragment on any target, through the uniform
    //   kWindowFromFramebuffer (scale x, y, offset x, y from framebuffer pixels), which GLBackend sets;
    // - what main writes is clamped to 0..1 and premultiplied, so it blends as the engine's sprites do.
    static std::string forGameFragment(const std::string& source);
    static constexpr const char* kWindowFromFramebuffer = "qx_WindowFromFramebuffer";
};

}  // namespace qx
