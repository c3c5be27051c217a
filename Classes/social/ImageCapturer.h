#pragma once
// Pictures of the screen for sharing: the running scene rendered into a new window-sized render texture, the
// post of such a picture on the social network and its save to the device's pictures. Both write the picture
// as the one screenshot file, "ChristmasScreenshot.jpg" in the writable folder (rewritten by every save or
// post, whoever asks), and hand that file's path on: a post to FacebookManager::postImage, a save to the Java
// half's image saver. The path is always the game's own, never one from outside. On the game thread the file
// is written by the background file writer and handed on at a later frame, once it is on the disk (the Java
// half reads it itself); the game's own reads of the file see the new picture at once. The singleton lives for
// the life of the process. Game thread only.

#include <functional>
#include <string>

#include "base/Ref.h"

namespace qx {
class RenderTexture;
}  // namespace qx

class ImageCapturer : public qx::Ref {
public:
    static constexpr const char* kSharedPictureFile = "ChristmasScreenshot.jpg";
    static constexpr const char* kImageSaverClass = "com/kestrova/quorvex/utils/ImageSaver";
    static constexpr const char* kImageSaverMethod = "saveImage";
    static constexpr const char* kImageSaverSignature = "(Ljava/lang/String;)V";

    static ImageCapturer* sharedInstance();

    // The running scene drawn into a new render texture of the window's size (autoreleased); nullptr when
    // there is no window size yet. Without a running scene the picture stays transparent.
    qx::RenderTexture* captureScreen();
    // Saves the picture as the screenshot file and posts that file; the three texts are not sent (the post
    // carries the picture alone). False (logged) when there is no picture or it cannot be written.
    bool postImageOnFB(qx::RenderTexture* texture, const std::string& title, const std::string& description,
                       const std::string& text);
    // Saves the picture as the screenshot file and hands its full path to the image saver. False (logged),
    // and nothing handed on, when there is no picture or it cannot be written.
    bool saveImageToDevice(qx::RenderTexture* texture);
    // The screenshot file's full path.
    static std::string screenshotPath();

private:
    ImageCapturer() = default;
    // Writes the screenshot file and then runs handOn. Off the game thread both happen before it returns (false,
    // logged, when the file cannot be written); on the game thread the write is the background writer's and
    // handOn runs there once the file is on the disk (a failed write is logged and hands nothing on).
    bool saveScreenshot(qx::RenderTexture* texture, const char* caller, std::function<void()> handOn);
};
