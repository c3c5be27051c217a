/*
 * Draws textured triangles through OpenGL ES 2 in batches. The draw methods append vertices to one
 * batch, and flush() sends it as a single draw call before the texture, blend, program, scissor or
 * target changes. Pictures are Cairo surfaces, uploaded when first drawn and cached by image
 * pointer and version. Targets form a stack: drawing needs a bound screen or image, and unbinding
 * goes back to the one below. The GL context must be current on the calling thread, and after it
 * is lost contextRestored() has to run before anything is drawn.
 */
#include "renderer/GLBackend.h"

#include <GLES2/gl2.h>
#include <cairo.h>

#include <cstring>
#include <utility>

#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/GLShaderSources.h"
#include "renderer/Image.h"
#include "renderer/Texture2D.h"

namespace qx {
namespace {

// The backend that the image destroy hook reaches; the latest successful create() sets it.
GLBackend* g_backend = nullptr;

// A surface's pixels as GL's premultiplied RGBA bytes, rows as they are: Cairo's premultiplied ARGB words, or
// an opaque RGB16_565 picture's widened as Cairo draws it, the high bits of each channel repeated into the low.
void toRGBA(cairo_surface_t* surface, int width, int height, std::vector<uint8_t>& out) {
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const bool rgb565 = cairo_image_surface_get_format(surface) == CAIRO_FORMAT_RGB16_565;
    out.resize(static_cast<size_t>(width) * height * 4);
    uint8_t* o = out.data();
    for (int row = 0; row < height; ++row) {
        // Cairo may pad its rows, so they are a stride apart rather than width times the pixel
        // size.
        const unsigned char* line = data + static_cast<size_t>(row) * stride;
        for (int col = 0; col < width; ++col, o += 4) {
            const uint32_t w = rgb565 ? Image::argbOf565(reinterpret_cast<const uint16_t*>(line)[col])
                                      : reinterpret_cast<const uint32_t*>(line)[col];
            // The word is shifted as a number, so the byte order of the machine does not matter:
            // 0x80402010, with alpha 0x80, becomes the bytes 40 20 10 80.
            o[0] = static_cast<uint8_t>(w >> 16);
            o[1] = static_cast<uint8_t>(w >> 8);
            o[2] = static_cast<uint8_t>(w);
            o[3] = static_cast<uint8_t>(w >> 24);
        }
    }
}

void setBlend(GLBackend::Blend blend) {
    glEnable(GL_BLEND);
    switch (blend) {
        case GLBackend::Blend::Add:
            glBlendFunc(GL_ONE, GL_ONE);
            break;
        case GLBackend::Blend::Erase:
            // The source's colour is dropped and the target scaled by what the source leaves
            // uncovered: a source alpha of 0.25 keeps 75% of the target's colour and alpha.
            glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case GLBackend::Blend::Multiply:
            // Cairo's multiply also adds the source where the target is clear; over the opaque screens the
            // game multiplies onto, the two agree.
            glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case GLBackend::Blend::Screen:
            // Colour becomes S + D * (1 - S), so 0.5 over 0.5 gives 0.75, while alpha goes as in
            // Over.
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case GLBackend::Blend::Replace:
            // Blending with {ONE, ZERO} is the source alone: no blending at all, the target is not read.
            glDisable(GL_BLEND);
            // Blending stays off until the next batch, whose setBlend call enables it again at the
            // top.
            return;
        case GLBackend::Blend::Over:
            // The source is premultiplied, so it is weighted by one; weighting it by its alpha
            // would darken soft edges.
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

// The units a game's program may sample (ES 2 promises 8 to a fragment shader); unit 0 holds the picture.
constexpr int kProgramUnits = 8;

// The type counts as well as the numbers, since it chooses the glUniform call in applyUniform.
bool sameUniform(const GLProgram::UniformValue& a, const GLProgram::UniformValue& b) {
    return a.type == b.type && a.floats == b.floats && a.ints == b.ints && a.texture == b.texture;
}

// One uniform the game set, by the type it was set with (a mismatch with the shader's type is the driver's
// error to ignore, as on the device).
void applyUniform(GLint location, const GLProgram::UniformValue& value) {
    const float* f = value.floats.data();
    const auto n = static_cast<GLsizei>(value.floats.size());
    switch (value.type) {
        case GLProgram::UniformType::INT:
        case GLProgram::UniformType::TEXTURE:
            if (!value.ints.empty()) glUniform1iv(location, static_cast<GLsizei>(value.ints.size()), value.ints.data());
            break;
        case GLProgram::UniformType::FLOAT:
            if (n) glUniform1fv(location, n, f);
            break;
        case GLProgram::UniformType::VEC2:
            if (n >= 2) glUniform2fv(location, n / 2, f);
            // The count is in vectors, not floats: 8 floats make 4, and with 7 the division drops
            // the incomplete last one.
            break;
        case GLProgram::UniformType::VEC3:
            if (n >= 3) glUniform3fv(location, n / 3, f);
            break;
        case GLProgram::UniformType::VEC4:
            if (n >= 4) glUniform4fv(location, n / 4, f);
            break;
        case GLProgram::UniformType::MAT4:
            // ES 2 accepts GL_FALSE alone for the transpose argument, so matrices must come in
            // column order.
            if (n >= 16) glUniformMatrix4fv(location, n / 16, GL_FALSE, f);
            break;
    }
}

// A null rgba reserves storage without defined contents, which is enough for a target about to be
// drawn. The new texture stays bound on the active unit.
GLuint makeTexture(int width, int height, const void* rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // GL's default minifying filter wants mipmaps, and a texture without them samples as black.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Clamping keeps linear filtering at one edge from blending in pixels of the opposite edge.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

}  // namespace

GLBackend* GLBackend::create() {
    auto* backend = new GLBackend();
    // Switched on before buildObjects() so that the sprite program is built under it, and back off
    // if that fails.
    GLProgram::setCompileWithGL(true);
    if (!backend->buildObjects()) {
        log("GLBackend - the sprite program does not build: no GL drawing");
        GLProgram::setCompileWithGL(false);
        delete backend;
        return nullptr;
    }
    // Registered once it is built, so deleting a failed backend leaves an earlier one's hook in
    // place.
    g_backend = backend;
    Image::setDestroyHook(&GLBackend::onImageDestroyed);
    return backend;
}

GLBackend::~GLBackend() {
    // A newer backend may own the hook by now, and then it must stay. Otherwise the hook goes
    // first, so that images destroyed later do not reach this object.
    if (g_backend == this) {
        g_backend = nullptr;
        Image::setDestroyHook(nullptr);
    }
    // The names are deleted directly, so the context that made them must still be current.
    for (auto& entry : _textures) glDeleteTextures(1, &entry.second.name);
    if (_white) glDeleteTextures(1, &_white);
    if (_clear) glDeleteTextures(1, &_clear);
    if (_screen.framebuffer) glDeleteFramebuffers(1, &_screen.framebuffer);
    if (_screen.texture) glDeleteTextures(1, &_screen.texture);
    if (_program) _program->release();
}

// Runs at creation and again after a context loss. The second time the program object already
// exists and has been relinked, so just the uniform locations and the two 1x1 textures are made
// anew.
bool GLBackend::buildObjects() {
    if (!_program) {
        _program = new GLProgram();
        _program->setName("GL renderer's sprite program");
        _program->initWithVertexShaderByteArray(GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR,
                                                GLProgram::FRAGMENT_SHADER_POSITION_TEXTURE_COLOR);
        // GL applies attribute bindings when it links, so the slots are named before link().
        _program->addAttribute(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
        _program->addAttribute(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::VERTEX_ATTRIB_COLOR);
        _program->addAttribute(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
        if (!_program->link()) return false;
    }
    if (!_program->getGLProgram()) return false;
    _mvpLocation = glGetUniformLocation(_program->getGLProgram(), GLProgram::UNIFORM_NAME_MVP_MATRIX);
    _samplerLocation = glGetUniformLocation(_program->getGLProgram(), GLProgram::UNIFORM_NAME_SAMPLER0);
    const uint8_t white[4] = {255, 255, 255, 255};
    // White is the texture of draws that have no picture; clear fills the sampler units of a
    // game's program that have none.
    _white = makeTexture(1, 1, white);
    const uint8_t clear[4] = {0, 0, 0, 0};
    _clear = makeTexture(1, 1, clear);
    return true;
}

void GLBackend::contextRestored() {
    // Every name belongs to the dead context: forget them without deleting.
    _textures.clear();
    _white = 0;
    _clear = 0;
    _screen = Target();
    // The queued vertices refer to textures that are gone, so they are dropped instead of flushed.
    _batch.clear();
    _batchTexture = 0;
    _batchProgram = ProgramState();
    _nextProgram = ProgramState();
    // Entries are reset rather than removed, so the unbind calls still to come find as many as
    // were bound.
    for (Target& target : _targets) target = Target();
    // Relinking has to come before buildObjects(), which reads the uniform locations from the
    // linked program.
    GLProgram::relinkAllAfterContextLoss();
    if (!buildObjects()) log("GLBackend::contextRestored - the sprite program does not build again");
}

void GLBackend::onImageDestroyed(const Image* image) {
    if (g_backend) g_backend->forgetImage(image);
}

void GLBackend::forgetImage(const Image* image) {
    auto it = _textures.find(image);
    if (it == _textures.end()) return;
    // Queued vertices may still sample this texture, so they are drawn before its name is deleted.
    if (batchSamples(it->second.name)) flush();
    glDeleteTextures(1, &it->second.name);
    // The cache is keyed by address: a new image allocated at the same place could otherwise match
    // this stale entry.
    _textures.erase(it);
}

// Gives the GL name holding the image's current pixels, uploading them when there is none yet or
// the version has changed. Pixels changed under an unchanged version are not noticed. May flush,
// so it has to run before the caller adds its own vertices.
unsigned int GLBackend::textureFor(const Image* image) {
    if (!image || !image->getSurface()) return _white;
    CachedTexture& cached = _textures[image];
    if (cached.name && cached.version == image->getVersion()) return cached.name;
    cairo_surface_t* surface = image->getSurface();
    // Cairo may hold drawing back; this finishes it before the bytes are read directly.
    cairo_surface_flush(surface);
    std::vector<uint8_t> rgba;
    toRGBA(surface, image->getWidth(), image->getHeight(), rgba);
    if (cached.name) {
        // The same name is refilled, so vertices queued for the old pixels must be drawn first.
        // flush() does not touch _textures, so the reference into it stays valid.
        if (batchSamples(cached.name)) flush();
        glBindTexture(GL_TEXTURE_2D, cached.name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, image->getWidth(), image->getHeight(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     rgba.data());
    } else {
        cached.name = makeTexture(image->getWidth(), image->getHeight(), rgba.data());
    }
    cached.version = image->getVersion();
    ++_uploads;
    return cached.name;
}

// ---- targets --------------------------------------------------------------------------------------

void GLBackend::applyTarget() {
    // With an empty stack the GL state is left as it is; drawQuad and drawTriangles queue nothing
    // until a target is bound.
    if (_targets.empty()) return;
    const Target& target = _targets.back();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    // A scissor box is in the pixels of the target it was set under, so a switch drops it, and the
    // caller has to set it again.
    _scissorOn = false;
}

void GLBackend::bindImageTarget(Image* image) {
    // What is queued belongs to the target below and must be drawn before the framebuffer changes.
    flush();
    Target target;
    target.width = image->getWidth();
    target.height = image->getHeight();
    // The framebuffer starts from what the picture holds: a render texture keeps what was drawn before.
    cairo_surface_t* surface = image->getSurface();
    cairo_surface_flush(surface);
    std::vector<uint8_t> rgba;
    toRGBA(surface, target.width, target.height, rgba);
    // The target gets a texture of its own, apart from the cached one the image is sampled
    // through.
    target.texture = makeTexture(target.width, target.height, rgba.data());
    glGenFramebuffers(1, &target.framebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target.texture, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        log("GLBackend - a %dx%d framebuffer is not complete", target.width, target.height);
    }
    _targets.push_back(target);
    applyTarget();
}

// Copies the finished pixels back into the image's Cairo surface, frees the target and returns to
// the one below.
void GLBackend::unbindImageTarget(Image* image) {
    if (_targets.empty()) return;
    // Before the pop, because flush() draws with the size and orientation of the top of the stack.
    flush();
    Target target = _targets.back();
    _targets.pop_back();
    // The image must still have the size it was bound with, as the copy below fills exactly that
    // many pixels; if not, what was drawn is discarded.
    if (image && image->getSurface() && image->getWidth() == target.width && image->getHeight() == target.height) {
        std::vector<uint8_t> rgba(static_cast<size_t>(target.width) * target.height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        // Image targets are not flipped, so the first row read is the picture's top row and the
        // order needs no reversing.
        glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        cairo_surface_t* surface = image->getSurface();
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const uint8_t* in = rgba.data();
        for (int row = 0; row < target.height; ++row) {
            auto* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(row) * stride);
            for (int col = 0; col < target.width; ++col, in += 4) {
                // The reverse of toRGBA: the bytes 40 20 10 80 go back to 0x80402010.
                out[col] = (static_cast<uint32_t>(in[3]) << 24) | (static_cast<uint32_t>(in[0]) << 16) |
                           (static_cast<uint32_t>(in[1]) << 8) | in[2];
            }
        }
        // Cairo did not make this change itself, so it has to be told before it reads the surface
        // again.
        cairo_surface_mark_dirty(surface);
    }
    glDeleteFramebuffers(1, &target.framebuffer);
    glDeleteTextures(1, &target.texture);
    applyTarget();
}

void GLBackend::bindScreen(int widthPixels, int heightPixels) {
    flush();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    Target screen;
    screen.width = widthPixels;
    screen.height = heightPixels;
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // A window's framebuffer counts rows from the bottom while the batch's y runs down, so
        // flush() mirrors what it draws.
        screen.flipped = true;
    } else {
        // No window behind the context (surfaceless): a framebuffer object of the surface's size stands in.
        if (!_screen.framebuffer || _screen.width != widthPixels || _screen.height != heightPixels) {
            if (_screen.framebuffer) glDeleteFramebuffers(1, &_screen.framebuffer);
            if (_screen.texture) glDeleteTextures(1, &_screen.texture);
            _screen.width = widthPixels;
            _screen.height = heightPixels;
            _screen.texture = makeTexture(widthPixels, heightPixels, nullptr);
            glGenFramebuffers(1, &_screen.framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, _screen.framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, _screen.texture, 0);
        }
        screen = _screen;
    }
    _targets.push_back(screen);
    applyTarget();
}

void GLBackend::unbindScreen() {
    if (_targets.empty()) return;
    flush();
    _targets.pop_back();
    applyTarget();
    // The frame goes to the driver now, as a device's swap of buffers sends it: a driver that draws in threads of
    // its own starts on it while the next frame is made, and frees the textures deleted in it once drawn, instead
    // of gathering frame after frame (with every picture they drew) until its queue is full.
    glFlush();
}

void GLBackend::clear(const Color4B& color) {
    flush();
    // glClear obeys the scissor test, which would leave part of the target uncleared. The next
    // flush() sets the test again from _scissorOn.
    glDisable(GL_SCISSOR_TEST);
    const float a = color.a / 255.f;
    // The target holds premultiplied colour: red 200 at alpha 128 is cleared to 200/255 * 128/255,
    // about 0.39.
    glClearColor(color.r / 255.f * a, color.g / 255.f * a, color.b / 255.f * a, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

// (x0, y0) is the box's first corner and (x1, y1) lies just past its last pixel, in target pixels
// with y down. While the scissor is off the coordinates do not count, so turning it off twice
// keeps the batch whole.
void GLBackend::setScissor(bool on, int x0, int y0, int x1, int y1) {
    const bool same =
        on == _scissorOn && (!on || (_scissor[0] == x0 && _scissor[1] == y0 && _scissor[2] == x1 && _scissor[3] == y1));
    if (same) return;
    // The box applies to a whole draw call, so vertices queued under the old one are drawn first.
    flush();
    _scissorOn = on;
    _scissor[0] = x0;
    _scissor[1] = y0;
    _scissor[2] = x1;
    _scissor[3] = y1;
}

// ---- primitives -----------------------------------------------------------------------------------

bool GLBackend::ProgramState::sameAs(const ProgramState& other) const {
    if (program.get() != other.program.get()) return false;
    // Without a program the remaining fields have no effect, so two plain states are equal.
    if (!program) return true;
    if (windowFromTarget != other.windowFromTarget || uniforms.size() != other.uniforms.size()) return false;
    // Both maps iterate in key order and have the same size, so walking them in step pairs equal
    // names and cannot run past the end.
    for (auto a = uniforms.begin(), b = other.uniforms.begin(); a != uniforms.end(); ++a, ++b) {
        if (a->first != b->first || !sameUniform(a->second, b->second)) return false;
    }
    return true;
}

// Sets the program for the draws that follow. The batch in progress keeps its own copy of the
// state, and queue() flushes it when the next draw differs.
void GLBackend::setProgram(GLProgram* program, std::map<std::string, GLProgram::UniformValue> uniforms,
                           const std::array<float, 4>& windowFromTarget) {
    _nextProgram.program = program;
    _nextProgram.uniforms = std::move(uniforms);
    _nextProgram.windowFromTarget = windowFromTarget;
    // The textures are looked up now: the game may hand the program another one before this batch draws.
    _nextProgram.samplers.clear();
    for (const auto& entry : _nextProgram.uniforms) {
        const GLProgram::UniformValue& value = entry.second;
        if (value.type != GLProgram::UniformType::TEXTURE || value.ints.empty()) continue;
        const int unit = value.ints[0];
        // Unit 0 is the sprite's own picture, and useGameProgram prepares units 1 to 7, so other
        // numbers are passed over.
        if (unit <= 0 || unit >= kProgramUnits) continue;
        const Image* image = value.texture ? value.texture->getImage() : nullptr;
        const bool drawn = image && image->getSurface() && !image->isPlaceholder();
        // textureFor() may flush here, which is harmless to the batch in progress, as that draws
        // with _batchProgram.
        _nextProgram.samplers.push_back(
            {unit, drawn ? textureFor(image) : _clear, value.texture && value.texture->isRepeat()});
    }
}

void GLBackend::clearProgram() {
    _nextProgram = ProgramState();
}

// Tells whether queued vertices still need a texture, so that callers can flush before they refill
// or delete it. _batchTexture keeps its last name after a flush, which is why an empty batch is
// ruled out first.
bool GLBackend::batchSamples(unsigned int texture) const {
    if (_batch.empty()) return false;
    if (texture == _batchTexture) return true;
    for (const Sampler& sampler : _batchProgram.samplers) {
        if (sampler.texture == texture) return true;
    }
    return false;
}

// Undoes the premultiplying for a game's program: (0.25, 0.25, 0.25, 0.5) becomes (0.5, 0.5, 0.5,
// 0.5). An alpha of zero cannot be divided by, so that colour passes unchanged.
Color4F GLBackend::vertexColor(const Color4F& c) const {
    if (!_nextProgram.program || !(c.a > 0.f)) return c;
    return Color4F(c.r / c.a, c.g / c.a, c.b / c.a, c.a);
}

// Has to be called before the vertices are pushed: it closes a batch they cannot join and records
// the state the new ones are drawn with.
void GLBackend::queue(unsigned int texture, Blend blend, int vertexCount) {
    if (!_batch.empty() && (texture != _batchTexture || blend != _batchBlend || !_nextProgram.sameAs(_batchProgram))) {
        flush();
    }
    // When neither state has a program there is nothing to copy, which spares plain sprites the
    // copying of the maps.
    if (_batch.empty() && (_nextProgram.program || _batchProgram.program)) _batchProgram = _nextProgram;
    _batchTexture = texture;
    _batchBlend = blend;
    _batch.reserve(_batch.size() + static_cast<size_t>(vertexCount));
}

void GLBackend::drawQuad(const Image* image, const float corners[8], const float uv[8], const Color4F& color,
                         Blend blend) {
    if (_targets.empty()) return;
    // An opaque picture at full opacity laid over is the picture itself: every texel it samples has alpha 1, so
    // the target's colour is weighted by zero. Replacing gives the same pixels without reading the target. Not
    // under a program of the game's, whose fragments may take their alpha from elsewhere (a mask, a hole).
    if (blend == Blend::Over && color.a >= 1.f && !_nextProgram.program && image && image->isOpaque()) {
        blend = Blend::Replace;
    }
    queue(textureFor(image), blend, 6);
    const Color4F c = vertexColor(color);
    // The corners go round the quad, and the triangles 0-1-2 and 0-2-3 share the diagonal from 0
    // to 2.
    static const int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) {
        _batch.push_back({corners[2 * i], corners[2 * i + 1], uv[2 * i], uv[2 * i + 1], c.r, c.g, c.b, c.a});
    }
}

void GLBackend::drawTriangles(const std::vector<float>& points, const std::vector<Color4F>& colors, Blend blend) {
    if (_targets.empty() || colors.empty()) return;
    // The points are x, y pairs: 12 floats are 6 vertices, or two triangles.
    const size_t count = points.size() / 2;
    queue(_white, blend, static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
        // A single colour serves every point; otherwise there must be one for each.
        const Color4F c = vertexColor(colors.size() == 1 ? colors[0] : colors[i]);
        // (0.5, 0.5) is the middle of the 1x1 white texture.
        _batch.push_back({points[2 * i], points[2 * i + 1], 0.5f, 0.5f, c.r, c.g, c.b, c.a});
    }
}

// Lays the whole picture unscaled with its top left corner at (x, y). Going through drawQuad at
// full opacity, an opaque one drawn with Over is turned into a plain replace.
void GLBackend::drawPicture(const Image* picture, int x, int y, Blend blend) {
    if (!picture || !picture->getSurface()) return;
    const float x1 = static_cast<float>(x + picture->getWidth());
    const float y1 = static_cast<float>(y + picture->getHeight());
    const float corners[8] = {
        static_cast<float>(x), static_cast<float>(y), x1, static_cast<float>(y), x1, y1, static_cast<float>(x), y1};
    // v is 0 at the top because toRGBA keeps the rows in order, top row first.
    const float uv[8] = {0.f, 0.f, 1.f, 0.f, 1.f, 1.f, 0.f, 1.f};
    drawQuad(picture, corners, uv, Color4F(1.f, 1.f, 1.f, 1.f), blend);
}

void GLBackend::flush() {
    if (_batch.empty() || _targets.empty()) {
        // Without a target there is nowhere to draw, so the vertices are dropped and cannot turn
        // up in a later target.
        _batch.clear();
        return;
    }
    const Target& target = _targets.back();
    // Target pixels (y down) to clip space; framebuffer 0 keeps its rows bottom up.
    const float sx = 2.f / static_cast<float>(target.width);
    // In a window 200 pixels high sy is -0.01 and the offset 1, so y 0 lands at 1, the top, and y
    // 200 at -1. An unflipped target has 0.01 and -1, which puts y 0 in its first row.
    const float sy = (target.flipped ? -2.f : 2.f) / static_cast<float>(target.height);
    const float mvp[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -1.f, target.flipped ? 1.f : -1.f, 0, 1};
    // A game's program without a GL name gives false, and the batch is then drawn with the sprite
    // program.
    const bool game = _batchProgram.program && useGameProgram(target, mvp);
    if (!game) {
        glUseProgram(_program->getGLProgram());
        glUniformMatrix4fv(_mvpLocation, 1, GL_FALSE, mvp);
        glUniform1i(_samplerLocation, 0);
    }
    // useGameProgram leaves a higher unit active, and the batch's picture belongs in unit 0.
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _batchTexture);
    setBlend(_batchBlend);
    if (_scissorOn) {
        glEnable(GL_SCISSOR_TEST);
        // glScissor counts from framebuffer row 0, the bottom one in a window: with height 200, a
        // box from y 20 to 50 starts at 150 and is 30 high.
        const int y = target.flipped ? target.height - _scissor[3] : _scissor[1];
        glScissor(_scissor[0], y, _scissor[2] - _scissor[0], _scissor[3] - _scissor[1]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    const auto* base = reinterpret_cast<const char*>(_batch.data());
    GLint position = GLProgram::VERTEX_ATTRIB_POSITION;
    GLint texCoord = GLProgram::VERTEX_ATTRIB_TEX_COORD;
    GLint color = GLProgram::VERTEX_ATTRIB_COLOR;
    if (game) {
        // A game's program gets the inputs its vertex shader declares, wherever the linker put them (the game
        // binds only some of them); the sprite program's arrays are off meanwhile.
        const GLuint program = _batchProgram.program->getGLProgram();
        // A location is -1 when the linked program does not use that input, and the input is then
        // skipped below.
        position = glGetAttribLocation(program, GLProgram::ATTRIBUTE_NAME_POSITION);
        texCoord = glGetAttribLocation(program, GLProgram::ATTRIBUTE_NAME_TEX_COORD);
        color = glGetAttribLocation(program, GLProgram::ATTRIBUTE_NAME_COLOR);
        for (GLuint slot :
             {GLProgram::VERTEX_ATTRIB_POSITION, GLProgram::VERTEX_ATTRIB_TEX_COORD, GLProgram::VERTEX_ATTRIB_COLOR}) {
            glDisableVertexAttribArray(slot);
        }
    }
    // With no buffer bound the pointers below are plain memory: GL reads _batch during
    // glDrawArrays, so it must not change before that call returns.
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    if (position >= 0) {
        glEnableVertexAttribArray(position);
        glVertexAttribPointer(position, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base);
    }
    if (texCoord >= 0) {
        glEnableVertexAttribArray(texCoord);
        glVertexAttribPointer(texCoord, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + offsetof(Vertex, u));
    }
    if (color >= 0) {
        glEnableVertexAttribArray(color);
        glVertexAttribPointer(color, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + offsetof(Vertex, r));
    }
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_batch.size()));
    ++_drawCalls;
    if (game) {
        // Sprite batches set up their own three slots and no others, so a slot left enabled here
        // would go on pointing at this batch's old memory.
        for (GLint slot : {position, texCoord, color}) {
            if (slot >= 0) glDisableVertexAttribArray(slot);
        }
        // Plain sprites sample their pictures clamped.
        for (const Sampler& sampler : _batchProgram.samplers) {
            if (!sampler.repeat) continue;
            glActiveTexture(GL_TEXTURE0 + sampler.unit);
            // The wrap mode is stored in the texture, not in the unit. The texture is still bound
            // to the unit from useGameProgram.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        }
        glActiveTexture(GL_TEXTURE0);
    }
    _batch.clear();
}

// Puts the batch's program in use with its uniforms and textures. False, with no GL state changed,
// when it has no GL name; on success a unit other than 0 is left active, which flush() puts right.
bool GLBackend::useGameProgram(const Target& target, const float mvp[16]) {
    const GLuint program = _batchProgram.program->getGLProgram();
    if (!program) return false;
    glUseProgram(program);
    for (const auto& entry : _batchProgram.uniforms) {
        const GLint location = glGetUniformLocation(program, entry.first.c_str());
        if (location >= 0) applyUniform(location, entry.second);
    }
    const GLint mvpLocation = glGetUniformLocation(program, GLProgram::UNIFORM_NAME_MVP_MATRIX);
    // Set after the game's uniforms, so the batch's own matrix wins over one the game gave under
    // the same name.
    if (mvpLocation >= 0) glUniformMatrix4fv(mvpLocation, 1, GL_FALSE, mvp);
    const GLint window = glGetUniformLocation(program, GLShaderSources::kWindowFromFramebuffer);
    if (window >= 0) {
        // gl_FragCoord counts framebuffer rows from the bottom: the target's rows top down, or (framebuffer 0)
        // bottom up.
        const std::array<float, 4>& w = _batchProgram.windowFromTarget;
        if (target.flipped) {
            // Puts height - y for y in w[1] * y + w[3]: with scale 1, offset 0 and height 200 the
            // scale becomes -1 and the offset 200.
            glUniform4f(window, w[0], -w[1], w[2], w[3] + w[1] * static_cast<float>(target.height));
        } else {
            glUniform4f(window, w[0], w[1], w[2], w[3]);
        }
    }
    // Units without a sampler of this batch read transparent black instead of whatever an earlier
    // batch left bound.
    for (int unit = 1; unit < kProgramUnits; ++unit) {
        glActiveTexture(GL_TEXTURE0 + unit);
        glBindTexture(GL_TEXTURE_2D, _clear);
    }
    for (const Sampler& sampler : _batchProgram.samplers) {
        glActiveTexture(GL_TEXTURE0 + sampler.unit);
        glBindTexture(GL_TEXTURE_2D, sampler.texture);
        if (sampler.repeat) {
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
        }
    }
    return true;
}

}  // namespace qx
