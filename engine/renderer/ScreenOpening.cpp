/*
 * Chains one screen opening: touches are held and the owner retained, the pictures go to the
 * texture cache, and its callback builds, releases the touches, then lets the owner go.
 */
#include "renderer/ScreenOpening.h"

#include <cstdint>
#include <utility>

#include "base/Director.h"
#include "base/TouchDispatcher.h"
#include "nodes/Node.h"
#include "nodes/Scene.h"
#include "renderer/TextureCache.h"

namespace qx {

namespace {

// Being running is not enough: the topmost ancestor must be the director's running scene itself.
bool inRunningScene(const Node* node) {
    if (!node->isRunning()) return false;
    const Node* root = node;
    while (root->getParent()) root = root->getParent();
    return root == Director::getInstance()->getRunningScene();
}

}  // namespace

void openScreenWhenDecoded(Node* owner, const std::vector<std::string>& pictures, std::function<void()> build) {
    const uint64_t hold = Director::getInstance()->getTouchDispatcher()->holdTouches();
    // Retained and released here on the game thread (the call passes through the workers' hands).
    if (owner) owner->retain();
    TextureCache::getInstance()->preloadImagesThen(pictures, [owner, hold, build = std::move(build)]() {
        // A null build or an owner that has left skips only the building; the touches are released
        // either way.
        if (build && (!owner || inRunningScene(owner))) build();
        Director::getInstance()->getTouchDispatcher()->releaseTouches(hold);
        if (owner) owner->release();
    });
}

}  // namespace qx
