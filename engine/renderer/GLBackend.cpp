#include "renderer/GLBackend.h"

#include <GLES2/gl2.h>
#include <cairo.h>

#include <cstring>

#include "base/Log.h"
#include "renderer/GLProgram.h"
#include "renderer/Image.h"

namespace qx {
namespace {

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
        const unsigned char* line = data + static_cast<size_t>(row) * stride;
        for (int col = 0; col < width; ++col, o += 4) {
            const uint32_t w = rgb565 ? Image::argbOf565(reinterpret_cast<const uint16_t*>(line)[col])
                                      : reinterpret_cast<const uint32_t*>(line)[col];
            o[0] = static_cast<uint8_t>(w >> 16);
            o[1] = static_cast<uint8_t>(w >> 8);
            o[2] = static_cast<uint8_t>(w);
            o[3] = static_cast<uint8_t>(w >> 24);
        }
    }
}

void setBlend(GLBackend::Blend blend) {
    switch (blend) {
        case GLBackend::Blend::Add:
            glBlendFunc(GL_ONE, GL_ONE);
            break;
        case GLBackend::Blend::Erase:
            glBlendFunc(GL_ZERO, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case GLBackend::Blend::Multiply:
            // Cairo's multiply also adds the source where the target is clear; over the opaque screens the
            // game multiplies onto, the two agree.
            glBlendFuncSeparate(GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case GLBackend::Blend::Screen:
            glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_COLOR, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case GLBackend::Blend::Replace:
            glBlendFunc(GL_ONE, GL_ZERO);
            break;
        case GLBackend::Blend::Over:
            glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
    }
}

GLuint makeTexture(int width, int height, const void* rgba) {
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return name;
}

}  // namespace

GLBackend* GLBackend::create() {
    auto* backend = new GLBackend();
    GLProgram::setCompileWithGL(true);
    if (!backend->buildObjects()) {
        log("GLBackend - the sprite program does not build: no GL drawing");
        GLProgram::setCompileWithGL(false);
        delete backend;
        return nullptr;
    }
    g_backend = backend;
    Image::setDestroyHook(&GLBackend::onImageDestroyed);
    return backend;
}

GLBackend::~GLBackend() {
    if (g_backend == this) {
        g_backend = nullptr;
        Image::setDestroyHook(nullptr);
    }
    for (auto& entry : _textures) glDeleteTextures(1, &entry.second.name);
    if (_white) glDeleteTextures(1, &_white);
    if (_screen.framebuffer) glDeleteFramebuffers(1, &_screen.framebuffer);
    if (_screen.texture) glDeleteTextures(1, &_screen.texture);
    if (_program) _program->release();
}

bool GLBackend::buildObjects() {
    if (!_program) {
        _program = new GLProgram();
        _program->setName("GL renderer's sprite program");
        _program->initWithVertexShaderByteArray(GLProgram::VERTEX_SHADER_POSITION_TEXTURE_COLOR,
                                                GLProgram::FRAGMENT_SHADER_POSITION_TEXTURE_COLOR);
        _program->addAttribute(GLProgram::ATTRIBUTE_NAME_POSITION, GLProgram::VERTEX_ATTRIB_POSITION);
        _program->addAttribute(GLProgram::ATTRIBUTE_NAME_COLOR, GLProgram::VERTEX_ATTRIB_COLOR);
        _program->addAttribute(GLProgram::ATTRIBUTE_NAME_TEX_COORD, GLProgram::VERTEX_ATTRIB_TEX_COORD);
        if (!_program->link()) return false;
    }
    if (!_program->getGLProgram()) return false;
    _mvpLocation = glGetUniformLocation(_program->getGLProgram(), GLProgram::UNIFORM_NAME_MVP_MATRIX);
    _samplerLocation = glGetUniformLocation(_program->getGLProgram(), GLProgram::UNIFORM_NAME_SAMPLER0);
    const uint8_t white[4] = {255, 255, 255, 255};
    _white = makeTexture(1, 1, white);
    return true;
}

void GLBackend::contextRestored() {
    // Every name belongs to the dead context: forget them without deleting.
    _textures.clear();
    _white = 0;
    _screen = Target();
    _batch.clear();
    _batchTexture = 0;
    for (Target& target : _targets) target = Target();
    GLProgram::relinkAllAfterContextLoss();
    if (!buildObjects()) log("GLBackend::contextRestored - the sprite program does not build again");
}

void GLBackend::onImageDestroyed(const Image* image) {
    if (g_backend) g_backend->forgetImage(image);
}

void GLBackend::forgetImage(const Image* image) {
    auto it = _textures.find(image);
    if (it == _textures.end()) return;
    if (it->second.name == _batchTexture) flush();
    glDeleteTextures(1, &it->second.name);
    _textures.erase(it);
}

unsigned int GLBackend::textureFor(const Image* image) {
    if (!image || !image->getSurface()) return _white;
    CachedTexture& cached = _textures[image];
    if (cached.name && cached.version == image->getVersion()) return cached.name;
    cairo_surface_t* surface = image->getSurface();
    cairo_surface_flush(surface);
    std::vector<uint8_t> rgba;
    toRGBA(surface, image->getWidth(), image->getHeight(), rgba);
    if (cached.name) {
        if (cached.name == _batchTexture) flush();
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
    if (_targets.empty()) return;
    const Target& target = _targets.back();
    glBindFramebuffer(GL_FRAMEBUFFER, target.framebuffer);
    glViewport(0, 0, target.width, target.height);
    _scissorOn = false;
}

void GLBackend::bindImageTarget(Image* image) {
    flush();
    Target target;
    target.width = image->getWidth();
    target.height = image->getHeight();
    // The framebuffer starts from what the picture holds: a render texture keeps what was drawn before.
    cairo_surface_t* surface = image->getSurface();
    cairo_surface_flush(surface);
    std::vector<uint8_t> rgba;
    toRGBA(surface, target.width, target.height, rgba);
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

void GLBackend::unbindImageTarget(Image* image) {
    if (_targets.empty()) return;
    flush();
    Target target = _targets.back();
    _targets.pop_back();
    if (image && image->getSurface() && image->getWidth() == target.width && image->getHeight() == target.height) {
        std::vector<uint8_t> rgba(static_cast<size_t>(target.width) * target.height * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, target.width, target.height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
        cairo_surface_t* surface = image->getSurface();
        cairo_surface_flush(surface);
        unsigned char* data = cairo_image_surface_get_data(surface);
        const int stride = cairo_image_surface_get_stride(surface);
        const uint8_t* in = rgba.data();
        for (int row = 0; row < target.height; ++row) {
            auto* out = reinterpret_cast<uint32_t*>(data + static_cast<size_t>(row) * stride);
            for (int col = 0; col < target.width; ++col, in += 4) {
                out[col] = (static_cast<uint32_t>(in[3]) << 24) | (static_cast<uint32_t>(in[0]) << 16) |
                           (static_cast<uint32_t>(in[1]) << 8) | in[2];
            }
        }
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
}

void GLBackend::clear(const Color4B& color) {
    flush();
    glDisable(GL_SCISSOR_TEST);
    const float a = color.a / 255.f;
    glClearColor(color.r / 255.f * a, color.g / 255.f * a, color.b / 255.f * a, a);
    glClear(GL_COLOR_BUFFER_BIT);
}

void GLBackend::setScissor(bool on, int x0, int y0, int x1, int y1) {
    const bool same =
        on == _scissorOn && (!on || (_scissor[0] == x0 && _scissor[1] == y0 && _scissor[2] == x1 && _scissor[3] == y1));
    if (same) return;
    flush();
    _scissorOn = on;
    _scissor[0] = x0;
    _scissor[1] = y0;
    _scissor[2] = x1;
    _scissor[3] = y1;
}

// ---- primitives -----------------------------------------------------------------------------------

void GLBackend::queue(unsigned int texture, Blend blend, int vertexCount) {
    if (!_batch.empty() && (texture != _batchTexture || blend != _batchBlend)) flush();
    _batchTexture = texture;
    _batchBlend = blend;
    _batch.reserve(_batch.size() + static_cast<size_t>(vertexCount));
}

void GLBackend::drawQuad(const Image* image, const float corners[8], const float uv[8], const Color4F& color,
                         Blend blend) {
    if (_targets.empty()) return;
    queue(textureFor(image), blend, 6);
    static const int kOrder[6] = {0, 1, 2, 0, 2, 3};
    for (int i : kOrder) {
        _batch.push_back(
            {corners[2 * i], corners[2 * i + 1], uv[2 * i], uv[2 * i + 1], color.r, color.g, color.b, color.a});
    }
}

void GLBackend::drawTriangles(const std::vector<float>& points, const std::vector<Color4F>& colors, Blend blend) {
    if (_targets.empty() || colors.empty()) return;
    const size_t count = points.size() / 2;
    queue(_white, blend, static_cast<int>(count));
    for (size_t i = 0; i < count; ++i) {
        const Color4F& c = colors.size() == 1 ? colors[0] : colors[i];
        _batch.push_back({points[2 * i], points[2 * i + 1], 0.5f, 0.5f, c.r, c.g, c.b, c.a});
    }
}

void GLBackend::drawPicture(const Image* picture, int x, int y, Blend blend) {
    if (!picture || !picture->getSurface()) return;
    const float x1 = static_cast<float>(x + picture->getWidth());
    const float y1 = static_cast<float>(y + picture->getHeight());
    const float corners[8] = {
        static_cast<float>(x), static_cast<float>(y), x1, static_cast<float>(y), x1, y1, static_cast<float>(x), y1};
    const float uv[8] = {0.f, 0.f, 1.f, 0.f, 1.f, 1.f, 0.f, 1.f};
    drawQuad(picture, corners, uv, Color4F(1.f, 1.f, 1.f, 1.f), blend);
    // A passing picture: draw it now and let its texture go, so that the next one does not wait for it.
    flush();
    forgetImage(picture);
}

void GLBackend::flush() {
    if (_batch.empty() || _targets.empty()) {
        _batch.clear();
        return;
    }
    const Target& target = _targets.back();
    const GLuint program = _program->getGLProgram();
    glUseProgram(program);
    // Target pixels (y down) to clip space; framebuffer 0 keeps its rows bottom up.
    const float sx = 2.f / static_cast<float>(target.width);
    const float sy = (target.flipped ? -2.f : 2.f) / static_cast<float>(target.height);
    const float mvp[16] = {sx, 0, 0, 0, 0, sy, 0, 0, 0, 0, 1, 0, -1.f, target.flipped ? 1.f : -1.f, 0, 1};
    glUniformMatrix4fv(_mvpLocation, 1, GL_FALSE, mvp);
    glUniform1i(_samplerLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, _batchTexture);
    glEnable(GL_BLEND);
    setBlend(_batchBlend);
    if (_scissorOn) {
        glEnable(GL_SCISSOR_TEST);
        const int y = target.flipped ? target.height - _scissor[3] : _scissor[1];
        glScissor(_scissor[0], y, _scissor[2] - _scissor[0], _scissor[3] - _scissor[1]);
    } else {
        glDisable(GL_SCISSOR_TEST);
    }
    const auto* base = reinterpret_cast<const char*>(_batch.data());
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_POSITION);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_TEX_COORD);
    glEnableVertexAttribArray(GLProgram::VERTEX_ATTRIB_COLOR);
    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_POSITION, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base);
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_TEX_COORD, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          base + offsetof(Vertex, u));
    glVertexAttribPointer(GLProgram::VERTEX_ATTRIB_COLOR, 4, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                          base + offsetof(Vertex, r));
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(_batch.size()));
    ++_drawCalls;
    _batch.clear();
}

}  // namespace qx
