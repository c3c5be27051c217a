/*
 * Draws images, text, rectangles, gradients, polygons, lines, dots and triangles onto a stack of
 * targets, each an image or the screen, with its own transform and scissor stacks. A primitive is
 * noted by record() while recording is on, then drawn in one of two ways. On a software target
 * beginDraw() prepares the image's Cairo context, the shape is drawn in node space, and endDraw()
 * restores the context. On a GL target images, plain rectangles and triangles go straight to the
 * backend, while the other shapes are drawn by Cairo into a scratch picture that GL lays on the
 * target. Keyed scratch pictures are kept between frames within a byte budget, so an unchanged
 * shape is laid again without being redrawn. Begin and end calls must pair up, and endDraw() may
 * follow only a beginDraw() that returned true.
 */
#include "renderer/Renderer.h"

#include <cairo.h>
#include <dlfcn.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "base/Log.h"
#include "renderer/GLBackend.h"
#include "renderer/Image.h"

namespace qx {
namespace {

constexpr unsigned int kGlSrcColor = 0x0300;
constexpr unsigned int kGlOneMinusSrcColor = 0x0301;
constexpr unsigned int kGlDstColor = 0x0306;

// Sorts a pair of GL blend factors into the Cairo operator that stands in for it. Pairs not
// listed, such as the usual {ONE, ONE_MINUS_SRC_ALPHA}, fall through to OVER. With Cairo's
// premultiplied sources {ONE, ONE} and {SRC_ALPHA, ONE} come to the same sum, so both give ADD.
cairo_operator_t operatorFor(const BlendFunc& blend) {
    if (blend.dst == QX_GL_ONE && (blend.src == QX_GL_ONE || blend.src == QX_GL_SRC_ALPHA)) {
        return CAIRO_OPERATOR_ADD;
    }
    if (blend.src == QX_GL_ZERO && blend.dst == QX_GL_ONE_MINUS_SRC_ALPHA) return CAIRO_OPERATOR_DEST_OUT;
    if (blend.src == kGlDstColor && (blend.dst == QX_GL_ZERO || blend.dst == QX_GL_ONE_MINUS_SRC_ALPHA)) {
        return CAIRO_OPERATOR_MULTIPLY;
    }
    if (blend.src == QX_GL_ONE && blend.dst == kGlOneMinusSrcColor) return CAIRO_OPERATOR_SCREEN;
    if (blend.src == QX_GL_ZERO && blend.dst == kGlSrcColor) return CAIRO_OPERATOR_MULTIPLY;
    if (blend.src == QX_GL_ONE && blend.dst == QX_GL_ZERO) return CAIRO_OPERATOR_SOURCE;
    return CAIRO_OPERATOR_OVER;
}

// Goes through operatorFor() instead of testing the factors again, so that software and GL put a
// given blend into the same class. A new operator there needs a case here too, or GL will draw it
// as Over.
GLBackend::Blend glBlendFor(const BlendFunc& blend) {
    switch (operatorFor(blend)) {
        case CAIRO_OPERATOR_ADD:
            return GLBackend::Blend::Add;
        case CAIRO_OPERATOR_DEST_OUT:
            return GLBackend::Blend::Erase;
        case CAIRO_OPERATOR_MULTIPLY:
            return GLBackend::Blend::Multiply;
        case CAIRO_OPERATOR_SCREEN:
            return GLBackend::Blend::Screen;
        case CAIRO_OPERATOR_SOURCE:
            return GLBackend::Blend::Replace;
        default:
            return GLBackend::Blend::Over;
    }
}

// Turns straight 8-bit colour into premultiplied floats for the GL backend. For example (255, 128,
// 0, 128) has a = 0.502 and becomes about (0.502, 0.252, 0, 0.502).
Color4F premultiplied(const Color4B& c) {
    const float a = c.a / 255.f;
    return Color4F(c.r / 255.f * a, c.g / 255.f * a, c.b / 255.f * a, a);
}

// Passes the colour straight: Cairo multiplies by the alpha itself, so a premultiplied colour
// given here would come out too dark.
void setSource(cairo_t* cr, const Color4B& c) {
    cairo_set_source_rgba(cr, c.r / 255.0, c.g / 255.0, c.b / 255.0, c.a / 255.0);
}

Rect boundsOf(const std::vector<Vec2>& points) {
    if (points.empty()) return Rect();
    float minX = points[0].x, maxX = points[0].x, minY = points[0].y, maxY = points[0].y;
    for (const Vec2& p : points) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

// Rectangles that do not overlap give a rectangle of zero size, not a negative one. Scissors
// nested inside it then stay empty too, and beginDraw() and applyGLScissor() take the zero size as
// "nothing shows".
Rect intersection(const Rect& a, const Rect& b) {
    float x0 = std::max(a.getMinX(), b.getMinX());
    float y0 = std::max(a.getMinY(), b.getMinY());
    float x1 = std::min(a.getMaxX(), b.getMaxX());
    float y1 = std::min(a.getMaxY(), b.getMaxY());
    if (x1 <= x0 || y1 <= y0) return Rect(std::max(x0, a.getMinX()), std::max(y0, a.getMinY()), 0.f, 0.f);
    return Rect(x0, y0, x1 - x0, y1 - y0);
}

// FNV-1a: a stable colour per picture name across runs and machines.
uint32_t hashName(const std::string& name) {
    uint32_t h = 2166136261u;
    for (unsigned char ch : name) {
        h ^= ch;
        h *= 16777619u;
    }
    return h;
}

Color4B placeholderColor(const std::string& name) {
    const uint32_t h = hashName(name);
    // Hue, saturation and value come from different bits of the hash: hue 0 to 359 degrees,
    // saturation 0.35 to 0.64, value 0.70 to 0.89. The narrow ranges keep the colours muted and
    // fairly light.
    const double hue = static_cast<double>(h % 360u);
    const double sat = 0.35 + static_cast<double>((h >> 9) % 30u) / 100.0;
    const double val = 0.70 + static_cast<double>((h >> 17) % 20u) / 100.0;
    const double c = val * sat;
    // The middle channel of the HSV conversion, before the common offset m is added. At hue 90,
    // hue / 60 is 1.5, so x = c * (1 - |1.5 - 1|) = c / 2; sector 1 then sets red to x and green
    // to c.
    const double x = c * (1.0 - std::fabs(std::fmod(hue / 60.0, 2.0) - 1.0));
    const double m = val - c;
    double r = 0, g = 0, b = 0;
    switch (static_cast<int>(hue / 60.0)) {
        case 0:
            r = c;
            g = x;
            break;
        case 1:
            r = x;
            g = c;
            break;
        case 2:
            g = c;
            b = x;
            break;
        case 3:
            g = x;
            b = c;
            break;
        case 4:
            r = x;
            b = c;
            break;
        default:
            r = c;
            b = x;
            break;
    }
    // The largest channel is c + m = val, at most 0.89, so the rounded result fits into a byte.
    auto byte = [m](double v) { return static_cast<GLubyte>(std::lround((v + m) * 255.0)); };
    return Color4B(byte(r), byte(g), byte(b), 255);
}

GLubyte mul(GLubyte a, GLubyte b) {
    // Multiplies two bytes as fractions of 255, rounded to nearest. 255 leaves the other factor
    // unchanged: (255 * 200 + 127) / 255 = 200.
    return static_cast<GLubyte>((a * b + 127) / 255);
}

// "Images/Lobby/button_ok-hd.png" -> "button_ok".
std::string shortName(const std::string& name) {
    std::string s = name;
    size_t slash = s.find_last_of("/\\");
    if (slash != std::string::npos) s = s.substr(slash + 1);
    // The first suffix that fits ends the loop, so "-hd.png" must stand before ".png", or
    // "button_ok-hd.png" would keep its "-hd". A name that consists of the suffix alone is left as
    // it is.
    for (const char* suffix : {"-hd.png", ".png", ".jpg", ".jpeg"}) {
        size_t n = std::strlen(suffix);
        if (s.size() > n && s.compare(s.size() - n, n, suffix) == 0) {
            s.resize(s.size() - n);
            break;
        }
    }
    return s;
}

// A copy of a region of a surface, tinted (premultiplied channels times the colour stays premultiplied).
cairo_surface_t* tintedCopy(cairo_surface_t* source, int x, int y, int w, int h, const Color4B& tint) {
    // The caller owns the returned surface and must destroy it; nullptr means that it could not be
    // made. The tint's alpha is not used here: drawImage() applies it when painting.
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(out);
        return nullptr;
    }
    // Pending Cairo drawing must reach the pixel memory before it is read directly. The mark_dirty
    // call at the end is the counterpart for the pixels written here.
    cairo_surface_flush(source);
    const int sw = cairo_image_surface_get_width(source);
    const int sh = cairo_image_surface_get_height(source);
    const int sstride = cairo_image_surface_get_stride(source);
    const unsigned char* sdata = cairo_image_surface_get_data(source);
    const bool rgb565 = cairo_image_surface_get_format(source) == CAIRO_FORMAT_RGB16_565;
    const int ostride = cairo_image_surface_get_stride(out);
    unsigned char* odata = cairo_image_surface_get_data(out);
    const uint32_t tr = tint.r, tg = tint.g, tb = tint.b;
    for (int row = 0; row < h; ++row) {
        auto* dst = reinterpret_cast<uint32_t*>(odata + row * ostride);
        const int sy = y + row;
        for (int col = 0; col < w; ++col) {
            const int sx = x + col;
            // The region may reach past the source; those pixels become transparent instead of
            // being read out of bounds.
            if (sx < 0 || sy < 0 || sx >= sw || sy >= sh) {
                dst[col] = 0;
                continue;
            }
            uint32_t p = 0;
            if (rgb565) {
                // An opaque RGB565 picture, widened as Cairo draws it.
                p = Image::argbOf565(reinterpret_cast<const uint16_t*>(sdata + sy * sstride)[sx]);
            } else {
                p = reinterpret_cast<const uint32_t*>(sdata + sy * sstride)[sx];
            }
            uint32_t a = p >> 24, r = (p >> 16) & 0xff, g = (p >> 8) & 0xff, b = p & 0xff;
            // Only the colour channels are scaled. A factor of at most 1 keeps each of them no
            // larger than the alpha, as premultiplied pixels need.
            r = (r * tr + 127) / 255;
            g = (g * tg + 127) / 255;
            b = (b * tb + 127) / 255;
            dst[col] = (a << 24) | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(out);
    return out;
}

// Cairo's text API keeps font caches (its own and fontconfig's) for the life of the process; the
// leak checker of the sanitizer builds reports them at exit. Those builds free them at exit. fontconfig
// is only a dependency of Cairo, so its clean-up is looked up at run time rather than linked.
void releaseFontCachesAtExit() {
#if defined(__SANITIZE_ADDRESS__)
    // Called before each use of text, but the exit handler must be registered just once.
    static bool registered = false;
    if (registered) return;
    registered = true;
    std::atexit([] {
        cairo_debug_reset_static_data();
        if (void* fini = dlsym(RTLD_DEFAULT, "FcFini")) reinterpret_cast<void (*)()>(fini)();
    });
#endif
}

// The bytes of the values a scratch picture's pixels depend on, appended to its key.
void put(std::string& key, const void* bytes, size_t size) {
    key.append(static_cast<const char*>(bytes), size);
}
void put(std::string& key, int v) {
    put(key, &v, sizeof v);
}
void put(std::string& key, float v) {
    put(key, &v, sizeof v);
}
void put(std::string& key, double v) {
    put(key, &v, sizeof v);
}
void put(std::string& key, const Color4B& c) {
    // The channels are copied into an array in a fixed order, so the key does not depend on how
    // Color4B is laid out in memory.
    const uint8_t bytes[4] = {c.r, c.g, c.b, c.a};
    put(key, bytes, sizeof bytes);
}
void put(std::string& key, const Vec2& p) {
    put(key, p.x);
    put(key, p.y);
}
void put(std::string& key, const Rect& r) {
    put(key, r.origin);
    put(key, r.size.width);
    put(key, r.size.height);
}
void put(std::string& key, const std::string& text) {
    // The length goes first so that neighbouring parts cannot run together: without it "ab"
    // followed by "c" would give the same bytes as "a" followed by "bc". The point list below does
    // the same with its count.
    put(key, static_cast<int>(text.size()));
    key += text;
}
void put(std::string& key, const std::vector<Vec2>& points) {
    put(key, static_cast<int>(points.size()));
    for (const Vec2& p : points) put(key, p);
}

// Empty (nothing kept) unless GL draws: only GL lays kept pictures.
template <typename... Parts>
std::string scratchKey(bool gl, const char* kind, const Parts&... parts) {
    if (!gl) return std::string();
    std::string key(kind);
    // Ends the kind, so that one kind whose name begins with another's cannot be mistaken for it.
    // The parts then follow in argument order; any value that changes the pixels of the shape must
    // be among them, or an outdated picture would be laid.
    key += '\0';
    (put(key, parts), ...);
    return key;
}

}  // namespace

// One entry of the target stack, made by beginTarget() or beginScreen() and deleted by
// endTarget(). The way of drawing is fixed when it is made: a software target holds one Cairo
// context for its whole life, while a GL target has one only between beginDraw() and endDraw().
struct Renderer::Target {
    // Retained while the target is bound. Null for the screen and for a target that was begun
    // without an image.
    Image* image = nullptr;
    cairo_t* cr = nullptr;
    float pixelsPerPoint = 1.f;
    Size size;
    // Each entry maps a node's space directly to the target's points, with all its parents already
    // multiplied in. The identity at the bottom is never popped, so back() can be used without a
    // test.
    std::vector<AffineTransform> transforms;
    // In target points, y up. Each entry is already cut to the one below it, so the last one alone
    // is the area that shows.
    std::vector<Rect> scissors;
    // Drawn by GL: cr is only set while a primitive draws into its scratch picture, whose top-left corner
    // lies at (scratchX, scratchY) on the target.
    bool gl = false;
    bool screen = false;
    Image* scratch = nullptr;
    int scratchX = 0;
    int scratchY = 0;
    BlendFunc scratchBlend;
    // The key the scratch picture is kept under once drawn (keepScratch false: not kept).
    std::string scratchKey;
    bool keepScratch = false;

    // Node space of the current node to device pixels (of the scratch picture while there is one).
    cairo_matrix_t deviceMatrix() const {
        // Scales points to pixels and turns y over, because nodes count y upwards from the bottom
        // and Cairo counts it downwards from the top. With an identity transform, a target 100
        // points high and 2 pixels per point, node point (10, 20) lands on pixel (20, 160), less
        // the scratch picture's corner.
        const AffineTransform& t = transforms.back();
        const double k = pixelsPerPoint;
        cairo_matrix_t m;
        cairo_matrix_init(&m, k * t.a, -k * t.b, k * t.c, -k * t.d, k * t.tx - scratchX,
                          k * (size.height - t.ty) - scratchY);
        return m;
    }
};

Renderer* Renderer::getInstance() {
    static Renderer instance;
    return &instance;
}

// ---- targets ----------------------------------------------------------------------------------------

void Renderer::beginTarget(Image* target, float pixelsPerPoint, const Size& sizeInPoints) {
    // Pushes a target even when there is no image or Cairo refuses it: drawing then does nothing,
    // but the endTarget() that follows still removes the right entry. A scale that is not positive
    // is taken as 1.
    auto* t = new Target();
    t->image = target;
    t->pixelsPerPoint = pixelsPerPoint > 0.f ? pixelsPerPoint : 1.f;
    t->size = sizeInPoints;
    t->transforms.push_back(AffineTransform::IDENTITY);
    if (target) {
        // Keeps the image alive until endTarget(), even if its owner lets go of it in between.
        target->retain();
        if (_gl && target->getSurface()) {
            t->gl = true;
            _gl->bindImageTarget(target);
        } else if (cairo_surface_t* surface = target->getSurface()) {
            t->cr = cairo_create(surface);
            if (cairo_status(t->cr) != CAIRO_STATUS_SUCCESS) {
                log("Renderer::beginTarget - cannot draw into the image: %s",
                    cairo_status_to_string(cairo_status(t->cr)));
                cairo_destroy(t->cr);
                t->cr = nullptr;
            }
        }
    } else {
        log("Renderer::beginTarget - no image: nothing will be drawn");
    }
    _targets.push_back(t);
}

void Renderer::endTarget() {
    if (_targets.empty()) {
        log("Renderer::endTarget - no target bound");
        return;
    }
    Target* t = _targets.back();
    // The target leaves the stack before it is unbound, so the target below is current again from
    // here on.
    _targets.pop_back();
    if (t->gl) {
        if (t->screen) {
            _gl->unbindScreen();
        } else {
            _gl->unbindImageTarget(t->image);
        }
    } else if (t->cr) {
        // Cairo may hold drawing back; the flush puts it into the image's memory before the image
        // is marked as changed and others read it.
        cairo_surface_flush(cairo_get_target(t->cr));
        cairo_destroy(t->cr);
    }
    if (t->image) t->image->markChanged();
    QX_SAFE_RELEASE(t->image);
    delete t;
}

float Renderer::getPixelsPerPoint() const {
    Target* t = current();
    return t ? t->pixelsPerPoint : 1.f;
}

Image* Renderer::getTargetImage() const {
    Target* t = current();
    return t ? t->image : nullptr;
}

Size Renderer::getTargetSize() const {
    Target* t = current();
    return t ? t->size : Size();
}

bool Renderer::drawsWithGL() const {
    Target* t = current();
    return t && t->gl;
}

void Renderer::useGL(GLBackend* backend) {
    // Each bound target remembers whether GL draws it, and endTarget() calls through _gl for those
    // that do. Changing _gl below them would unbind them on the wrong backend or on none.
    if (!_targets.empty()) {
        log("Renderer::useGL - a target is bound: the renderer is chosen before drawing starts");
        return;
    }
    // The kept pictures are Cairo's and stay through a switch to software and back (a picture drawn in software
    // between two GL frames); another backend, a new context's, starts without them.
    if (backend && backend != _scratchBackend) {
        forgetScratchPictures();
        // Remembers the last real backend. Passing null leaves it alone, which is how GL, then
        // software, then the same GL again finds its pictures still there.
        _scratchBackend = backend;
    }
    _gl = backend;
}

void Renderer::beginScreen(const Size& sizeInPoints, float pixelsPerPoint) {
    if (!_gl) {
        log("Renderer::beginScreen - no GL: the screen is drawn only by GL");
        return;
    }
    // The frame number goes up before the cleaning, so a picture's age is counted from the frame
    // that now begins. Drawing into images does not advance it.
    ++_screenFrames;
    dropUnusedScratchPictures();
    // The screen target has no image, so getTargetImage() returns null while it is current. It is
    // closed by endTarget() like any other; without GL nothing was pushed, and then no endTarget()
    // belongs to this call.
    auto* t = new Target();
    t->pixelsPerPoint = pixelsPerPoint > 0.f ? pixelsPerPoint : 1.f;
    t->size = sizeInPoints;
    t->transforms.push_back(AffineTransform::IDENTITY);
    t->gl = true;
    t->screen = true;
    _gl->bindScreen(static_cast<int>(std::lround(sizeInPoints.width * t->pixelsPerPoint)),
                    static_cast<int>(std::lround(sizeInPoints.height * t->pixelsPerPoint)));
    _targets.push_back(t);
}

void Renderer::clear(const Color4B& color) {
    Target* t = current();
    if (t && t->gl) {
        _gl->clear(color);
        return;
    }
    if (!t || !t->cr) return;
    // Fills the whole image whatever scissor is pushed. SOURCE replaces the pixels rather than
    // blending, so a transparent colour really empties the picture.
    cairo_save(t->cr);
    cairo_reset_clip(t->cr);
    cairo_set_operator(t->cr, CAIRO_OPERATOR_SOURCE);
    setSource(t->cr, color);
    cairo_paint(t->cr);
    cairo_restore(t->cr);
}

// ---- transforms -------------------------------------------------------------------------------------

void Renderer::pushTransform(const AffineTransform& nodeToParent) {
    Target* t = current();
    if (!t) return;
    // The node's own matrix is applied first, then the parent's accumulated one. The top of the
    // stack thus goes from node space to target points in a single step.
    t->transforms.push_back(nodeToParent.concat(t->transforms.back()));
}

void Renderer::popTransform() {
    Target* t = current();
    if (!t) return;
    // The bottom identity must stay, since the drawing code reads back() without checking.
    if (t->transforms.size() <= 1) {
        log("Renderer::popTransform - nothing pushed");
        return;
    }
    t->transforms.pop_back();
}

AffineTransform Renderer::getTransform() const {
    Target* t = current();
    return t ? t->transforms.back() : AffineTransform::IDENTITY;
}

// ---- scissor ----------------------------------------------------------------------------------------

void Renderer::pushScissor(const Rect& rectInPoints) {
    Target* t = current();
    if (!t) return;
    // The rectangle is in target points; the current transform is not applied to it. A negative
    // size is turned round first: x 50 with width -20 becomes x 30 with width 20. Without this the
    // intersection would take it for empty.
    Rect r = rectInPoints;
    if (r.size.width < 0.f) {
        r.origin.x += r.size.width;
        r.size.width = -r.size.width;
    }
    if (r.size.height < 0.f) {
        r.origin.y += r.size.height;
        r.size.height = -r.size.height;
    }
    t->scissors.push_back(t->scissors.empty() ? r : intersection(t->scissors.back(), r));
}

void Renderer::popScissor() {
    Target* t = current();
    if (!t) return;
    if (t->scissors.empty()) {
        log("Renderer::popScissor - no scissor pushed");
        return;
    }
    t->scissors.pop_back();
}

bool Renderer::hasScissor() const {
    Target* t = current();
    return t && !t->scissors.empty();
}

Rect Renderer::getScissor() const {
    // The empty rectangle returned without a scissor looks just like a scissor that hides
    // everything; hasScissor() tells them apart.
    Target* t = current();
    return t && !t->scissors.empty() ? t->scissors.back() : Rect();
}

// ---- drawing helpers --------------------------------------------------------------------------------

bool Renderer::beginDraw(const BlendFunc& blend, const Rect& nodeBounds, const std::string& key) {
    // Returns true when current()->cr is ready for drawing in node space, and the caller must then
    // finish with endDraw(). On false there is nothing to finish: either nothing would show, or a
    // kept picture has already been laid. The bounds and the key matter only on GL targets.
    Target* t = current();
    if (!t || (!t->cr && !t->gl)) return false;
    const AffineTransform& tr = t->transforms.back();
    const double k = t->pixelsPerPoint;
    // A node scaled to zero (common at the start of a scale-in) shows nothing; Cairo would also refuse
    // the matrix and stay in an error state.
    const double det = k * k * (static_cast<double>(tr.a) * tr.d - static_cast<double>(tr.b) * tr.c);
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
    // Whole pixels, as a GPU scissor test would cut.
    double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
    const bool scissored = !t->scissors.empty();
    if (scissored) {
        const Rect& s = t->scissors.back();
        if (s.size.width <= 0.f || s.size.height <= 0.f) return false;
        // Rounds the edges, not the size, so neighbouring scissors share an edge without gap or
        // overlap. The top row comes from the largest y: at 2 pixels per point on a target 100
        // high, y from 10.2 to 20.3 gives rows round(159.4) = 159 to round(179.6) = 180.
        x0 = std::round(s.getMinX() * k);
        x1 = std::round(s.getMaxX() * k);
        y0 = std::round((t->size.height - s.getMaxY()) * k);
        y1 = std::round((t->size.height - s.getMinY()) * k);
        if (x1 <= x0 || y1 <= y0) return false;
    }
    if (t->gl) {
        // The primitive's pixels on the target, a little wider for antialiased edges, inside the scissor.
        const Vec2 corners[4] = {toPixels(Vec2(nodeBounds.getMinX(), nodeBounds.getMinY())),
                                 toPixels(Vec2(nodeBounds.getMaxX(), nodeBounds.getMinY())),
                                 toPixels(Vec2(nodeBounds.getMaxX(), nodeBounds.getMaxY())),
                                 toPixels(Vec2(nodeBounds.getMinX(), nodeBounds.getMaxY()))};
        // A turned node's rectangle is no longer upright on the target, so the box is taken round
        // all four transformed corners.
        double bx0 = corners[0].x, bx1 = corners[0].x, by0 = corners[0].y, by1 = corners[0].y;
        for (const Vec2& c : corners) {
            bx0 = std::min<double>(bx0, c.x);
            bx1 = std::max<double>(bx1, c.x);
            by0 = std::min<double>(by0, c.y);
            by1 = std::max<double>(by1, c.y);
        }
        // Cut to the target as well, so a huge shape that is mostly off screen needs no picture
        // larger than the target.
        bx0 = std::max(std::floor(bx0) - 2.0, 0.0);
        by0 = std::max(std::floor(by0) - 2.0, 0.0);
        bx1 = std::min(std::ceil(bx1) + 2.0, std::round(t->size.width * k));
        by1 = std::min(std::ceil(by1) + 2.0, std::round(t->size.height * k));
        if (scissored) {
            bx0 = std::max(bx0, x0);
            by0 = std::max(by0, y0);
            bx1 = std::min(bx1, x1);
            by1 = std::min(by1, y1);
        }
        // Written as a negated test so that a NaN edge, which fails every comparison, is refused
        // as well.
        if (!(bx1 > bx0 && by1 > by0)) return false;
        const int width = static_cast<int>(bx1 - bx0), height = static_cast<int>(by1 - by0);
        // The corner must be set before deviceMatrix() is called below, because the matrix is
        // taken relative to it.
        t->scratchX = static_cast<int>(bx0);
        t->scratchY = static_cast<int>(by0);
        t->keepScratch = !key.empty();
        if (t->keepScratch) {
            // The picture's pixels also depend on where the primitive falls inside it: its size, the node's
            // matrix and the scissor relative to its top-left corner.
            std::string& full = t->scratchKey;
            // A node that moves by whole pixels keeps its key: at pixel 10 the corner is 8 and at
            // pixel 13 it is 11, so the matrix offset is 2 both times. A move by part of a pixel
            // changes the offset, and the shape is drawn anew. The blend is left out because it
            // acts only when the picture is laid.
            full = key;
            const cairo_matrix_t m = t->deviceMatrix();
            put(full, width);
            put(full, height);
            for (double v : {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0}) put(full, v);
            put(full, scissored ? 1 : 0);
            if (scissored) {
                for (double v : {x0 - t->scratchX, y0 - t->scratchY, x1 - x0, y1 - y0}) put(full, v);
            }
            auto kept = _scratchPictures.find(full);
            if (kept != _scratchPictures.end()) {
                // Marks the picture as used in this frame, so that it outlives the cleaning of
                // unused ones.
                kept->second.lastFrame = _screenFrames;
                layScratch(kept->second.picture, t->scratchX, t->scratchY, blend);
                t->scratchX = t->scratchY = 0;
                t->keepScratch = false;
                // False tells the caller to skip both its drawing and endDraw(), as the work is
                // done.
                return false;
            }
        }
        auto* scratch = new Image();
        if (!scratch->initWithSize(width, height)) {
            scratch->release();
            t->scratchX = t->scratchY = 0;
            t->keepScratch = false;
            return false;
        }
        // The target now holds the reference made by new; endDraw() gives it up.
        t->scratch = scratch;
        t->scratchBlend = blend;
        t->cr = cairo_create(scratch->getSurface());
    }
    cairo_t* cr = t->cr;
    cairo_save(cr);
    if (scissored) {
        // The clip is set while the context still has its identity matrix, so it is in device
        // pixels. After the node's matrix is set the same numbers would be scaled and turned.
        cairo_rectangle(cr, x0 - t->scratchX, y0 - t->scratchY, x1 - x0, y1 - y0);
        cairo_clip(cr);
    }
    cairo_matrix_t m = t->deviceMatrix();
    cairo_set_matrix(cr, &m);
    // Into the clear scratch picture the shape goes as it is; its blend applies when GL lays the picture.
    cairo_set_operator(cr, t->scratch ? CAIRO_OPERATOR_OVER : operatorFor(blend));
    return true;
}

void Renderer::endDraw() {
    Target* t = current();
    if (!t || !t->cr) return;
    // Undoes everything since beginDraw(): clip, matrix, operator, source and font. The next shape
    // on a software target starts from a clean context.
    cairo_restore(t->cr);
    if (!t->scratch) return;
    cairo_destroy(t->cr);
    t->cr = nullptr;
    // The context is gone and the pixels are flushed before GL is given the picture, so that it
    // gets the finished shape.
    cairo_surface_flush(t->scratch->getSurface());
    t->scratch->markChanged();
    layScratch(t->scratch, t->scratchX, t->scratchY, t->scratchBlend);
    // Comes before the release below, because keepScratch() takes its own reference; otherwise the
    // picture would be gone before it could be kept.
    if (t->keepScratch) keepScratch(std::move(t->scratchKey), t->scratch);
    // A picture not kept frees its texture as it goes.
    t->scratch->release();
    t->scratch = nullptr;
    t->scratchX = t->scratchY = 0;
    t->keepScratch = false;
    t->scratchKey.clear();
}

void Renderer::layScratch(const Image* picture, int x, int y, const BlendFunc& blendFunc) {
    // The scissor is already cut into the picture.
    _gl->setScissor(false, 0, 0, 0, 0);
    // Serves both fresh and kept pictures; x and y are the top-left corner in target pixels.
    GLBackend::Blend blend = glBlendFor(blendFunc);
    // Replacing would also clear the picture's transparent rim: the shape is laid over instead.
    if (blend == GLBackend::Blend::Replace) blend = GLBackend::Blend::Over;
    _gl->drawPicture(picture, x, y, blend);
}

void Renderer::keepScratch(std::string key, Image* picture) {
    const size_t bytes = picture->getByteCount();
    // A picture above a quarter of the budget is not kept, since it would push out many small
    // ones. This also ensures that any picture that passes fits once the others are gone.
    if (bytes > kScratchBytes / 4) return;
    if (_scratchBytes + bytes > kScratchBytes) {
        // Full: the pictures not drawn in this frame go first, then, if that is not enough, the others.
        for (uint64_t older : {_screenFrames, _screenFrames + 1}) {
            // The first round drops what was last used before this frame. The second passes the
            // next frame's number, which takes in this frame's pictures too and so empties the
            // store.
            dropScratchPicturesDrawnBefore(older);
            if (_scratchBytes + bytes <= kScratchBytes) break;
        }
    }
    picture->retain();
    // The lookup in beginDraw() missed this key, so the assignment does not overwrite a picture
    // that still holds a reference. _scratchBytes must stay the sum of the kept pictures' sizes,
    // so adding and dropping both change it.
    _scratchPictures[std::move(key)] = KeptScratch{picture, _screenFrames};
    _scratchBytes += bytes;
}

void Renderer::dropScratchPicturesDrawnBefore(uint64_t frame) {
    for (auto it = _scratchPictures.begin(); it != _scratchPictures.end();) {
        // Strictly older: a picture last used in the given frame itself stays.
        if (it->second.lastFrame < frame) {
            _scratchBytes -= it->second.picture->getByteCount();
            it->second.picture->release();
            it = _scratchPictures.erase(it);
        } else {
            ++it;
        }
    }
}

void Renderer::dropUnusedScratchPictures() {
    // The frame numbers are unsigned. Without the test, the subtraction in the first frames would
    // wrap round to a huge number and drop every picture.
    if (_screenFrames > kKeepScreenFrames) dropScratchPicturesDrawnBefore(_screenFrames - kKeepScreenFrames);
}

void Renderer::forgetScratchPictures() {
    // No frame number reaches the maximum, so this drops them all through the one place that also
    // keeps the references and the byte count right.
    dropScratchPicturesDrawnBefore(std::numeric_limits<uint64_t>::max());
}

Vec2 Renderer::toPixels(const Vec2& nodePoint) const {
    Target* t = current();
    if (!t) return nodePoint;
    // Gives pixels of the target itself, counted from the top-left, without taking off the scratch
    // corner as deviceMatrix() does. Without a target the point comes back unchanged.
    const Vec2 p = t->transforms.back().apply(nodePoint);
    return Vec2(p.x * t->pixelsPerPoint, (t->size.height - p.y) * t->pixelsPerPoint);
}

bool Renderer::applyGLScissor() {
    // The counterpart of beginDraw()'s checks for what GL draws directly: false means that nothing
    // would show. A target must be current, which the public methods test first with isActive().
    Target* t = current();
    const AffineTransform& tr = t->transforms.back();
    const double det = static_cast<double>(tr.a) * tr.d - static_cast<double>(tr.b) * tr.c;
    if (!std::isfinite(det) || std::fabs(det) < 1e-12) return false;
    if (t->scissors.empty()) {
        // GL keeps its scissor from one draw to the next, so it has to be switched off explicitly
        // when none is pushed.
        _gl->setScissor(false, 0, 0, 0, 0);
        return true;
    }
    const Rect& s = t->scissors.back();
    if (s.size.width <= 0.f || s.size.height <= 0.f) return false;
    const double k = t->pixelsPerPoint;
    const int x0 = static_cast<int>(std::round(s.getMinX() * k));
    const int x1 = static_cast<int>(std::round(s.getMaxX() * k));
    const int y0 = static_cast<int>(std::round((t->size.height - s.getMaxY()) * k));
    const int y1 = static_cast<int>(std::round((t->size.height - s.getMinY()) * k));
    if (x1 <= x0 || y1 <= y0) return false;
    // Passed as left, top, right and bottom edges, not as a width and height.
    _gl->setScissor(true, x0, y0, x1, y1);
    return true;
}

void Renderer::drawImageGL(const Image* image, const Rect& sourcePixels, bool rotated, const Rect& dest, bool flipX,
                           bool flipY, const Color4B& color, const BlendFunc& blend) {
    if (!applyGLScissor()) return;
    const float w = static_cast<float>(image->getWidth()), h = static_cast<float>(image->getHeight());
    const float rx = sourcePixels.origin.x, ry = sourcePixels.origin.y;
    const float rw = sourcePixels.size.width, rh = sourcePixels.size.height;
    // The corners bl, br, tr, tl of dest, with (u, v) across it (v up) as the software path maps them.
    const float us[4] = {0.f, 1.f, 1.f, 0.f};
    const float vs[4] = {0.f, 0.f, 1.f, 1.f};
    float corners[8];
    float uv[8];
    for (int i = 0; i < 4; ++i) {
        const Vec2 p =
            toPixels(Vec2(dest.origin.x + us[i] * dest.size.width, dest.origin.y + vs[i] * dest.size.height));
        corners[2 * i] = p.x;
        corners[2 * i + 1] = p.y;
        // Flipping changes which part of the picture a corner shows, not where the corner lies.
        const float u = flipX ? 1.f - us[i] : us[i];
        const float v = flipY ? 1.f - vs[i] : vs[i];
        // For a region at (100, 50) of 30 x 20 pixels, the bottom-left corner (u, v) = (0, 0)
        // reads pixel (100, 70) when the region is upright. When it is rotated the same corner
        // reads (100, 50), and the bottom-right one (100, 70).
        const float px = rotated ? rx + v * rw : rx + u * rw;
        const float py = rotated ? ry + u * rh : ry + (1.f - v) * rh;
        uv[2 * i] = px / w;
        uv[2 * i + 1] = py / h;
    }
    _gl->drawQuad(image, corners, uv, premultiplied(color), glBlendFor(blend));
}

void Renderer::drawTrianglesGL(const std::vector<Vec2>& points, const std::vector<Color4B>& colors, bool fan,
                               const BlendFunc& blend) {
    if (!applyGLScissor()) return;
    std::vector<float> pixels;
    std::vector<Color4F> perPoint;
    const bool one = colors.size() == 1;
    // Needs at least three points, as the unsigned count would wrap below two. Five points make
    // three triangles: (0,1,2), (1,2,3), (2,3,4) as a strip and (0,1,2), (0,2,3), (0,3,4) as a
    // fan.
    const size_t count = points.size() - 2;
    pixels.reserve(count * 6);
    for (size_t k = 0; k < count; ++k) {
        const size_t idx[3] = {fan ? 0 : k, k + 1, k + 2};
        for (size_t i : idx) {
            const Vec2 p = toPixels(points[i]);
            pixels.push_back(p.x);
            pixels.push_back(p.y);
            if (!one) perPoint.push_back(premultiplied(colors[i]));
        }
    }
    // A single colour is sent once for the whole draw; otherwise there is one entry for each
    // vertex sent, repeated wherever triangles share a point.
    if (one) perPoint.push_back(premultiplied(colors[0]));
    _gl->drawTriangles(pixels, perPoint, glBlendFor(blend));
}

Renderer::DrawCall& Renderer::record(const char* kind, const std::string& name, const Rect& nodeRect,
                                     const Color4B& color, const BlendFunc& blend) {
    // Always returns something that can be written to, so callers may fill in details without
    // asking whether recording is on. The reference is for immediate use: a later record() may
    // move the list's entries or reset the shared dummy.
    static DrawCall discarded;
    if (!_recording) {
        discarded = DrawCall();
        return discarded;
    }
    const AffineTransform m = getTransform();
    DrawCall call;
    call.kind = kind;
    call.name = name;
    // Corners are stored in target points, in the order bottom-left, bottom-right, top-right,
    // top-left of the node's rectangle. The transform is applied now because it will have been
    // popped by the time the list is read.
    call.corners[0] = m.apply(Vec2(nodeRect.getMinX(), nodeRect.getMinY()));
    call.corners[1] = m.apply(Vec2(nodeRect.getMaxX(), nodeRect.getMinY()));
    call.corners[2] = m.apply(Vec2(nodeRect.getMaxX(), nodeRect.getMaxY()));
    call.corners[3] = m.apply(Vec2(nodeRect.getMinX(), nodeRect.getMaxY()));
    call.color = color;
    call.blend = blend;
    call.scissored = hasScissor();
    if (call.scissored) call.scissor = getScissor();
    _calls.push_back(std::move(call));
    return _calls.back();
}

void Renderer::recordPoints(DrawCall& call, const std::vector<Vec2>& nodePoints, const std::vector<Color4B>& colors) {
    if (!_recording) return;
    const AffineTransform m = getTransform();
    call.points.reserve(nodePoints.size());
    for (const Vec2& p : nodePoints) call.points.push_back(m.apply(p));
    // The colours are copied as given and need not match the points one to one: a polygon passes
    // its fill and its border colour.
    call.colors = colors;
}

void Renderer::setRecording(bool recording) {
    // Only switches the noting of new calls; those already in the list stay there.
    _recording = recording;
}

// ---- primitives -------------------------------------------------------------------------------------

void Renderer::drawImage(const Image* image, const Rect& sourcePixels, bool rotated, const Rect& dest, bool flipX,
                         bool flipY, const Color4B& color, const BlendFunc& blend, const std::string& name) {
    if (!isActive()) return;
    // A missing picture still shows as a labelled box. The return comes before record(), since
    // drawPlaceholder() makes its own entry and the draw would otherwise be noted twice.
    if (!image || image->isPlaceholder() || !image->getSurface()) {
        drawPlaceholder(dest, name.empty() && image ? image->getName() : name, color, blend);
        return;
    }
    // Noted before the tests below, so the list also holds draws that turn out to be invisible.
    record("image", name, dest, color, blend);
    if (color.a == 0 || dest.size.width == 0.f || dest.size.height == 0.f) return;
    if (sourcePixels.size.width <= 0.f || sourcePixels.size.height <= 0.f) return;
    if (current()->gl) {
        drawImageGL(image, sourcePixels, rotated, dest, flipX, flipY, color, blend);
        return;
    }
    // Only software targets get this far, so no bounds and no key are needed.
    if (!beginDraw(blend)) return;
    cairo_t* cr = current()->cr;
    cairo_surface_t* surface = image->getSurface();

    // The region as it lies in the image.
    const double rx = sourcePixels.origin.x, ry = sourcePixels.origin.y;
    const double rw = sourcePixels.size.width, rh = sourcePixels.size.height;
    // The smallest box of whole pixels round the region. With rx = 10.5 and rw = 20, ix is 10 and
    // iw is ceil(30.5) - 10 = 21; the remaining half pixel comes back through ox.
    const int ix = static_cast<int>(std::floor(rx)), iy = static_cast<int>(std::floor(ry));
    const int iw = static_cast<int>(std::ceil(rx + rw)) - ix, ih = static_cast<int>(std::ceil(ry + rh)) - iy;
    const bool inside = ix >= 0 && iy >= 0 && ix + iw <= image->getWidth() && iy + ih <= image->getHeight();
    const bool tinted = color.r != 255 || color.g != 255 || color.b != 255;
    // Drawing an image into itself needs a copy of the region first.
    const bool self = surface == cairo_get_target(cr);

    cairo_surface_t* source = nullptr;
    if (tinted || self) {
        // White as the tint leaves the pixels unchanged, so this is a plain copy when the image is
        // merely drawn into itself.
        source = tintedCopy(surface, ix, iy, iw, ih, tinted ? color : Color4B(255, 255, 255, 255));
    } else if (inside && (ix != 0 || iy != 0 || iw != image->getWidth() || ih != image->getHeight())) {
        source = cairo_surface_create_for_rectangle(surface, ix, iy, iw, ih);
    } else {
        // The whole picture (or more) is drawn from the picture itself: Cairo copies a padded sub-surface
        // before sampling it, which for the whole picture is the same pixels at the cost of a second picture.
        source = cairo_surface_reference(surface);
    }
    if (!source) {
        // beginDraw() has saved the context, so it must be restored even though nothing is drawn.
        endDraw();
        return;
    }
    // Pixel offset of the region inside the source surface.
    const double ox = (tinted || self || inside) ? rx - ix : rx;
    const double oy = (tinted || self || inside) ? ry - iy : ry;

    // Node space -> (u, v) in [0, 1] across the destination (v up), flipped as asked, then -> region pixels.
    const double dx = dest.origin.x, dy = dest.origin.y, dw = dest.size.width, dh = dest.size.height;
    // The division is possible because zero sizes have returned above. Flipping replaces u by 1 -
    // u, which negates the factor and turns the offset ub into 1 - ub.
    double ua = 1.0 / dw, ub = -dx / dw;  // u = ua * x + ub
    double va = 1.0 / dh, vb = -dy / dh;  // v = va * y + vb
    if (flipX) {
        ua = -ua;
        ub = 1.0 - ub;
    }
    if (flipY) {
        va = -va;
        vb = 1.0 - vb;
    }
    // Cairo wants the matrix from drawing space to picture space, the reverse of the usual
    // direction. For a box at (10, 20) of 100 x 50 that shows 200 x 100 pixels, px = 2x - 20 and
    // py = 140 - 2y: the bottom-left corner (10, 20) reads (0, 100), the picture's lower edge.
    cairo_matrix_t pm;
    if (!rotated) {
        // px = u * rw, py = (1 - v) * rh
        cairo_matrix_init(&pm, ua * rw, 0.0, 0.0, -va * rh, ub * rw + ox, (1.0 - vb) * rh + oy);
    } else {
        // Turned clockwise into the atlas: the picture's bottom-left is the region's top-left,
        // its bottom edge runs down the region's left column. px = v * rw, py = u * rh.
        cairo_matrix_init(&pm, 0.0, ua * rh, va * rw, 0.0, vb * rw + ox, ub * rh + oy);
    }
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(source);
    cairo_pattern_set_matrix(pattern, &pm);
    // When scaled, the filter samples a little past the region. PAD repeats the region's edge
    // pixels there, so edges do not fade and atlas neighbours do not show through. A region that
    // reaches outside the picture stays transparent there.
    cairo_pattern_set_extend(pattern, inside ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
    cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
    cairo_set_source(cr, pattern);
    cairo_rectangle(cr, dx, dy, dw, dh);
    // Clipping to the box and then painting lets the tint's alpha fade the whole picture evenly;
    // endDraw() lifts the clip.
    cairo_clip(cr);
    cairo_paint_with_alpha(cr, color.a / 255.0);
    cairo_pattern_destroy(pattern);
    cairo_surface_destroy(source);
    endDraw();
}

void Renderer::drawPlaceholder(const Rect& dest, const std::string& name, const Color4B& color,
                               const BlendFunc& blend) {
    if (!isActive()) return;
    const std::string label = shortName(name);
    record("placeholder", name, dest, color, blend);
    if (color.a == 0 || dest.size.width == 0.f || dest.size.height == 0.f) return;
    // The pixels depend on the short name only, so pictures of the same name in different folders
    // share one kept box, while the record above holds the full name.
    const std::string key = scratchKey(current()->gl, "placeholder", label, dest, color);
    if (!beginDraw(blend, dest, key)) return;
    cairo_t* cr = current()->cr;
    const Color4B base = placeholderColor(label);
    // Tinted like the real picture would be, with the alpha taken from the tint alone.
    const Color4B fill(mul(base.r, color.r), mul(base.g, color.g), mul(base.b, color.b), color.a);
    const Color4B edge(mul(fill.r, 150), mul(fill.g, 150), mul(fill.b, 150), color.a);

    cairo_rectangle(cr, dest.origin.x, dest.origin.y, dest.size.width, dest.size.height);
    // Keeps the path for the fill and the stroke that follow. The clip hides the outer half of the
    // stroke, so of its 2 pixels one stays visible, inside the box.
    cairo_clip_preserve(cr);
    setSource(cr, fill);
    cairo_fill_preserve(cr);
    // One device pixel inside the box, whatever the node's scale.
    cairo_save(cr);
    // Cairo has already turned the path into device pixels, so the box stays where it is; only the
    // line width is measured with the new matrix.
    cairo_identity_matrix(cr);
    cairo_set_line_width(cr, 2.0);
    setSource(cr, edge);
    cairo_stroke(cr);
    cairo_restore(cr);

    if (!label.empty()) {
        // Weighted brightness from 0 to 255: dark letters on light boxes, light letters on dark
        // ones.
        const double luminance = 0.299 * fill.r + 0.587 * fill.g + 0.114 * fill.b;
        const Color4B ink = luminance > 140 ? Color4B(30, 30, 30, color.a) : Color4B(245, 245, 245, color.a);
        const float w = std::fabs(dest.size.width), h = std::fabs(dest.size.height);
        // Starts at 30% of the box height, at most 18 points, and shrinks if the name takes more
        // than 90% of the width. In a box 100 wide and 40 high the size is 12; if the name is 180
        // wide at that size, it becomes 12 * 90 / 180 = 6.
        float size = std::min(h * 0.3f, 18.f);
        releaseFontCachesAtExit();
        cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
        cairo_set_font_size(cr, size);
        cairo_text_extents_t te;
        cairo_text_extents(cr, label.c_str(), &te);
        if (te.x_advance > 0.9 * w && te.x_advance > 0) size *= static_cast<float>(0.9 * w / te.x_advance);
        cairo_matrix_t m;
        cairo_get_matrix(cr, &m);
        // The square root of the determinant is the average scale from node space to pixels.
        // Letters under 4 pixels would be unreadable, so they are left out.
        const double scale = std::sqrt(std::fabs(m.xx * m.yy - m.xy * m.yx));
        if (size * scale >= 4.0) {
            drawLabelText(cr, label, Rect(dest.origin.x, dest.origin.y, dest.size.width, dest.size.height), size, ink,
                          1);
        }
    }
    endDraw();
}

void Renderer::drawLabelText(cairo_t* cr, const std::string& text, const Rect& box, float fontSize,
                             const Color4B& color, int hAlignment) {
    releaseFontCachesAtExit();
    std::vector<std::string> lines;
    size_t start = 0;
    // Splits at each line feed and keeps empty lines, so blank lines take up height. Empty text
    // gives one empty line, and a line feed at the end adds one.
    while (true) {
        size_t nl = text.find('\n', start);
        lines.push_back(text.substr(start, nl == std::string::npos ? std::string::npos : nl - start));
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, fontSize);
    cairo_font_options_t* options = cairo_font_options_create();
    // Without hinting the glyph widths are not snapped to whole pixels, so the text keeps its
    // proportions at any scale. This must be set before the measuring below.
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_set_font_options(cr, options);
    cairo_font_options_destroy(options);
    cairo_font_extents_t fe;
    cairo_font_extents(cr, &fe);
    const double lineHeight = fe.height > 0 ? fe.height : fontSize * 1.2;
    const double blockHeight = lineHeight * static_cast<double>(lines.size());
    // Node space has y up; glyphs want y down: draw in a flipped space whose origin is the box's top-left.
    const double left = std::min(box.getMinX(), box.getMaxX());
    const double width = std::fabs(box.size.width);
    const double top = std::max(box.getMinY(), box.getMaxY());
    const double height = std::fabs(box.size.height);
    cairo_save(cr);
    cairo_translate(cr, left, top);
    // The matrix set by beginDraw() already turns y over, which would show the glyphs upside down;
    // the second flip puts them upright.
    cairo_scale(cr, 1.0, -1.0);
    setSource(cr, color);
    double y = (height - blockHeight) / 2.0 + fe.ascent;
    for (const std::string& line : lines) {
        if (!line.empty()) {
            cairo_text_extents_t te;
            cairo_text_extents(cr, line.c_str(), &te);
            double x = 0.0;
            // 1 centres, 2 aligns right, and any other value aligns left. A line wider than the
            // box gets a negative x and begins to the left of it.
            if (hAlignment == 1) x = (width - te.x_advance) / 2.0;
            if (hAlignment == 2) x = width - te.x_advance;
            cairo_move_to(cr, x, y);
            cairo_show_text(cr, line.c_str());
        }
        y += lineHeight;
    }
    cairo_restore(cr);
}

void Renderer::fillRect(const Rect& rect, const Color4B& color, const BlendFunc& blend) {
    if (!isActive()) return;
    record("rect", "", rect, color, blend);
    // A transparent colour changes nothing unless the blend replaces pixels, in which case it
    // clears the rectangle.
    if (color.a == 0 && operatorFor(blend) != CAIRO_OPERATOR_SOURCE) return;
    if (current()->gl) {
        const Vec2 a(rect.getMinX(), rect.getMinY()), b(rect.getMaxX(), rect.getMinY());
        const Vec2 c(rect.getMaxX(), rect.getMaxY()), d(rect.getMinX(), rect.getMaxY());
        // The corners run round the rectangle, so a fan from the first one covers it with two
        // triangles.
        drawTrianglesGL({a, b, c, d}, {color}, true, blend);
        return;
    }
    if (!beginDraw(blend)) return;
    cairo_t* cr = current()->cr;
    setSource(cr, color);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr);
    endDraw();
}

void Renderer::fillGradient(const Rect& rect, const Color4B& start, const Color4B& end, const Vec2& direction) {
    if (!isActive()) return;
    const BlendFunc blend = kBlendFuncAlphaNonPremultiplied;
    DrawCall& call = record("gradient", "", rect, start, blend);
    // The entry's single colour is the start colour; both ends are added here.
    if (_recording) call.colors = {start, end};
    if (start.a == 0 && end.a == 0) return;
    const std::string key = scratchKey(current()->gl, "gradient", rect, start, end, direction);
    if (!beginDraw(blend, rect, key)) return;
    cairo_t* cr = current()->cr;
    const double len = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    // The direction is reduced to unit length so that only its angle counts. A zero direction runs
    // downwards, from the top edge to the bottom one.
    const double ux = len > 0 ? direction.x / len : 0.0, uy = len > 0 ? direction.y / len : -1.0;
    const double cx = rect.getMidX(), cy = rect.getMidY();
    // Half the rectangle's extent along the direction: the gradient spans it exactly.
    const double half =
        (std::fabs(ux) * std::fabs(rect.size.width) + std::fabs(uy) * std::fabs(rect.size.height)) / 2.0;
    // For a rectangle of 100 x 50 and the direction (0, -1), half is 25, so the start colour lies
    // exactly on the top edge and the end colour on the bottom. On a slant, half grows until the
    // pure colours reach the outermost corners.
    cairo_pattern_t* p = cairo_pattern_create_linear(cx - ux * half, cy - uy * half, cx + ux * half, cy + uy * half);
    cairo_pattern_add_color_stop_rgba(p, 0.0, start.r / 255.0, start.g / 255.0, start.b / 255.0, start.a / 255.0);
    cairo_pattern_add_color_stop_rgba(p, 1.0, end.r / 255.0, end.g / 255.0, end.b / 255.0, end.a / 255.0);
    cairo_set_source(cr, p);
    cairo_rectangle(cr, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
    cairo_fill(cr);
    cairo_pattern_destroy(p);
    endDraw();
}

void Renderer::drawPolygon(const std::vector<Vec2>& points, const Color4B& fill, float borderWidth,
                           const Color4B& border, const BlendFunc& blend) {
    if (!isActive() || points.empty()) return;
    DrawCall& call = record("polygon", "", boundsOf(points), fill, blend);
    recordPoints(call, points, {fill, border});
    const bool outline = borderWidth > 0.f && border.a > 0;
    if (fill.a == 0 && !outline) return;
    const Rect inner = boundsOf(points);
    const float reach = outline ? borderWidth * 4.f : 0.f;  // a miter may reach past the corner
    const std::string key = scratchKey(current()->gl, "polygon", points, fill, outline ? borderWidth : 0.f, border);
    if (!beginDraw(blend,
                   Rect(inner.origin.x - reach, inner.origin.y - reach, inner.size.width + 2 * reach,
                        inner.size.height + 2 * reach),
                   key)) {
        return;
    }
    cairo_t* cr = current()->cr;
    cairo_move_to(cr, points[0].x, points[0].y);
    for (size_t i = 1; i < points.size(); ++i) cairo_line_to(cr, points[i].x, points[i].y);
    cairo_close_path(cr);
    if (fill.a > 0) {
        setSource(cr, fill);
        if (outline) {
            // Filling normally uses up the path; it is preserved here because the outline still
            // needs it.
            cairo_fill_preserve(cr);
        } else {
            cairo_fill(cr);
        }
    }
    if (outline) {
        setSource(cr, border);
        // A stroke is centred on its path, so twice the width puts borderWidth on the outside and
        // as much over the fill's edge.
        cairo_set_line_width(cr, 2.0 * borderWidth);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
    }
    endDraw();
}

void Renderer::drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4B& color,
                           const BlendFunc& blend) {
    if (!isActive()) return;
    // Widened by the radius on every side for the line's thickness and its round ends: from (0, 0)
    // to (10, 0) with radius 3 gives x from -3 to 13 and y from -3 to 3.
    Rect bounds = boundsOf({from, to});
    bounds = Rect(bounds.origin.x - radius, bounds.origin.y - radius, bounds.size.width + 2 * radius,
                  bounds.size.height + 2 * radius);
    DrawCall& call = record("segment", "", bounds, color, blend);
    recordPoints(call, {from, to}, {color});
    if (color.a == 0 || radius <= 0.f) return;
    const std::string key = scratchKey(current()->gl, "segment", from, to, radius, color);
    if (!beginDraw(blend, bounds, key)) return;
    cairo_t* cr = current()->cr;
    setSource(cr, color);
    cairo_set_line_width(cr, 2.0 * radius);
    // The round caps make the line end in half circles, so two equal points give a dot.
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, from.x, from.y);
    cairo_line_to(cr, to.x, to.y);
    cairo_stroke(cr);
    endDraw();
}

void Renderer::drawDot(const Vec2& center, float radius, const Color4B& color, const BlendFunc& blend) {
    if (!isActive()) return;
    DrawCall& call =
        record("dot", "", Rect(center.x - radius, center.y - radius, 2 * radius, 2 * radius), color, blend);
    recordPoints(call, {center}, {color});
    if (color.a == 0 || radius <= 0.f) return;
    const std::string key = scratchKey(current()->gl, "dot", center, radius, color);
    if (!beginDraw(blend, Rect(center.x - radius, center.y - radius, 2 * radius, 2 * radius), key)) {
        return;
    }
    cairo_t* cr = current()->cr;
    setSource(cr, color);
    cairo_arc(cr, center.x, center.y, radius, 0.0, 2.0 * M_PI);
    cairo_fill(cr);
    endDraw();
}

void Renderer::drawTriangleStrip(const std::vector<Vec2>& points, const std::vector<Color4B>& colors,
                                 const BlendFunc& blend) {
    drawTriangles(points, colors, false, blend);
}

void Renderer::drawTriangleFan(const std::vector<Vec2>& points, const std::vector<Color4B>& colors,
                               const BlendFunc& blend) {
    drawTriangles(points, colors, true, blend);
}

void Renderer::drawTriangles(const std::vector<Vec2>& points, const std::vector<Color4B>& colors, bool fan,
                             const BlendFunc& blend) {
    if (!isActive() || points.size() < 3) return;
    // Either one colour for all points or one for each point; any other count is refused, because
    // indexing the colours by point would run past the list.
    if (colors.empty() || (colors.size() != 1 && colors.size() != points.size())) {
        log("Renderer::drawTriangles - %zu colours for %zu vertices", colors.size(), points.size());
        return;
    }
    auto colorAt = [&colors](size_t i) { return colors.size() == 1 ? colors[0] : colors[i]; };
    DrawCall& call = record("triangles", fan ? "fan" : "strip", boundsOf(points), colorAt(0), blend);
    if (_recording) {
        // The record holds one colour for every point, even if a single one was passed, so its
        // readers need no special case.
        std::vector<Color4B> all(points.size());
        for (size_t i = 0; i < points.size(); ++i) all[i] = colorAt(i);
        recordPoints(call, points, all);
    }
    // Equal colours allow a simple path fill below instead of the mesh. A shape is skipped only if
    // every point is transparent, since one visible corner is enough to shade a triangle.
    bool uniform = true;
    bool anyVisible = false;
    for (size_t i = 0; i < points.size(); ++i) {
        uniform = uniform && colorAt(i) == colorAt(0);
        anyVisible = anyVisible || colorAt(i).a > 0;
    }
    if (!anyVisible) return;
    if (current()->gl) {
        drawTrianglesGL(points, colors, fan, blend);
        return;
    }
    if (!beginDraw(blend)) return;
    cairo_t* cr = current()->cr;
    const size_t count = points.size() - 2;
    auto corners = [&](size_t k, size_t idx[3]) {
        if (fan) {
            idx[0] = 0;
            idx[1] = k + 1;
            idx[2] = k + 2;
        } else {
            idx[0] = k;
            idx[1] = k + 1;
            idx[2] = k + 2;
        }
    };
    if (uniform) {
        // One path of all triangles, each wound the same way so that overlaps do not cancel out.
        for (size_t k = 0; k < count; ++k) {
            size_t idx[3];
            corners(k, idx);
            const Vec2 &a = points[idx[0]], &b = points[idx[1]], &c = points[idx[2]];
            // Twice the triangle's signed area; its sign tells which way it turns. In a strip the
            // turn alternates: (0,0), (0,10), (10,0), (10,10) gives -100 and then +100. Negative
            // ones are drawn with b and c swapped.
            const float cross = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
            // Triangles without area, such as those made by repeated points that join two strips,
            // cover nothing.
            if (cross == 0.f) continue;
            cairo_move_to(cr, a.x, a.y);
            if (cross > 0.f) {
                cairo_line_to(cr, b.x, b.y);
                cairo_line_to(cr, c.x, c.y);
            } else {
                cairo_line_to(cr, c.x, c.y);
                cairo_line_to(cr, b.x, b.y);
            }
            cairo_close_path(cr);
        }
        setSource(cr, colorAt(0));
        // Counts overlapping triangles as covered. With the even-odd rule, an area under two
        // triangles would become a hole.
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
    } else {
        // Gouraud shading: one mesh patch per triangle, painted as one source so the shared edges
        // leave no seams.
        cairo_pattern_t* mesh = cairo_pattern_create_mesh();
        for (size_t k = 0; k < count; ++k) {
            size_t idx[3];
            corners(k, idx);
            cairo_mesh_pattern_begin_patch(mesh);
            cairo_mesh_pattern_move_to(mesh, points[idx[0]].x, points[idx[0]].y);
            cairo_mesh_pattern_line_to(mesh, points[idx[1]].x, points[idx[1]].y);
            cairo_mesh_pattern_line_to(mesh, points[idx[2]].x, points[idx[2]].y);
            for (unsigned int corner = 0; corner < 3; ++corner) {
                const Color4B c = colorAt(idx[corner]);
                cairo_mesh_pattern_set_corner_color_rgba(mesh, corner, c.r / 255.0, c.g / 255.0, c.b / 255.0,
                                                         c.a / 255.0);
            }
            // Ending the patch closes the third side back to the first point, so two lines are
            // enough.
            cairo_mesh_pattern_end_patch(mesh);
        }
        cairo_set_source(cr, mesh);
        // The mesh is transparent outside its triangles, so filling the box around them paints
        // nothing else.
        const Rect b = boundsOf(points);
        cairo_rectangle(cr, b.origin.x, b.origin.y, b.size.width, b.size.height);
        cairo_fill(cr);
        cairo_pattern_destroy(mesh);
    }
    endDraw();
}

void Renderer::drawText(const std::string& text, const Rect& box, float fontSize, const Color4B& color,
                        int hAlignment) {
    if (!isActive()) return;
    record("text", text, box, color, kBlendFuncAlphaNonPremultiplied);
    if (text.empty() || color.a == 0 || fontSize <= 0.f) return;
    // A line may be wider than its box and the glyphs reach past the line: room for both.
    size_t longest = 0;
    // Finds the longest line in bytes. The start moves past the end of the text after the last
    // line, which ends the loop even if the text ends with a line feed.
    for (size_t start = 0; start <= text.size();) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        longest = std::max(longest, nl - start);
        start = nl + 1;
    }
    // Allows one font size of width for each byte, without measuring. For 6 bytes at size 20 in a
    // box 100 wide this is (120 - 100) / 2 + 20 = 30 on each side.
    const float reachX =
        std::max(0.f, fontSize * static_cast<float>(longest) - std::fabs(box.size.width)) / 2.f + fontSize;
    const float reachY = fontSize;
    // This wider rectangle only sizes the scratch picture on GL targets; the text itself is still
    // laid out in box.
    const Rect room(std::min(box.getMinX(), box.getMaxX()) - reachX, std::min(box.getMinY(), box.getMaxY()) - reachY,
                    std::fabs(box.size.width) + 2 * reachX, std::fabs(box.size.height) + 2 * reachY);
    const std::string key = scratchKey(current()->gl, "text", text, box, fontSize, color, hAlignment);
    if (!beginDraw(kBlendFuncAlphaNonPremultiplied, room, key)) return;
    drawLabelText(current()->cr, text, box, fontSize, color, hAlignment);
    endDraw();
}

}  // namespace qx
