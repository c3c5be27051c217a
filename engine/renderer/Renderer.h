#pragma once
// The renderer: draws the visited scene into an RGBA image, with Cairo (software) or, when a GL ES 2 context
// was current at the start, with GL (useGL, GLBackend): the same calls, stacks and record either way.
//
// With GL, pictures, rectangles and triangles are drawn by GL as textured or coloured triangles; text,
// placeholder boxes, gradients, polygons, segments and dots are drawn by Cairo into a small transparent
// picture the size of their pixels on the target (inside the scissor) and that picture is laid on the target
// by GL with the primitive's blend, so that both renderers share one way of shaping them. Those pictures are
// kept by what was drawn and how it lies on the pixel grid (the text, font size, colour, box, the transform
// and scissor relative to the picture): a label that stands still, or moves by whole pixels, is drawn by Cairo
// and uploaded once, until one of them changes. A kept picture not drawn for kKeepScreenFrames frames of the
// screen goes, and all of them stay under kScratchBytes.
//
// Drawing only happens while a target is bound (a snapshot, a render texture, a screen capture);
// otherwise every draw call returns at once, so a frame's logic never depends on whether anything is
// drawn. Node::visit keeps the transform stack: inside draw(), coordinates are in the node's own space
// (origin at the lower-left of its content box, y up) and the renderer maps them to the target's
// pixels (y down).
//
// Primitives that stand for pictures the package does not hold yet are drawn as a filled rectangle in
// a colour derived from the name, with the short name written inside.
//
// Every draw call can also be recorded (kind, name, corners in target points, colour, scissor), so
// geometry and clip rectangles are testable without comparing pixels.
//
// Colours are straight (not premultiplied) RGBA: r, g, b tint the primitive, a is its opacity.
// Blend functions: {ONE, ONE} and {SRC_ALPHA, ONE} add, {ZERO, ONE_MINUS_SRC_ALPHA} erases (lowers the
// target's alpha by the source's), {DST_COLOR, ZERO} / {DST_COLOR, ONE_MINUS_SRC_ALPHA} multiply,
// {ONE, ONE_MINUS_SRC_COLOR} screens, {ONE, ZERO} replaces; anything else is ordinary alpha blending.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/Types.h"

typedef struct _cairo cairo_t;

namespace qx {

class GLBackend;
class Image;

class Renderer {
public:
    static Renderer* getInstance();

    // ---- targets ----------------------------------------------------------------------------------
    // Binds an image as the drawing target. pointsToPixels maps target points (y up, origin bottom-left)
    // to the image's pixels (y down), e.g. a design-size capture at scale 1. Targets nest (a render
    // texture drawn inside a capture); each keeps its own transform and scissor stacks.
    // The image is retained while bound; a placeholder (no pixels) still binds, drawing nothing.
    void beginTarget(Image* target, float pixelsPerPoint, const Size& sizeInPoints);
    void endTarget();
    bool isActive() const { return !_targets.empty(); }
    // Pixels per point of the innermost target (1 without one).
    float getPixelsPerPoint() const;
    // The innermost bound image, or nullptr.
    Image* getTargetImage() const;
    // The innermost target's size in points (zero without one).
    Size getTargetSize() const;
    // Fills the whole target (the scissor does not apply).
    void clear(const Color4B& color);

    // ---- transforms (kept by Node::visit) ---------------------------------------------------------
    void pushTransform(const AffineTransform& nodeToParent);
    void popTransform();
    // Node space of the node being drawn to target points.
    AffineTransform getTransform() const;

    // ---- scissor, in target points (world space) ---------------------------------------------------
    // Pushes the intersection with the current rectangle; pop restores the previous one.
    void pushScissor(const Rect& rectInPoints);
    void popScissor();
    bool hasScissor() const;
    Rect getScissor() const;

    // ---- primitives, in the current node's space ---------------------------------------------------
    // sourcePixels: the region as it lies in the image, in its pixels, origin at the image's top-left
    // corner (y down). rotated: the atlas stores the picture turned 90 degrees clockwise in that region
    // (so the region is as wide as the picture is high). The region may reach past the image (that part
    // is transparent). The picture is stretched over dest.
    void drawImage(const Image* image, const Rect& sourcePixels, bool rotated, const Rect& dest, bool flipX, bool flipY,
                   const Color4B& color, const BlendFunc& blend, const std::string& name);
    // A picture the package lists but does not hold: a coloured box with its short name.
    void drawPlaceholder(const Rect& dest, const std::string& name, const Color4B& color, const BlendFunc& blend);
    void fillRect(const Rect& rect, const Color4B& color, const BlendFunc& blend);
    // start at the side the direction points away from, end at the side it points to.
    void fillGradient(const Rect& rect, const Color4B& start, const Color4B& end, const Vec2& direction);
    // borderWidth: the outline reaches that far to each side of the edges (0 = no outline).
    void drawPolygon(const std::vector<Vec2>& points, const Color4B& fill, float borderWidth, const Color4B& border,
                     const BlendFunc& blend = kBlendFuncAlphaNonPremultiplied);
    // A line with round ends, radius = half its width.
    void drawSegment(const Vec2& from, const Vec2& to, float radius, const Color4B& color,
                     const BlendFunc& blend = kBlendFuncAlphaNonPremultiplied);
    void drawDot(const Vec2& center, float radius, const Color4B& color,
                 const BlendFunc& blend = kBlendFuncAlphaNonPremultiplied);
    // Triangles with a colour per vertex, interpolated across each triangle (one colour for all
    // vertices when colors holds a single entry). Strip: (0,1,2), (1,2,3) ...; fan: (0,1,2), (0,2,3) ...
    void drawTriangleStrip(const std::vector<Vec2>& points, const std::vector<Color4B>& colors,
                           const BlendFunc& blend = kBlendFuncAlphaNonPremultiplied);
    void drawTriangleFan(const std::vector<Vec2>& points, const std::vector<Color4B>& colors,
                         const BlendFunc& blend = kBlendFuncAlphaNonPremultiplied);
    // Text in a box (the labels' fallback when no glyph page picture is available): lines split at '\n',
    // the block centred vertically; hAlignment 0 left, 1 centre, 2 right. fontSize in node units.
    void drawText(const std::string& text, const Rect& box, float fontSize, const Color4B& color, int hAlignment);

    // ---- GL ----------------------------------------------------------------------------------------
    // Every target bound from now on is drawn by the backend (chosen once, at the start); null: software.
    void useGL(GLBackend* backend);
    GLBackend* getGL() const { return _gl; }
    // Whether the innermost target is drawn by GL.
    bool drawsWithGL() const;
    // The screen as the target (GL only; nothing without a backend): a frame's picture, not read back.
    void beginScreen(const Size& sizeInPoints, float pixelsPerPoint);

    // ---- record ----------------------------------------------------------------------------------
    struct DrawCall {
        std::string kind;  // "image", "placeholder", "rect", "gradient", "polygon", "segment", "dot",
                           // "triangles", "text"
        std::string name;  // picture or text
        Vec2 corners[4];   // the destination rectangle's corners in target points (bl, br, tr, tl);
                           // for shapes, the corners of their bounding box in node space
        Color4B color;
        BlendFunc blend = kBlendFuncAlphaNonPremultiplied;
        bool scissored = false;
        Rect scissor;
        // Shapes: their vertices in target points and the colour of each (triangles: one per vertex).
        std::vector<Vec2> points;
        std::vector<Color4B> colors;
    };
    void setRecording(bool recording);
    bool isRecording() const { return _recording; }
    const std::vector<DrawCall>& getDrawCalls() const { return _calls; }
    void clearDrawCalls() { _calls.clear(); }

private:
    Renderer() = default;
    struct Target;

    Target* current() const { return _targets.empty() ? nullptr : _targets.back(); }
    // Saves the Cairo state, applies the scissor and the node matrix and the blend; false (state
    // restored) when nothing can be drawn (no pixels, empty scissor, degenerate transform).
    // With GL, nodeBounds (node space, with the reach of outlines) is where the primitive may draw: Cairo
    // draws into a picture of that part of the target, laid on it by endDraw. key: what the primitive draws
    // (its kind and every value its pixels depend on); the picture is kept under it with its place on the
    // pixel grid, and when one is kept already it is laid at once and beginDraw returns false (drawn). An empty
    // key keeps nothing.
    bool beginDraw(const BlendFunc& blend, const Rect& nodeBounds = Rect(), const std::string& key = std::string());
    void endDraw();
    // A scratch picture laid on the GL target at (x, y) with the primitive's blend.
    void layScratch(const Image* picture, int x, int y, const BlendFunc& blend);
    void keepScratch(std::string key, Image* picture);
    // Drops the kept pictures last drawn before the given screen frame.
    void dropScratchPicturesDrawnBefore(uint64_t frame);
    void forgetScratchPictures();
    void dropUnusedScratchPictures();
    // The current node's point in target pixels (y down).
    Vec2 toPixels(const Vec2& nodePoint) const;
    // The GL scissor of the innermost target; false when nothing can be drawn.
    bool applyGLScissor();
    void drawImageGL(const Image* image, const Rect& sourcePixels, bool rotated, const Rect& dest, bool flipX,
                     bool flipY, const Color4B& color, const BlendFunc& blend);
    void drawTrianglesGL(const std::vector<Vec2>& points, const std::vector<Color4B>& colors, bool fan,
                         const BlendFunc& blend);
    DrawCall& record(const char* kind, const std::string& name, const Rect& nodeRect, const Color4B& color,
                     const BlendFunc& blend);
    void recordPoints(DrawCall& call, const std::vector<Vec2>& nodePoints, const std::vector<Color4B>& colors);
    void drawTriangles(const std::vector<Vec2>& points, const std::vector<Color4B>& colors, bool fan,
                       const BlendFunc& blend);
    void drawLabelText(cairo_t* cr, const std::string& text, const Rect& box, float fontSize, const Color4B& color,
                       int hAlignment);

    std::vector<Target*> _targets;
    GLBackend* _gl = nullptr;
    // The kept scratch pictures of GL drawing, by key, with the screen frame they were last drawn in.
    struct KeptScratch {
        Image* picture = nullptr;
        uint64_t lastFrame = 0;
    };
    static constexpr uint64_t kKeepScreenFrames = 30;
    static constexpr size_t kScratchBytes = 24u << 20;
    std::unordered_map<std::string, KeptScratch> _scratchPictures;
    size_t _scratchBytes = 0;
    // The backend the kept pictures were laid with.
    const GLBackend* _scratchBackend = nullptr;
    uint64_t _screenFrames = 0;
    bool _recording = false;
    std::vector<DrawCall> _calls;
};

}  // namespace qx
