#pragma once
// The loading overlay: a popup (it swallows the touches below it and counts as open) with a frame, a
// circle that steps round by 45 degrees every 0.1 s and a short text under it. LoadingManager (net/) shows
// and removes it; it makes it through NetHooks::showLoadingOverlay, filled when the application is made.

#include <string>
#include <vector>

#include "tools/ModalLayer.h"

namespace qx {
class Node;
class Sprite;
}  // namespace qx

class LoadingBar : public ModalLayer {
public:
    static LoadingBar* create();
    // Made, added to the parent under the tag, its circle turning over the text; nullptr when it cannot be made.
    static LoadingBar* showOn(qx::Node* parent, int zOrder, int tag, const std::string& text);
    // The frame and the circle. The overlay comes at a request's start on every screen, and each one keeps them
    // decoded for the next as it goes (cleanup); the launch and the lobby have them decoded for the first.
    static std::vector<std::string> pictures();

    // The frame and the turning circle, in the middle of the layer.
    void startLoading();
    // The label under the circle (after startLoading).
    void addText(const std::string& text);
    void removeLoadingBar();
    void cleanup() override;

    qx::Sprite* getFrameSprite() const { return frameSprite; }
    qx::Sprite* getCircleSprite() const { return circleSprite; }

protected:
    LoadingBar() = default;

    qx::Sprite* frameSprite = nullptr;
    qx::Sprite* circleSprite = nullptr;
};
