/*
 * Draws a node tree into a new image by binding that image as the renderer's target for one visit;
 * the running-scene variant supplies the director's scene and window size, and the saving variant
 * writes the result to a path.
 */
#include "renderer/ScreenCapture.h"

#include <cmath>

#include "base/Director.h"
#include "base/Log.h"
#include "nodes/Scene.h"
#include "renderer/Image.h"
#include "renderer/Renderer.h"

namespace qx {

Image* ScreenCapture::captureNode(Node* root, const Size& sizeInPoints, float pixelsPerPoint) {
    if (pixelsPerPoint <= 0.f) pixelsPerPoint = 1.f;
    // Rounds to the nearest pixel: 333 points at 1.5 make 499.5, so 500 pixels. A side under half
    // a pixel becomes 0 and is refused below.
    const int width = static_cast<int>(std::lround(sizeInPoints.width * pixelsPerPoint));
    const int height = static_cast<int>(std::lround(sizeInPoints.height * pixelsPerPoint));
    if (width <= 0 || height <= 0) {
        log("ScreenCapture - nothing to capture: size %dx%d", width, height);
        return nullptr;
    }
    Image* image = Image::create();
    if (!image || !image->initWithSize(width, height)) {
        log("ScreenCapture - cannot make a %dx%d picture", width, height);
        return nullptr;
    }
    Renderer* renderer = Renderer::getInstance();
    renderer->beginTarget(image, pixelsPerPoint, sizeInPoints);
    renderer->clear(kBackground);
    // Must run before endTarget, or the nodes would draw on an outer target or nowhere. A null
    // root still yields an image, filled with kBackground.
    if (root) root->visit();
    renderer->endTarget();
    return image;
}

Image* ScreenCapture::captureRunningScene(float pixelsPerPoint) {
    Director* director = Director::getInstance();
    return captureNode(director->getRunningScene(), director->getWinSize(), pixelsPerPoint);
}

bool ScreenCapture::saveRunningScene(const std::string& path, float pixelsPerPoint) {
    Image* image = captureRunningScene(pixelsPerPoint);
    // Without a picture no file is written.
    if (!image) return false;
    if (!image->saveToFile(path)) {
        log("ScreenCapture::saveRunningScene - cannot write %s", path.c_str());
        return false;
    }
    return true;
}

}  // namespace qx
