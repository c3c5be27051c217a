#pragma once
// Pictures of the running scene, taken synchronously: the scene is visited into a new image right
// away (nodes added earlier in the same frame are included, hidden ones are not), over a black
// background. Headless, this is the software renderer's picture; it never waits for a frame.

#include <string>

#include "base/Types.h"

namespace qx {

class Image;
class Node;

class ScreenCapture {
public:
    static constexpr Color4B kBackground{0, 0, 0, 255};

    // An autoreleased image of the window size times pixelsPerPoint (design resolution at 1), or
    // nullptr when there is no window size yet. Without a running scene the picture is the background.
    static Image* captureRunningScene(float pixelsPerPoint = 1.f);
    // Any node tree drawn as if it were the scene: the root's own transform applies.
    static Image* captureNode(Node* root, const Size& sizeInPoints, float pixelsPerPoint = 1.f);
    // PNG or JPEG by the extension of the full path; false (logged) when it cannot be written.
    static bool saveRunningScene(const std::string& path, float pixelsPerPoint = 1.f);
};

}  // namespace qx
