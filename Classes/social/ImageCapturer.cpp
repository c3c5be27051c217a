/*
 * Draws the running scene into a texture, encodes it to one shared picture file and hands that
 * file to the social network or to the Java image saver. Both public outlets go through
 * saveScreenshot and differ only in the step run after the write. That step takes no picture, only
 * the path, so it must not run before the file is complete. Each new save reuses the same path.
 */
#include "social/ImageCapturer.h"

#include <string>
#include <vector>

#include "base/Director.h"
#include "base/Scheduler.h"
#include "data/SmartLogger.h"
#include "nodes/Scene.h"
#include "platform/BackgroundFileWriter.h"
#include "platform/FileUtils.h"
#include "platform/SyncCounters.h"
#include "platform/jni/JniHelper.h"
#include "renderer/Image.h"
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
    // Without a running scene the texture is still returned, with nothing drawn into it between
    // begin and end.
    if (Scene* scene = director->getRunningScene()) scene->visit();
    texture->end();
    return texture;
}

// True means different things by thread: off the game thread the file is written and handOn has
// run; on it, the picture is encoded and the write only queued. A later write failure is just
// logged, and handOn is then not called.
bool ImageCapturer::saveScreenshot(RenderTexture* texture, const char* caller, std::function<void()> handOn) {
    if (!texture) {
        SmartLogger::log("%s - no picture", caller);
        return false;
    }
    const std::string path = screenshotPath();
    std::vector<uint8_t> encoded;
    // The encoding happens here, before any thread change, so the background work needs only the
    // bytes and never touches the texture.
    if (!texture->getImage() || !texture->getImage()->encodeFor(path, encoded)) {
        SmartLogger::log("%s - the picture could not be written", caller);
        return false;
    }
    if (!SyncCounters::isGameThread()) {
        if (!FileUtils::getInstance()->writeDataToFile(encoded, path)) {
            SmartLogger::log("%s - the picture could not be written", caller);
            return false;
        }
        // Runs on the calling thread, before this method returns.
        handOn();
        return true;
    }
    // On the game thread the synced write is the background writer's. The Java half reads the file itself, so
    // it is handed on only once it is on the disk, back on the game thread at a later frame.
    const std::string owner = caller;
    // The lambda outlives this call, so path, owner and handOn are captured by value; owner is a
    // string copy because the caller pointer need not stay valid.
    BackgroundFileWriter::getInstance()->writeContent(
        path, std::string(encoded.begin(), encoded.end()), [path, owner, handOn](const std::string& content) {
            if (!FileUtils::getInstance()->writeStringToFile(content, path)) {
                SmartLogger::log("%s - the picture could not be written", owner.c_str());
                return;
            }
            Director::getInstance()->getScheduler()->runOnGameThread(handOn);
        });
    return true;
}

bool ImageCapturer::postImageOnFB(RenderTexture* texture, const std::string& title, const std::string& description,
                                  const std::string& text) {
    (void)title;
    (void)description;
    (void)text;
    // The picture's path is worked out again when the step runs, so the lambda captures nothing.
    return saveScreenshot(texture, "ImageCapturer::postImageOnFB",
                          [] { FacebookManager::getInstance()->postImage(screenshotPath()); });
}

bool ImageCapturer::saveImageToDevice(RenderTexture* texture) {
    return saveScreenshot(texture, "ImageCapturer::saveImageToDevice", [] {
        JniHelper::callStaticVoidMethod(kImageSaverClass, kImageSaverMethod, kImageSaverSignature, screenshotPath());
    });
}
