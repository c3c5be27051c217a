/*
 * Wraps a retained Image and answers size questions from it, so the sizes follow whenever setImage
 * swaps the picture. Creation runs through initWithImage, which copies the shared default pixel
 * format into the texture and then calls setImage. A later change of that default leaves existing
 * textures as they are.
 */
#include "renderer/Texture2D.h"

#include <atomic>

#include "base/Director.h"
#include "base/Log.h"
#include "renderer/Image.h"

namespace qx {
namespace {

// Switched by the game around loads on the game thread; read by textures made on it.
std::atomic<Texture2D::PixelFormat> g_defaultAlphaPixelFormat{Texture2D::PixelFormat::DEFAULT};

}  // namespace

Texture2D* Texture2D::createWithImage(Image* image) {
    Texture2D* texture = new (std::nothrow) Texture2D();
    if (texture && texture->initWithImage(image)) {
        texture->autorelease();
        return texture;
    }
    delete texture;
    return nullptr;
}

bool Texture2D::initWithImage(Image* image) {
    if (!image || image->getWidth() <= 0 || image->getHeight() <= 0) {
        log("Texture2D::initWithImage - %s", image ? "empty picture" : "no picture");
        return false;
    }
    // Set before setImage, which reads it to decide on the RGB565 reduction.
    _pixelFormat = g_defaultAlphaPixelFormat.load();
    setImage(image);
    _name = image->getName();
    return true;
}

Texture2D::~Texture2D() {
    QX_SAFE_RELEASE(_image);
}

void Texture2D::setImage(Image* image) {
    // The same picture again changes nothing: its reference count stays and the reduction is not
    // run a second time.
    if (image == _image) return;
    if (!image) {
        log("Texture2D::setImage - no picture, the old one stays");
        return;
    }
    image->retain();
    QX_SAFE_RELEASE(_image);
    _image = image;
    // An opaque picture asked for in RGB565 (a map's large backgrounds) keeps half the bytes, as on a device.
    if (_pixelFormat == PixelFormat::RGB565) _image->reduceToRgb565();
}

int Texture2D::getPixelsWide() const {
    return _image ? _image->getWidth() : 0;
}

int Texture2D::getPixelsHigh() const {
    return _image ? _image->getHeight() : 0;
}

Size Texture2D::getContentSizeInPixels() const {
    return Size(static_cast<float>(getPixelsWide()), static_cast<float>(getPixelsHigh()));
}

Size Texture2D::getContentSize() const {
    float scale = Director::getInstance()->getContentScaleFactor();
    // A factor of zero or below counts as 1, which keeps the division valid: 200 pixels are 100
    // points at factor 2 and 200 points at factor 0.
    if (scale <= 0.f) scale = 1.f;
    Size px = getContentSizeInPixels();
    return Size(px.width / scale, px.height / scale);
}

bool Texture2D::isPlaceholder() const {
    return _image && _image->isPlaceholder();
}

void Texture2D::setDefaultAlphaPixelFormat(PixelFormat format) {
    g_defaultAlphaPixelFormat.store(format);
}

Texture2D::PixelFormat Texture2D::getDefaultAlphaPixelFormat() {
    return g_defaultAlphaPixelFormat.load();
}

}  // namespace qx
