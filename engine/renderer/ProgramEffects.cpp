/*
 * Draws a sprite or a colour layer through a named shader program, by one of two paths. drawSprite
 * and drawLayer first turn away what is to be drawn plainly, then try drawWithGL, which sets the
 * program around a single renderer call. When that answers false, the effect is worked out pixel
 * by pixel into a new picture, which goes to Renderer::drawImage with the caller's blending. Both
 * paths read the values set on the GLProgram and fall back on kNeutral for the uniforms listed
 * there. An answer of false means that nothing was drawn, and the caller still has the plain
 * picture to draw.
 */
#include "renderer/ProgramEffects.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <map>
#include <set>
#include <utility>
#include <vector>

#include "base/Director.h"
#include "base/Log.h"
#include "base/Ref.h"
#include "renderer/GLBackend.h"
#include "renderer/GLProgram.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "renderer/Texture2D.h"

namespace qx {
namespace {

// A colour with its channels as fractions of 1. An effect may push them past 1 (the shine adds
// light); they are clamped only in toByte, at the very end.
struct Rgba {
    float r = 0.f, g = 0.f, b = 0.f, a = 0.f;
};

Rgba toRgba(const Color4B& c) {
    return {c.r / 255.f, c.g / 255.f, c.b / 255.f, c.a / 255.f};
}

// Clamps, then rounds to the nearest byte: 0.5 gives 127.5 and so 128, -0.2 gives 0, 1.4 gives
// 255.
uint8_t toByte(float v) {
    return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Nearest texel of a texture at (u, v), v down; wraps with repeat, transparent outside 0..1 otherwise.
Rgba sample(const Texture2D* texture, float u, float v) {
    const Image* image = texture ? texture->getImage() : nullptr;
    // A missing, placeholder or empty picture reads as transparent black: as a band it adds no
    // light to a shine, and as a mask it makes the whole sprite transparent.
    if (!image || image->isPlaceholder() || image->getWidth() <= 0 || image->getHeight() <= 0) return {};
    if (texture->isRepeat()) {
        // floor, unlike a cast, also brings negative coordinates into range: -0.25 becomes 0.75.
        u -= std::floor(u);
        v -= std::floor(v);
    } else if (!(u >= 0.f && u <= 1.f && v >= 0.f && v <= 1.f)) {
        // The test is written as a negation so that a NaN coordinate ends here as well, before the
        // casts to int below.
        return {};
    }
    // A coordinate of exactly 1 would land one past the last pixel, hence the min: across 4 pixels
    // 0.5 gives 2, and 1 gives 4, held to 3.
    const int x = std::min(static_cast<int>(u * image->getWidth()), image->getWidth() - 1);
    const int y = std::min(static_cast<int>(v * image->getHeight()), image->getHeight() - 1);
    return toRgba(image->getPixel(x, y));
}

// What an effect's vec4 uniform reads as while the game has not set it (an effect sets some only from its
// first update): no tint, the noise untiled, a red rim. GL draws with the same values.
struct Neutral {
    const char* program;
    const char* uniform;
    std::array<float, 4> value;
};
const Neutral kNeutral[] = {
    {ProgramEffects::kHighlight, "u_tint_color", {1.f, 1.f, 1.f, 1.f}},
    {ProgramEffects::kShine, "u_tint_color", {1.f, 1.f, 1.f, 1.f}},
    {ProgramEffects::kBurn, "CC_Texture2_ST", {0.f, 0.f, 1.f, 1.f}},
    {ProgramEffects::kBurn, "_CutOffColor", {1.f, 0.f, 0.f, 1.f}},
};

// A value the game set wins, even one of zeros; then the neutral value for this program and
// uniform; then four zeros.
std::array<float, 4> vec4Of(const GLProgram* program, const char* name) {
    if (program->hasUniform(name)) return program->getUniformVec4(name);
    for (const Neutral& neutral : kNeutral) {
        if (program->getName() == neutral.program && std::strcmp(name, neutral.uniform) == 0) return neutral.value;
    }
    return {};
}

// A burn without its mask or its noise has nothing to burn along: it draws the plain picture.
bool burnsNothing(const GLProgram* program) {
    // The third texture is not asked for: it only lights the rim, which keeps half its light
    // without it.
    return program->getName() == ProgramEffects::kBurn &&
           (!program->getUniformTexture(GLProgram::UNIFORM_NAME_SAMPLER1) ||
            !program->getUniformTexture(GLProgram::UNIFORM_NAME_SAMPLER2));
}

// A target point in window pixels with the origin at the bottom left, as gl_FragCoord counts them.
Vec2 windowOf(const Vec2& point) {
    Director* director = Director::getInstance();
    const Rect& viewport = director->getViewPortRect();
    const float frameHeight = director->getFrameSize().height;
    const Vec2 ui = director->convertToUI(point);
    // The view scale and the viewport's origin lead to window pixels counted from the top, and the
    // subtraction turns them over. With a scale of 2, no viewport offset and a frame 600 high, the
    // UI point (10, 20) gives (20, 560).
    return Vec2(director->getViewScaleX() * ui.x + viewport.origin.x,
                frameHeight - (director->getViewScaleY() * ui.y + viewport.origin.y));
}

// Draws with the program's own GL program when the target is drawn by GL: draw() makes the one primitive,
// with the uniform values the game set and the neutral ones for those it has not. False when the target is
// drawn by Cairo or the program did not link with the driver (the effect is then worked out here).
bool drawWithGL(GLProgram* program, const std::function<void()>& draw) {
    Renderer* renderer = Renderer::getInstance();
    GLBackend* gl = renderer->getGL();
    if (!gl || !renderer->drawsWithGL() || !program->getGLProgram()) return false;
    // A copy, so that the neutral values go to this draw alone and the program still tells the
    // uniforms the game set from those it did not.
    std::map<std::string, GLProgram::UniformValue> uniforms = program->getUniforms();
    for (const Neutral& neutral : kNeutral) {
        if (program->getName() != neutral.program || uniforms.count(neutral.uniform)) continue;
        GLProgram::UniformValue& value = uniforms[neutral.uniform];
        value.type = GLProgram::UniformType::VEC4;
        value.floats.assign(neutral.value.begin(), neutral.value.end());
    }
    // Target pixels (y down) to window pixels, from where the target's first pixels lie in the window.
    const float k = renderer->getPixelsPerPoint();
    const float height = renderer->getTargetSize().height;
    // The mapping is linear, so two points settle it: the target's top left corner and the point
    // one pixel right of and below it. Their difference is the window step per target pixel. With
    // 2 pixels per point and a view scale of 2, a pixel is half a point and the step is (1, -1),
    // negative because window y runs up.
    const Vec2 origin = windowOf(Vec2(0.f, height));
    const Vec2 step = windowOf(Vec2(1.f / k, height - 1.f / k));
    gl->setProgram(program, std::move(uniforms), {step.x - origin.x, step.y - origin.y, origin.x, origin.y});
    draw();
    // Cleared straight after the one draw, so that the program is not left set for the primitives
    // that follow.
    gl->clearProgram();
    return true;
}

using PixelEffect = std::function<Rgba(const Rgba& colour, float u, float v)>;

// Turns the program's present state into a function of one pixel. Uniforms are read once and
// captured by value, but textures are captured as bare pointers without a retain, so the function
// must not outlive them; drawSprite uses it within its own call. The name alone picks the effect.
PixelEffect effectFor(const GLProgram* program) {
    const std::string& name = program->getName();
    if (name == ProgramEffects::kHighlight) {
        const auto tint = vec4Of(program, "u_tint_color");
        return [tint](const Rgba& c, float, float) {
            return Rgba{c.r * tint[0], c.g * tint[1], c.b * tint[2], c.a * tint[3]};
        };
    }
    if (name == ProgramEffects::kShine || name == ProgramEffects::kMaskedSprite) {
        const Texture2D* band = program->getUniformTexture("u_texture2");
        const Vec2 offset = program->getUniformVec2("u_texture2_offset");
        const Vec2 scale = program->getUniformVec2("u_texture2_scale");
        if (name == ProgramEffects::kMaskedSprite) {
            return [band, offset, scale](const Rgba& c, float u, float v) {
                const Rgba m = sample(band, u * scale.x + offset.x, v * scale.y + offset.y);
                return Rgba{c.r * m.r, c.g * m.g, c.b * m.b, c.a * m.a};
            };
        }
        const auto tint = vec4Of(program, "u_tint_color");
        return [band, offset, scale, tint](const Rgba& c, float u, float v) {
            const Rgba s = sample(band, u * scale.x + offset.x, v * scale.y + offset.y);
            // The band's opacity and the tint's opacity together weigh the added light, while the
            // picture's own opacity is kept, so nothing widens its shape. A red of 0.4 under a
            // band of red 1 and opacity 0.5, with a white opaque tint, becomes 0.9.
            const float k = s.a * tint[3];
            return Rgba{c.r + s.r * tint[0] * k, c.g + s.g * tint[1] * k, c.b + s.b * tint[2] * k, c.a};
        };
    }
    if (name == ProgramEffects::kFillSprite) {
        const Texture2D* fill = program->getUniformTexture("u_texture2");
        return [fill](const Rgba& c, float u, float v) {
            const Rgba f = sample(fill, u, v);
            // The sprite's own colour is dropped and the two opacities multiply, so a missing fill
            // texture leaves the sprite fully transparent.
            return Rgba{f.r, f.g, f.b, c.a * f.a};
        };
    }
    if (name == ProgramEffects::kBurn) {
        if (burnsNothing(program)) return [](const Rgba& c, float, float) { return c; };
        const Texture2D* mask = program->getUniformTexture(GLProgram::UNIFORM_NAME_SAMPLER1);
        const Texture2D* noise = program->getUniformTexture(GLProgram::UNIFORM_NAME_SAMPLER2);
        const Texture2D* flow = program->getUniformTexture(GLProgram::UNIFORM_NAME_SAMPLER3);
        const auto st = vec4Of(program, "CC_Texture2_ST");
        const auto rim = vec4Of(program, "_CutOffColor");
        return [mask, noise, flow, st, rim](const Rgba& c, float u, float v) {
            constexpr float kRimWidth = 0.1f;
            const Rgba m = sample(mask, u, v);
            const Rgba n = sample(noise, u * st[2] + st[0], v * st[3] + st[1]);
            // How far the noise's mean brightness stands above the mask. With noise 0.5, a mask of
            // 0.7 gives -0.2 and the pixel is cut; 0.45 gives 0.05, inside the rim; 0.2 gives 0.3
            // and the pixel stays as it was. The mask's red counts only as far as the mask is
            // opaque.
            const float edge = (n.r + n.g + n.b) / 3.f - m.r * m.a;
            if (edge < 0.f) return Rgba{c.r, c.g, c.b, 0.f};
            if (edge >= kRimWidth) return c;
            const Rgba f = sample(flow, u, v);
            // Runs from 0.5, where the third texture is black, transparent or missing, to 1 where
            // it is opaque white. The rim colour's own opacity then sets how far the pixel moves
            // from its colour to the lit rim.
            const float light = 0.5f + 0.5f * f.a * (f.r + f.g + f.b) / 3.f;
            const float k = rim[3];
            return Rgba{c.r + (rim[0] * light - c.r) * k, c.g + (rim[1] * light - c.g) * k,
                        c.b + (rim[2] * light - c.b) * k, c.a};
        };
    }
    // An empty function, which callers must test before use. kCircleHole ends here too, as only
    // drawLayer knows how to draw it.
    return nullptr;
}

}  // namespace

bool ProgramEffects::isBuiltIn(const GLProgram* program) {
    // A program with a name is never taken for a built-in one, even when its source is the same.
    // The unnamed are told by their whole fragment source.
    if (!program->getName().empty()) return false;
    const std::string& fragment = program->getFragmentShaderSource();
    for (const char* builtIn :
         {GLProgram::FRAGMENT_SHADER_POSITION_TEXTURE_COLOR,
          GLProgram::FRAGMENT_SHADER_POSITION_TEXTURE_COLOR_ALPHA_TEST,
          GLProgram::FRAGMENT_SHADER_POSITION_TEXTURE_A8_COLOR, GLProgram::FRAGMENT_SHADER_POSITION_COLOR,
          GLProgram::FRAGMENT_SHADER_POSITION_TEXTURE, GLProgram::FRAGMENT_SHADER_POSITION_U_COLOR}) {
        if (fragment == builtIn) return true;
    }
    return false;
}

void ProgramEffects::reportUnknown(const GLProgram* program, const char* caller) {
    // Lasts as long as the process and is shared by both callers, so a name reported for a sprite
    // is not reported again for a layer.
    static std::set<std::string> reported;
    std::string name = program->getName();
    if (name.empty()) {
        // An unnamed source: its first line is the best name there is.
        const std::string& fragment = program->getFragmentShaderSource();
        // Without a line break find gives npos, so the min takes 60 and substr stops at the end of
        // a shorter source. Unnamed programs that begin alike share one report.
        name = fragment.substr(0, std::min(fragment.find('\n'), size_t{60}));
    }
    if (reported.insert(name).second) {
        log("%s - the engine has no effect for program '%s', drawn plain", caller, name.c_str());
    }
}

// With a radius of 100 the inner edge is at 95: a distance of 94 gives 0, 97.5 is halfway and
// gives 0.5, and 100 gives 1. A distance that is NaN, or any from 0 up with a radius of 0, leaves
// by the first test with 1, before the division.
float ProgramEffects::holeFactor(float distance, float radius) {
    if (!(distance < radius)) return 1.f;
    const float inner = radius * 0.95f;
    if (distance < inner) return 0.f;
    const float t = std::clamp((distance - inner) / (radius - inner), 0.f, 1.f);
    return t * t * (3.f - 2.f * t);
}

bool ProgramEffects::drawSprite(GLProgram* program, const Image* image, const Rect& sourcePixels, bool rotated,
                                const Rect& dest, bool flipX, bool flipY, const Color4B& color,
                                const BlendFunc& blend) {
    Renderer* renderer = Renderer::getInstance();
    if (!program || !renderer->isActive() || isBuiltIn(program)) return false;
    if (!image || image->isPlaceholder() || !image->getSurface()) return false;
    // Looked up before GL is tried, so that a program without an effect here is reported and drawn
    // plainly even when the driver linked it.
    PixelEffect effect = effectFor(program);
    if (!effect) {
        reportUnknown(program, "ProgramEffects::drawSprite");
        return false;
    }
    // Must come before drawWithGL, which would run the burn without its textures. Without GL the
    // same case goes on, and effectFor hands back each colour unchanged.
    if (burnsNothing(program) && renderer->drawsWithGL()) return false;
    if (drawWithGL(program, [&] {
            renderer->drawImage(image, sourcePixels, rotated, dest, flipX, flipY, color, blend, image->getName());
        })) {
        return true;
    }
    // The region's whole pixels, inside the picture (beyond it the picture is transparent anyway).
    const int ix = std::max(0, static_cast<int>(std::floor(sourcePixels.origin.x)));
    const int iy = std::max(0, static_cast<int>(std::floor(sourcePixels.origin.y)));
    // The start is rounded down and the end up, so that pixels only partly in the region are
    // shaded too: 10.5 to 20.2 takes columns 10 to 20, with ex at 21.
    const int ex = std::min(image->getWidth(), static_cast<int>(std::ceil(sourcePixels.getMaxX())));
    const int ey = std::min(image->getHeight(), static_cast<int>(std::ceil(sourcePixels.getMaxY())));
    // No pixel of the region lies in the picture. True, because there is nothing left for the
    // caller to draw either.
    if (ex <= ix || ey <= iy) return true;
    const int w = ex - ix, h = ey - iy;
    const float texW = static_cast<float>(image->getWidth()), texH = static_cast<float>(image->getHeight());
    // The cast comes first so that the product is worked out in size_t rather than in int.
    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Coordinates are taken at pixel centres, as for a fragment: column 0 of 4 gives
            // 0.125. Pixels are shaded as they lie in the texture; turning and flipping are left
            // to drawImage.
            const Rgba out =
                effect(toRgba(image->getPixel(ix + x, iy + y)), (ix + x + 0.5f) / texW, (iy + y + 0.5f) / texH);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = toByte(out.r);
            p[1] = toByte(out.g);
            p[2] = toByte(out.b);
            p[3] = toByte(out.a);
        }
    }
    RefPtr<Image> shaded = Image::create();
    if (!shaded || !shaded->initWithRawData(rgba.data(), w, h)) return false;
    // The region seen from the new picture's corner, with its fraction kept so that the edges fall
    // where they would in the original: a start of 10.5 with ix at 10 becomes 0.5.
    const Rect region(sourcePixels.origin.x - ix, sourcePixels.origin.y - iy, sourcePixels.size.width,
                      sourcePixels.size.height);
    renderer->drawImage(shaded.get(), region, rotated, dest, flipX, flipY, color, blend, image->getName());
    return true;
}

bool ProgramEffects::drawLayer(GLProgram* program, const Rect& rect, const Color4B& color, const BlendFunc& blend) {
    Renderer* renderer = Renderer::getInstance();
    if (!program || !renderer->isActive() || isBuiltIn(program)) return false;
    // The hole is the one effect for layers; a sprite program set on a layer is reported as
    // unknown.
    if (program->getName() != kCircleHole) {
        reportUnknown(program, "ProgramEffects::drawLayer");
        return false;
    }
    const float radius = program->getUniformFloat("circle_radius");
    if (!(radius > 0.f)) return false;  // no hole: the plain dimmer
    if (drawWithGL(program, [&] { renderer->fillRect(rect, color, blend); })) return true;
    const Vec2 centre = program->getUniformVec2("circle_pos");

    // One picture pixel per target pixel the layer covers at its scale.
    const AffineTransform t = renderer->getTransform();
    const float k = renderer->getPixelsPerPoint();
    // The length of each transformed axis is its scale, whatever the rotation. A layer 100 points
    // wide at scale 1.5 with 2 pixels per point gets 300 columns.
    const float sx = std::hypot(t.a, t.b) * k, sy = std::hypot(t.c, t.d) * k;
    const int w = static_cast<int>(std::ceil(rect.size.width * sx));
    const int h = static_cast<int>(std::ceil(rect.size.height * sy));
    // Widened before the multiplication so that a huge layer cannot overflow past the test. The
    // limit allows 256 MiB of pixels; beyond it the caller draws the plain layer.
    if (w <= 0 || h <= 0 || static_cast<long long>(w) * h > 64LL * 1024 * 1024) return false;

    std::vector<uint8_t> rgba(static_cast<size_t>(w) * h * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // The picture's rows run down while node y runs up, so rows are counted from the top
            // edge of the rectangle.
            const Vec2 node(rect.origin.x + (x + 0.5f) * rect.size.width / w,
                            rect.getMaxY() - (y + 0.5f) * rect.size.height / h);
            // The distance is measured in window pixels, after the layer's transform, so the hole
            // stays round and in its place however the layer is turned or scaled.
            const Vec2 window = windowOf(t.apply(node));
            const float f = holeFactor(std::hypot(window.x - centre.x, window.y - centre.y), radius);
            uint8_t* p = &rgba[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = color.r;
            p[1] = color.g;
            p[2] = color.b;
            // Only the hole's factor goes in here. The layer's opacity comes with the draw colour
            // below, and multiplying it in here would count it twice.
            p[3] = toByte(f);
        }
    }
    RefPtr<Image> hole = Image::create();
    if (!hole || !hole->initWithRawData(rgba.data(), w, h)) return false;
    renderer->drawImage(hole.get(), Rect(0.f, 0.f, static_cast<float>(w), static_cast<float>(h)), false, rect, false,
                        false, Color4B(255, 255, 255, color.a), blend, kCircleHole);
    return true;
}

}  // namespace qx
