// The distance-over-value helpers of flying symbols and the rating prompt that comes from outside.

#include <cmath>

#include "data/LobbyScreen.h"
#include "nodes/Node.h"
#include "platform/KeyValueStore.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Any non-empty text asks for one prompt; nothing in the game stores it, the platform's settings may.
const char* const kRateUsRequestKey = "shouldPromptForRateUsKey";
constexpr int kRateUsZOrder = 14;

float distance(const Vec2& from, const Vec2& to) {
    const float dx = from.x - to.x;
    const float dy = from.y - to.y;
    return static_cast<float>(std::sqrt(static_cast<double>(dx) * dx + static_cast<double>(dy) * dy));
}

}  // namespace

float Tools::timeFromSource(const Vec2& from, const Vec2& to, float speed) {
    return distance(from, to) / speed;
}

float Tools::speedFromSource(const Vec2& from, const Vec2& to, float duration) {
    return distance(from, to) / duration;
}

bool Tools::isRateUsPromptRequested() {
    return !KeyValueStore::getInstance()->getStringForKey(kRateUsRequestKey, "").empty();
}

void Tools::promptRateUs(Node* node) {
    if (!isRateUsPromptRequested() || !node) return;
    Node* prompt = LobbyScreen::createRateUsPrompt();
    if (!prompt) return;
    node->addChild(prompt, kRateUsZOrder);
    KeyValueStore::getInstance()->setStringForKey(kRateUsRequestKey, "");
}
