#pragma once
// The GL ES 2 half of the renderer: what Renderer hands over when a GL context was current at the start
// (Renderer::useGL). Renderer keeps the targets' transform and scissor stacks and works out every primitive
// in target pixels; this class only draws them with GL.
//
// - Every picture drawn becomes a texture once, premultiplied as the software renderer keeps it, and is
//   uploaded again only when its pixels change (Image::getVersion); a picture that goes away frees it.
// - Quads and triangles are batched: they gather in one vertex array while the texture, the blend and the
//   scissor stay the same, and go to the driver in one draw call when one of them changes or the target ends.
//   Solid shapes sample a white 1x1 texture, so that sprites and shapes share the one program.
// - A target image (a render texture, a capture) is drawn in a framebuffer object that starts from the
//   image's pixels, and is read back into the image with glReadPixels when the target ends, so everything
//   that reads a picture (captures, effects, saved files) reads what GL drew. Rows are kept top down in the
//   framebuffer, as in the image, so the read-back needs no flip.
// - The screen (a frame on the device, each frame of the host's --gl) is framebuffer 0 when the context has
//   one; a surfaceless context gets a framebuffer object of the surface's size in its place.
// - A game's program (ProgramEffects hands it over with setProgram) draws the primitives after it with its
//   own linked program: the uniform values it was given, its samplers' textures bound to their units, and the
//   attributes and CC_MVPMatrix its vertex shader declares. Such primitives batch as the others do, and a
//   change of program or of any uniform value breaks the batch; each batch keeps the values it was queued
//   with, so a uniform the game sets for the next sprite does not reach the sprites queued before it.
// - A lost context (the device's pause) takes every GL object with it: contextRestored() forgets their
//   names, links every program again and uploads each texture again when it is next drawn.

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"
#include "renderer/GLProgram.h"

namespace qx {

class Image;

class GLBackend {
public:
    // How a primitive meets the target (premultiplied colours throughout).
    enum class Blend { Over, Add, Erase, Multiply, Screen, Replace };

    // The backend for the context current on this thread; nullptr (logged) when none is current or its
    // program does not build.
    static GLBackend* create();
    ~GLBackend();

    // ---- targets -----------------------------------------------------------------------------------
    void bindImageTarget(Image* image);
    // Draws what is batched, reads the pixels back into the image and returns to the target before.
    void unbindImageTarget(Image* image);
    void bindScreen(int widthPixels, int heightPixels);
    void unbindScreen();
    void clear(const Color4B& color);
    // The scissor of the next primitives, in target pixels with y down; off when on is false.
    void setScissor(bool on, int x0, int y0, int x1, int y1);

    // ---- primitives, in target pixels (y down) --------------------------------------------------------
    // corners: 4 points (x, y) around the quad; uv: the picture's texture coordinate at each (v down).
    // colour premultiplied, 0..1.
    void drawQuad(const Image* image, const float corners[8], const float uv[8], const Color4F& color, Blend blend);
    // Triangles (3 points each) in one colour or a colour per point (premultiplied).
    void drawTriangles(const std::vector<float>& points, const std::vector<Color4F>& colors, Blend blend);
    // A picture laid pixel for pixel with its top-left corner at (x, y). Its texture stays while the picture
    // lives (a picture drawn once and let go frees it as it goes).
    void drawPicture(const Image* picture, int x, int y, Blend blend);
    void flush();

    // ---- the game's programs -----------------------------------------------------------------------------
    // The program the next quads and triangles draw with (until clearProgram), with the uniform values to draw
    // with and the map from target pixels (y down) to window pixels (y up) that gl_FragCoord reads: scale x,
    // y, offset x, y. Colours stay premultiplied here; the program sees them straight (GLShaderSources). Unit 0
    // holds the primitive's picture; a unit no texture uniform names reads clear, as the software effects
    // read a missing texture.
    void setProgram(GLProgram* program, std::map<std::string, GLProgram::UniformValue> uniforms,
                    const std::array<float, 4>& windowFromTarget);
    void clearProgram();

    // ---- context loss ----------------------------------------------------------------------------------
    // After a new context is made current in place of the lost one.
    void contextRestored();

    // Draw calls sent to the driver and textures uploaded since the start (for the benchmark and tests).
    uint64_t drawCalls() const { return _drawCalls; }
    uint64_t uploads() const { return _uploads; }

private:
    GLBackend() = default;
    bool buildObjects();
    unsigned int textureFor(const Image* image);
    void forgetImage(const Image* image);
    static void onImageDestroyed(const Image* image);
    void applyTarget();
    void queue(unsigned int texture, Blend blend, int vertexCount);
    // The colour a vertex carries: premultiplied, or straight for a game's program.
    Color4F vertexColor(const Color4F& premultiplied) const;
    // Whether the batch samples the texture (a change of its pixels or its end must draw the batch first).
    bool batchSamples(unsigned int texture) const;

    struct Vertex {
        float x, y, u, v, r, g, b, a;
    };
    struct Target {
        unsigned int framebuffer = 0;
        unsigned int texture = 0;
        int width = 0;
        int height = 0;
        bool flipped = false;  // framebuffer 0: rows bottom up
    };
    struct CachedTexture {
        unsigned int name = 0;
        uint32_t version = 0;
    };
    struct Sampler {
        int unit = 0;
        unsigned int texture = 0;
        bool repeat = false;
    };
    // A game's program and what it draws with.
    struct ProgramState {
        RefPtr<GLProgram> program;
        std::map<std::string, GLProgram::UniformValue> uniforms;
        std::array<float, 4> windowFromTarget{};
        std::vector<Sampler> samplers;
        bool sameAs(const ProgramState& other) const;
    };
    // Binds the batch's game program with its uniforms, samplers and the MVP for the target; false when it has
    // no GL program (the batch then draws with the sprite program).
    bool useGameProgram(const Target& target, const float mvp[16]);

    GLProgram* _program = nullptr;
    int _mvpLocation = -1;
    int _samplerLocation = -1;
    unsigned int _white = 0;
    unsigned int _clear = 0;
    std::vector<Target> _targets;
    Target _screen;
    std::unordered_map<const Image*, CachedTexture> _textures;

    std::vector<Vertex> _batch;
    unsigned int _batchTexture = 0;
    Blend _batchBlend = Blend::Over;
    ProgramState _nextProgram;
    ProgramState _batchProgram;
    bool _scissorOn = false;
    int _scissor[4] = {0, 0, 0, 0};

    uint64_t _drawCalls = 0;
    uint64_t _uploads = 0;
};

}  // namespace qx
