/*
 * Gives a node an off-screen picture to draw into, and a sprite child made from that picture's
 * texture to show it. begin makes the image the Renderer's target and end closes it, with _drawing
 * telling which of the two may come next. Targets opened inside begin and end must be closed
 * before end is called. Reading a pixel and saving to a file both work on the same image.
 */
#include "renderer/RenderTexture.h"

#include <cairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

#include "base/Director.h"
#include "base/Log.h"
#include "platform/FileUtils.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"
#include "sprites/Sprite.h"

namespace qx {
namespace {

GLubyte toByte(float v) {
    return static_cast<GLubyte>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

// Only the name's letters are lowered, so the suffix must be given in lower case: "A.JPG" ends
// with ".jpg".
bool endsWith(const std::string& s, const char* suffix) {
    const std::string x(suffix);
    if (s.size() < x.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(s[s.size() - x.size() + i])) != x[i]) return false;
    }
    return true;
}

}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    return create(width, height, Texture2D::PixelFormat::RGBA8888);
}

RenderTexture* RenderTexture::create(int width, int height, Texture2D::PixelFormat format) {
    auto* rt = new (std::nothrow) RenderTexture();
    if (rt && rt->initWithWidthAndHeight(width, height, format)) {
        rt->autorelease();
        return rt;
    }
    // Not autoreleased yet, so it is deleted directly; after a failed allocation this deletes
    // null, which does nothing.
    delete rt;
    return nullptr;
}

bool RenderTexture::initWithWidthAndHeight(int width, int height, Texture2D::PixelFormat format) {
    if (!Node::init()) return false;
    if (_image) {
        log("RenderTexture::initWithWidthAndHeight - already initialised");
        return false;
    }
    if (width <= 0 || height <= 0) {
        log("RenderTexture::initWithWidthAndHeight - bad size %dx%d", width, height);
        return false;
    }
    _width = width;
    _height = height;
    _pixelFormat = format;
    _pixelsPerPoint = Director::getInstance()->getContentScaleFactor();
    if (_pixelsPerPoint <= 0.f) _pixelsPerPoint = 1.f;
    // Points become whole pixels by rounding to the nearest: 101 points at 1.5 pixels each give
    // 151.5 and so 152.
    const int pw = static_cast<int>(std::lround(width * _pixelsPerPoint));
    const int ph = static_cast<int>(std::lround(height * _pixelsPerPoint));
    Image* image = Image::create();
    if (!image || !image->initWithSize(pw, ph)) return false;
    Texture2D* texture = Texture2D::createWithImage(image);
    if (!texture) return false;
    // The picture's rows already run top to bottom, as a sprite shows them: no flip is needed.
    Sprite* sprite = Sprite::createWithTexture(texture);
    if (!sprite) return false;
    // The pointers are set only once all three objects exist. A failure above leaves _image null,
    // which the other methods take as nothing to draw on or read.
    _image = image;
    _image->retain();
    _texture = texture;
    _texture->retain();
    _sprite = sprite;
    // Held apart from the child list, so that the pointer stays valid if the child is removed.
    _sprite->retain();
    addChild(_sprite);
    return true;
}

RenderTexture::~RenderTexture() {
    if (_drawing) {
        log("RenderTexture - destroyed between begin and end");
        Renderer* renderer = Renderer::getInstance();
        // endTarget is called only while this image is the current target; otherwise it would
        // close somebody else's.
        if (renderer->getTargetImage() == _image) renderer->endTarget();
    }
    QX_SAFE_RELEASE(_sprite);
    QX_SAFE_RELEASE(_texture);
    QX_SAFE_RELEASE(_image);
}

int RenderTexture::getPixelsWide() const {
    return _image ? _image->getWidth() : 0;
}

int RenderTexture::getPixelsHigh() const {
    return _image ? _image->getHeight() : 0;
}

void RenderTexture::begin() {
    if (!_image) return;
    if (_drawing) {
        log("RenderTexture::begin - already drawing");
        return;
    }
    Renderer::getInstance()->beginTarget(_image, _pixelsPerPoint, getSizeInPoints());
    _drawing = true;
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // Without an image begin leaves _drawing false, and a clear would then wipe whichever target
    // is current.
    if (_drawing) Renderer::getInstance()->clear(Color4B(toByte(r), toByte(g), toByte(b), toByte(a)));
}

void RenderTexture::end() {
    if (!_drawing) {
        log("RenderTexture::end - not drawing");
        return;
    }
    Renderer* renderer = Renderer::getInstance();
    // _drawing stays true in this case, so end can be called again once the inner target is
    // closed.
    if (renderer->getTargetImage() != _image) {
        log("RenderTexture::end - another target was left open inside begin/end");
        return;
    }
    renderer->endTarget();
    _drawing = false;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    if (!_image || !_image->getSurface()) return;
    if (_drawing) {
        Renderer::getInstance()->clear(Color4B(toByte(r), toByte(g), toByte(b), toByte(a)));
        return;
    }
    // Outside begin and end it opens and closes the target itself, leaving the state as it was.
    beginWithClear(r, g, b, a);
    end();
}

Color4B RenderTexture::readPixel(int x, int y) const {
    if (!_image) return Color4B(0, 0, 0, 0);
    // Drawing that cairo still holds back must reach the pixels before they are read.
    if (cairo_surface_t* surface = _image->getSurface()) cairo_surface_flush(surface);
    // y counts from the bottom while the rows run down: in a picture 100 high, y 0 reads row 99.
    return _image->getPixel(x, _image->getHeight() - 1 - y);
}

bool RenderTexture::saveToFile(const std::string& fileName, ImageFormat format) {
    if (!_image) return false;
    const std::filesystem::path name(fileName);
    // A name with a folder in it, such as "a/b.png", is refused, so the file lands directly in the
    // writable folder. "." and ".." have no parent path and are tested by themselves.
    if (fileName.empty() || name.has_parent_path() || name.is_absolute() || fileName == "." || fileName == "..") {
        log("RenderTexture::saveToFile - not a plain file name: %s", fileName.c_str());
        return false;
    }
    const std::string folder = FileUtils::getInstance()->getWritablePath();
    if (folder.empty()) {
        log("RenderTexture::saveToFile - no writable folder");
        return false;
    }
    const std::string path = (std::filesystem::path(folder) / name).string();
    const bool jpegName = endsWith(fileName, ".jpg") || endsWith(fileName, ".jpeg");
    const bool wantJpeg = format == ImageFormat::JPEG;
    // Any name without a JPEG ending counts as PNG here. "shot.jpg" asked for as PNG does not
    // match, and goes through "shot.jpg.part.png".
    if (jpegName == wantJpeg) {
        if (!_image->saveToFile(path, wantJpeg)) {
            log("RenderTexture::saveToFile - cannot write %s", path.c_str());
            return false;
        }
        return true;
    }
    // The picture writer chooses the encoding by the extension: encode under a matching name, then move.
    const std::string temp = path + (wantJpeg ? ".part.jpg" : ".part.png");
    std::error_code ec;
    if (!_image->saveToFile(temp, wantJpeg)) {
        log("RenderTexture::saveToFile - cannot write %s", path.c_str());
        std::filesystem::remove(temp, ec);
        return false;
    }
    // The temporary file lies in the same folder, so this is a plain rename, and it replaces an
    // older file of that name.
    std::filesystem::rename(temp, path, ec);
    if (ec) {
        log("RenderTexture::saveToFile - cannot write %s: %s", path.c_str(), ec.message().c_str());
        // Removed only after the message is logged, because remove overwrites ec with its own
        // result.
        std::filesystem::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace qx
