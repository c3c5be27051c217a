#pragma once
// A decoded picture in memory (32-bit pixels in Cairo's premultiplied ARGB layout, or 16-bit RGB565 for an
// opaque picture a texture asked to keep in that format), or a placeholder:
// a picture the package lists with its pixel size but does not hold yet, which has a size and a name and
// no pixels. PNG is decoded with libpng, JPEG with libjpeg; other formats fail.
//
// Thread-safe to make and decode on a worker (it is created with new there, never autoreleased there).

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "base/Types.h"

typedef struct _cairo_surface cairo_surface_t;

namespace qx {

class Image : public Ref {
public:
    enum class Format { JPEG, PNG, TIFF, WEBP, RAW, UNKNOWN };

    static Image* create();
    Image();
    ~Image() override;

    // A package name or an absolute path, resolved through FileUtils. A name the package manifest lists
    // without a file gives a placeholder when placeholder mode is on. False when missing or undecodable; a
    // missing picture of the package is recorded (PackageManifest::recordMissingImage).
    // opaqueAsRgb565: an opaque PNG is read straight into RGB565 (as reduceToRgb565 leaves it), never holding
    // its 32-bit picture; a picture with alpha is read as always.
    bool initWithImageFile(const std::string& path, bool opaqueAsRgb565 = false);
    // Bytes of an encoded file; UNKNOWN detects PNG and JPEG by their signatures.
    bool initWithImageData(const uint8_t* data, size_t length, Format format = Format::UNKNOWN,
                           bool opaqueAsRgb565 = false);
    // Straight (not premultiplied) RGBA, 4 bytes a pixel, rows top to bottom.
    bool initWithRawData(const uint8_t* rgba, int width, int height);
    // A transparent picture.
    bool initWithSize(int width, int height);
    bool initPlaceholder(int width, int height, const std::string& name);

    int getWidth() const { return _width; }
    int getHeight() const { return _height; }
    bool isPlaceholder() const { return _placeholder; }
    // The path or name it was made from.
    const std::string& getName() const { return _name; }
    Format getSourceFormat() const { return _format; }

    // Null for placeholders.
    cairo_surface_t* getSurface() const { return _surface; }
    // The bytes its pixels take in memory (none for a placeholder).
    size_t getByteCount() const;
    // Whether it was decoded from a file without alpha (a PNG without it, a JPEG): every pixel opaque.
    bool isOpaque() const { return _opaque; }
    // Keeps an opaque picture's pixels in 16-bit RGB565 (half the memory, the colours to 5-6-5 bits, as a
    // device's RGB565 texture holds them). False, unchanged, for a picture with alpha or already reduced.
    bool reduceToRgb565();
    bool isRgb565() const;
    // One RGB565 pixel as the opaque premultiplied ARGB32 word Cairo draws it as: each channel's high bits
    // repeated into its low ones.
    static uint32_t argbOf565(uint16_t p) {
        const uint32_t r = (p >> 11) & 0x1f, g = (p >> 5) & 0x3f, b = p & 0x1f;
        return 0xff000000u | (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
    }
    // Straight RGBA of one pixel, x and y in pixels from the top-left (transparent outside or for
    // placeholders).
    Color4B getPixel(int x, int y) const;
    // Straight RGBA, rows top to bottom.
    std::vector<uint8_t> getRGBAData() const;

    // Counts the changes of the pixels (a new decode, a target drawn into), so a copy made elsewhere (the GL
    // renderer's texture) can tell it is out of date. markChanged is for whoever writes the surface.
    uint32_t getVersion() const { return _version; }
    void markChanged() { ++_version; }
    // Called with every image that goes away (the GL renderer frees its texture of it); one hook, or null.
    static void setDestroyHook(void (*hook)(const Image*));

    // PNG or JPEG by the extension (".jpg"/".jpeg" is JPEG, anything else PNG); atomic replace.
    bool saveToFile(const std::string& path, bool withoutAlpha = false) const;
    // The bytes saveToFile writes for a file of that name, for a caller that writes them itself (off the
    // game thread); false (logged) when there are no pixels or the encoder fails.
    bool encodeFor(const std::string& path, std::vector<uint8_t>& encoded, bool withoutAlpha = false) const;

private:
    bool adoptSurface(cairo_surface_t* surface);

    cairo_surface_t* _surface = nullptr;
    int _width = 0;
    int _height = 0;
    bool _placeholder = false;
    bool _opaque = false;
    Format _format = Format::UNKNOWN;
    std::string _name;
    uint32_t _version = 0;
};

}  // namespace qx
