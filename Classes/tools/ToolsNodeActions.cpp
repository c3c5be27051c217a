// Actions on whole node trees, which popups and screens use to appear and disappear. Each walk acts on the
// node first, then on each child with its whole subtree in child order; every node gets its own action.

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include "actions/Action.h"
#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "data/SmartLogger.h"
#include "menus/MenuItemImage.h"
#include "nodes/NodeRGBA.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr float kShakeStep = 0.025f;
constexpr float kShakeCycle = 0.1f;
constexpr float kShakeReturn = 0.01f;
constexpr float kFadeEaseRate = 2.f;

void walkTree(Node* node, const std::function<void(Node*)>& visit) {
    if (!node) return;
    visit(node);
    // A copy: an action started on a child must not be able to shift the walk.
    const std::vector<Node*> children = node->getChildren();
    for (Node* child : children) walkTree(child, visit);
}

GLubyte opacityByte(float opacity) {
    if (!(opacity > 0.f)) return 0;
    return static_cast<GLubyte>(std::min(opacity, 255.f));
}

// The action after the delay when there is one.
FiniteTimeAction* delayed(float delay, ActionInterval* action) {
    if (delay > 0.f) return Sequence::create(DelayTime::create(delay), action, nullptr);
    return action;
}

}  // namespace

void Tools::shakeNode(Node* node, float duration, float amplitude) {
    if (!node) return;
    const Vec2 origin = node->getPosition();
    const Size size = node->getContentSize();
    const float dx = node->getScaleX() * size.width * amplitude;
    const float dy = node->getScaleY() * size.height * amplitude;
    // The whole number of cycles the duration holds; the small margin keeps 1.3 s from counting as 12.999 cycles.
    const float cycles = std::floor(duration / kShakeCycle + 1e-4f);
    const unsigned int times = cycles >= 2.f ? static_cast<unsigned int>(cycles) : 1u;
    ActionInterval* cycle = Sequence::create(MoveTo::create(kShakeStep, Vec2(origin.x - dx, origin.y)),
                                             MoveTo::create(kShakeStep, Vec2(origin.x + dx, origin.y)),
                                             MoveTo::create(kShakeStep, Vec2(origin.x, origin.y + dy)),
                                             MoveTo::create(kShakeStep, Vec2(origin.x, origin.y - dy)), nullptr);
    node->runAction(Sequence::create(Repeat::create(cycle, times), MoveTo::create(kShakeReturn, origin), nullptr));
}

void Tools::scaleRecursivelyFrom(Node* node, float duration, float startFactor, float delay) {
    walkTree(node, [=](Node* each) {
        if (!dynamic_cast<Sprite*>(each) && !dynamic_cast<MenuItemImage*>(each)) return;
        const float scale = each->getScaleX();
        if (scale != each->getScaleY()) return;
        each->setScale(scale * startFactor);
        each->runAction(delayed(delay, EaseBackOut::create(ScaleTo::create(duration, scale))));
    });
}

void Tools::fadeRecursivelyFrom(Node* node, float duration, float startOpacity, float delay) {
    const GLubyte start = opacityByte(startOpacity);
    walkTree(node, [=](Node* each) {
        auto* rgba = dynamic_cast<NodeRGBA*>(each);
        if (!rgba) return;
        const GLubyte own = rgba->getOpacity();
        rgba->setOpacity(start);
        each->runAction(delayed(delay, EaseOut::create(FadeTo::create(duration, own), kFadeEaseRate)));
    });
}

void Tools::fadeRecursively(Node* node, float duration, float opacity) {
    const GLubyte target = opacityByte(opacity);
    walkTree(node, [=](Node* each) {
        // A fade changes nothing on a node without opacity.
        if (!dynamic_cast<RGBAProtocol*>(each)) return;
        each->runAction(EaseOut::create(FadeTo::create(duration, target), kFadeEaseRate));
    });
}

void Tools::runActionRecursively(Node* node, Action* action) {
    if (!action) {
        SmartLogger::log("Tools::runActionRecursively - no action");
        return;
    }
    const bool fade = dynamic_cast<FadeTo*>(action) != nullptr;
    walkTree(node, [=](Node* each) {
        if (fade && !dynamic_cast<RGBAProtocol*>(each)) return;
        each->runAction(action->clone());
    });
}

Node* Tools::getChildByTagRecursive(int tag, Node* node) {
    if (!node) return nullptr;
    if (Node* direct = node->getChildByTag(tag)) return direct;
    for (Node* child : node->getChildren()) {
        if (Node* found = getChildByTagRecursive(tag, child)) return found;
    }
    return nullptr;
}
