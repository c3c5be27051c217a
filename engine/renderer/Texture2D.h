#pragma once
// A picture ready to draw: the decoded image, its size in pixels and in points (pixels / content scale
// factor) and the sampling switches that only a GPU would care about, kept so callers can set and read
// them.
//
// Its pixel format is the default at its making (setDefaultAlphaPixelFormat): an opaque picture made while
// it is RGB565 keeps its pixels in RGB565 (Image::reduceToRgb565), half the memory, as a device's texture
// of that format; every other format keeps the picture as it was decoded.

#include <string>

#include "base/Ref.h"
#include "base/Types.h"

namespace qx {

class Image;

class Texture2D : public Ref {
public:
    enum class PixelFormat { RGBA8888, RGB888, RGB565, RGBA4444, RGB5A1, A8, I8, AI88, DEFAULT = RGBA8888 };

    static Texture2D* createWithImage(Image* image);
    bool initWithImage(Image* image);
    ~Texture2D() override;

    Image* getImage() const { return _image; }
    // Replaces the picture in place (a reload after the file changed, or after a lost context).
    void setImage(Image* image);
    int getPixelsWide() const;
    int getPixelsHigh() const;
    Size getContentSizeInPixels() const;
    Size getContentSize() const;
    bool isPlaceholder() const;
    // The cache key (full path) or the name it was added under.
    const std::string& getName() const { return _name; }
    void setName(const std::string& name) { _name = name; }

    void setAntiAliasTexParameters() { _antiAlias = true; }
    void setAliasTexParameters() { _antiAlias = false; }
    bool isAntiAlias() const { return _antiAlias; }
    void setRepeat(bool repeat) { _repeat = repeat; }
    bool isRepeat() const { return _repeat; }

    PixelFormat getPixelFormat() const { return _pixelFormat; }
    // The format new textures are made in (switched around loads by the game and restored).
    static void setDefaultAlphaPixelFormat(PixelFormat format);
    static PixelFormat getDefaultAlphaPixelFormat();

private:
    Image* _image = nullptr;
    std::string _name;
    bool _antiAlias = true;
    bool _repeat = false;
    PixelFormat _pixelFormat = PixelFormat::DEFAULT;
};

}  // namespace qx
