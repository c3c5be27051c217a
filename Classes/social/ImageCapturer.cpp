#include "social/ImageCapturer.h"

#include <cmath>

#include "base/Director.h"
#include "net/SmartLogger.h"
#include "nodes/Scene.h"
#include "renderer/RenderTexture.h"

using namespace qx;

ImageCapturer* ImageCapturer::sharedInstance() {
    static ImageCapturer* instance = new ImageCapturer();
    return instance;
}

RenderTexture* ImageCapturer::captureScreen() {
    Director* director = Director::getInstance();
    const Size win = director->getWinSize();
    RenderTexture* texture =
        RenderTexture::create(static_cast<int>(std::lround(win.width)), static_cast<int>(std::lround(win.height)));
    if (!texture) {
        SmartLogger::log("ImageCapturer::captureScreen - no window to capture");
        return nullptr;
    }
    texture->begin();
    if (Scene* scene = director->getRunningScene()) scene->visit();
    texture->end();
    return texture;
}

bool ImageCapturer::postImageOnFB(RenderTexture* texture, const std::string& title, const std::string& description,
                                  const std::string& text) {
    (void)description;
    (void)text;
    if (!texture) {
        SmartLogger::log("ImageCapturer::postImageOnFB - no picture");
        return false;
    }
    if (!texture->saveToFile(kSharedPictureFile)) return false;
    SmartLogger::log("ImageCapturer::postImageOnFB - \"%s\" saved as %s; the social network is not available",
                     title.c_str(), kSharedPictureFile);
    return true;
}
