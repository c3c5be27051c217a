#include "social/ImageCapturer.h"

#include "base/Director.h"
#include "net/SmartLogger.h"
#include "nodes/Scene.h"
#include "platform/FileUtils.h"
#include "platform/jni/JniHelper.h"
#include "renderer/RenderTexture.h"
#include "social/FacebookManager.h"

using namespace qx;

ImageCapturer* ImageCapturer::sharedInstance() {
    static ImageCapturer* instance = new ImageCapturer();
    return instance;
}

std::string ImageCapturer::screenshotPath() {
    return FileUtils::getInstance()->getWritablePath() + kSharedPictureFile;
}

RenderTexture* ImageCapturer::captureScreen() {
    Director* director = Director::getInstance();
    const Size win = director->getWinSize();
    // Whole points: the window size cut, not rounded.
    RenderTexture* texture = RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (!texture) {
        SmartLogger::log("ImageCapturer::captureScreen - no window to capture");
        return nullptr;
    }
    texture->setPosition(Vec2(win.width * 0.5f, win.height * 0.5f));
    texture->begin();
    if (Scene* scene = director->getRunningScene()) scene->visit();
    texture->end();
    return texture;
}

bool ImageCapturer::saveScreenshot(RenderTexture* texture, const char* caller) {
    if (!texture) {
        SmartLogger::log("%s - no picture", caller);
        return false;
    }
    if (!texture->saveToFile(kSharedPictureFile, RenderTexture::ImageFormat::JPEG)) {
        SmartLogger::log("%s - the picture could not be written", caller);
        return false;
    }
    return true;
}

bool ImageCapturer::postImageOnFB(RenderTexture* texture, const std::string& title, const std::string& description,
                                  const std::string& text) {
    (void)title;
    (void)description;
    (void)text;
    if (!saveScreenshot(texture, "ImageCapturer::postImageOnFB")) return false;
    FacebookManager::getInstance()->postImage(screenshotPath());
    return true;
}

bool ImageCapturer::saveImageToDevice(RenderTexture* texture) {
    if (!saveScreenshot(texture, "ImageCapturer::saveImageToDevice")) return false;
    JniHelper::callStaticVoidMethod(kImageSaverClass, kImageSaverMethod, kImageSaverSignature, screenshotPath());
    return true;
}
