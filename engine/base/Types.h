/*
 * Small value types for points, sizes, rectangles, colours, transforms and blend modes, copied
 * freely and owning nothing. Rect is built from Vec2 and Size, and AffineTransform maps points and
 * rectangles between coordinate spaces. Equality is exact throughout; only Vec2 offers a
 * comparison with a tolerance.
 */
#pragma once
// Geometry and colour value types. Design units (points) unless a name says pixels.

#include <cmath>
#include <cstdint>

namespace qx {

using GLubyte = uint8_t;

struct Vec2 {
    float x = 0.f;
    float y = 0.f;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(const Vec2& o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(const Vec2& o) const { return {x - o.x, y - o.y}; }
    Vec2 operator-() const { return {-x, -y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(const Vec2& o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(const Vec2& o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Exact float comparison: values reached by different arithmetic may differ in the last bit,
    // so use fuzzyEquals for computed points.
    bool operator==(const Vec2& o) const { return x == o.x && y == o.y; }
    bool operator!=(const Vec2& o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(const Vec2& o) const { return (*this - o).length(); }
    bool equals(const Vec2& o) const { return *this == o; }
    // Tests each axis separately, so the tolerance is a square, not a circle: (0, 0) and (3, 4)
    // match with var 4 although they lie 5 apart.
    bool fuzzyEquals(const Vec2& o, float var) const { return std::fabs(x - o.x) <= var && std::fabs(y - o.y) <= var; }
    // Only declared here, since Vec2 is still incomplete inside its own body; Types.cpp defines
    // it.
    static const Vec2 ZERO;
};
using Point = Vec2;

struct Size {
    float width = 0.f;
    float height = 0.f;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    bool operator==(const Size& o) const { return width == o.width && height == o.height; }
    bool operator!=(const Size& o) const { return !(*this == o); }
    Size operator*(float s) const { return {width * s, height * s}; }
    bool equals(const Size& o) const { return *this == o; }
    static const Size ZERO;
};

// The origin is the corner with the smallest x and y, provided the size is not negative. Nothing
// normalises a negative size: getMaxX then falls below getMinX and containsPoint fails for every
// point.
struct Rect {
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(const Vec2& o, const Size& s) : origin(o), size(s) {}
    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2.f; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2.f; }
    float getMaxY() const { return origin.y + size.height; }
    bool containsPoint(const Vec2& p) const {
        // All four edges are inclusive, so a point on the border shared by two adjacent rects is
        // in both, and a zero-sized rect contains its origin.
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    bool intersectsRect(const Rect& r) const {
        // Rects that merely touch count as intersecting: x ranges 0 to 10 and 10 to 20 overlap
        // here when the y ranges do too.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
    bool operator!=(const Rect& o) const { return !(*this == o); }
    bool equals(const Rect& o) const { return *this == o; }
    static const Rect ZERO;
};

// Defaults to white, with channels from 0 to 255.
struct Color3B {
    GLubyte r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(GLubyte r_, GLubyte g_, GLubyte b_) : r(r_), g(g_), b(b_) {}
    bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE;
    static const Color3B BLACK;
};

struct Color4B {
    GLubyte r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(GLubyte r_, GLubyte g_, GLubyte b_, GLubyte a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
    bool operator!=(const Color4B& o) const { return !(*this == o); }
};

// Defaults to opaque white like Color4B, but full intensity is 1.0 here, not 255.
struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr Color4F() = default;
    constexpr Color4F(float r_, float g_, float b_, float a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults form the identity, so a default-constructed transform leaves points unchanged.
    float a = 1.f, b = 0.f, c = 0.f, d = 1.f, tx = 0.f, ty = 0.f;
    static const AffineTransform IDENTITY;
    Vec2 apply(const Vec2& p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this then t (apply this first, then t).
    AffineTransform concat(const AffineTransform& t) const {
        // Order matters. Scaling by 2 and then moving by 10 gives tx = 10 and takes x = 1 to 12;
        // moving first gives tx = 20 and takes it to 22.
        return {a * t.a + b * t.c, a * t.b + b * t.d,          c * t.a + d * t.c,
                c * t.b + d * t.d, tx * t.a + ty * t.c + t.tx, tx * t.b + ty * t.d + t.ty};
    }
    AffineTransform invert() const {
        float det = a * d - b * c;
        // A transform that flattens the plane, such as a zero scale, has no inverse. Callers get
        // the identity and no error, so they must check for this themselves if it matters.
        if (det == 0.f) return IDENTITY;
        float inv = 1.f / det;
        // For a scale of 2 with tx = 10, det is 4 and the result has a = 0.5 and tx = -5, which
        // takes 12 back to 1.
        return {inv * d, -inv * b, -inv * c, inv * a, inv * (c * ty - d * tx), inv * (b * tx - a * ty)};
    }
    Rect applyToRect(const Rect& r) const;
};

// The members have no defaults, so initialise both with braces.
struct BlendFunc {
    unsigned int src;
    unsigned int dst;
    bool operator==(const BlendFunc& o) const { return src == o.src && dst == o.dst; }
};
// GL enumerants used by blend functions (kept numerically equal to GL's).
constexpr unsigned int QX_GL_ZERO = 0;
constexpr unsigned int QX_GL_ONE = 1;
constexpr unsigned int QX_GL_SRC_ALPHA = 0x0302;
constexpr unsigned int QX_GL_ONE_MINUS_SRC_ALPHA = 0x0303;
// For colours not yet multiplied by alpha: 0.8 at alpha 0.5 over 0.2 gives 0.8 * 0.5 + 0.2 * 0.5 =
// 0.5.
constexpr BlendFunc kBlendFuncAlphaNonPremultiplied{QX_GL_SRC_ALPHA, QX_GL_ONE_MINUS_SRC_ALPHA};
// Adds the source to the destination in full; source alpha does not weaken it.
constexpr BlendFunc kBlendFuncAdditive{QX_GL_ONE, QX_GL_ONE};
constexpr BlendFunc kBlendFuncAlphaPremultiplied{QX_GL_ONE, QX_GL_ONE_MINUS_SRC_ALPHA};

}  // namespace qx
