#pragma once
// An off-screen picture that node trees are drawn into, shown through its own sprite.
//
//   rt->begin();  node->visit();  rt->end();     // draws node (with its own transform) into rt
//
// The size is given in points; the picture has points x content scale factor pixels. Between begin()
// and end() every visited node draws into the picture in the texture's points (origin bottom-left),
// whatever else is bound; targets nest, so a render texture may be filled inside a screen capture.
// What is drawn stays until cleared. Drawing with the erase blend {ZERO, ONE_MINUS_SRC_ALPHA} lowers
// the picture's alpha (scratch covers).
//
// The sprite is a child of the render texture, at (0, 0) with anchor (0.5, 0.5): the picture shows
// centred on the render texture's position, and touches convert into the sprite's space as for any
// sprite. It shows the live picture; the texture is not a cache entry.

#include <string>

#include "nodes/Node.h"
#include "renderer/Texture2D.h"

namespace qx {

class Image;
class Sprite;

class RenderTexture : public Node {
public:
    enum class ImageFormat { JPEG = 0, PNG = 1 };

    // A transparent picture of width x height points; nullptr when a side is not positive.
    static RenderTexture* create(int width, int height);
    static RenderTexture* create(int width, int height, Texture2D::PixelFormat format);
    virtual bool initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format);
    ~RenderTexture() override;

    void begin();
    // begin() and fill the picture with a colour (components 0..1).
    void beginWithClear(float r, float g, float b, float a);
    void end();
    bool isDrawing() const { return _drawing; }
    // Fills the whole picture now (outside begin/end too).
    void clear(float r, float g, float b, float a);

    Sprite* getSprite() const { return _sprite; }
    Texture2D* getTexture() const { return _texture; }
    // The live picture (rows top to bottom, premultiplied ARGB).
    Image* getImage() const { return _image; }
    Texture2D::PixelFormat getPixelFormat() const { return _pixelFormat; }
    // Points given at creation.
    Size getSizeInPoints() const { return Size(static_cast<float>(_width), static_cast<float>(_height)); }
    int getPixelsWide() const;
    int getPixelsHigh() const;

    // Straight RGBA of a pixel, counted from the bottom-left corner as the points are (transparent
    // outside).
    Color4B readPixel(int x, int y) const;

    // Writes the picture into the writable folder under a plain file name (no folders, no "..").
    // JPEG has no alpha: transparent parts come out black. Replaces an existing file. False (logged)
    // when the name is not a plain file name or the file cannot be written.
    bool saveToFile(const std::string& fileName, ImageFormat format = ImageFormat::PNG);

protected:
    RenderTexture() = default;

private:
    Image* _image = nullptr;
    Texture2D* _texture = nullptr;
    Sprite* _sprite = nullptr;
    Texture2D::PixelFormat _pixelFormat = Texture2D::PixelFormat::RGBA8888;
    int _width = 0;
    int _height = 0;
    float _pixelsPerPoint = 1.f;
    bool _drawing = false;
};

}  // namespace qx
