#pragma once
// Pictures of the screen for sharing: the running scene rendered into a new window-sized render texture,
// and the post of such a picture on the social network. The social network is reached through the Java
// half, which is not wired yet: a post saves the picture into the writable folder (where the Java half
// will pick it up) and logs that nothing was posted. The singleton lives for the life of the process.
// Game thread only.

#include <string>

#include "base/Ref.h"

namespace qx {
class RenderTexture;
}  // namespace qx

class ImageCapturer : public qx::Ref {
public:
    static constexpr const char* kSharedPictureFile = "shared_screen.png";

    static ImageCapturer* sharedInstance();

    // The running scene drawn into a new render texture of the window's size (autoreleased); nullptr when
    // there is no window size yet. Without a running scene the picture stays transparent.
    qx::RenderTexture* captureScreen();
    // Saves the picture as kSharedPictureFile; false (logged) when there is no picture or it cannot be
    // written.
    bool postImageOnFB(qx::RenderTexture* texture, const std::string& title, const std::string& description,
                       const std::string& text);

private:
    ImageCapturer() = default;
};
