/*
 * Rolls a scroll shut and open again by moving one open percent each frame and deriving all that
 * shows from it. The per-frame step turns that percent into an eased width and puts the rod on the
 * resulting edge; drawing then clips the item to the same width, so picture and rod agree. A pick
 * starts the motion just by making the speed negative, and the step itself reverses it at the
 * closed end.
 */
#include "bonus/arcade/EgyptMatchSymbolMenuItem.h"

#include <cmath>
#include <new>

#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInterval.h"
#include "bonus/common/BonusArt.h"
#include "renderer/Renderer.h"
#include "sprites/Sprite.h"

using namespace qx;

namespace {

constexpr float kQuarterTurn = 1.5707963f;

Sprite* image(const std::string& path, const Size& standIn) {
    if (path.empty()) return nullptr;
    return BonusArt::spriteOrStandIn(path, "EgyptMatchSymbolMenuItem", path, standIn);
}

}  // namespace

EgyptMatchSymbolMenuItem* EgyptMatchSymbolMenuItem::create(const std::string& normal, const std::string& selected,
                                                           const std::string& disabled, Ref* target,
                                                           SEL_MenuHandler selector, const Size& standInSize) {
    auto* item = new (std::nothrow) EgyptMatchSymbolMenuItem();
    if (item && item->initWithNormalImage(normal, selected, disabled, target, selector, standInSize)) {
        item->autorelease();
        return item;
    }
    delete item;
    return nullptr;
}

bool EgyptMatchSymbolMenuItem::initWithNormalImage(const std::string& normal, const std::string& selected,
                                                   const std::string& disabled, Ref* target, SEL_MenuHandler selector,
                                                   const Size& standInSize) {
    Sprite* normalImage = image(normal, standInSize);
    if (!normalImage) return false;
    if (!initWithNormalSprite(normalImage, image(selected, standInSize), image(disabled, standInSize), target,
                              selector))
        return false;
    setCascadeOpacityEnabled(true);
    wasSelected = false;
    symbolType = kNoType;
    openPercent = 100.f;
    shownPercent = 100.f;
    openingSpeed = 0.f;
    // Updates run even while the scroll rests, so the rod keeps following it if it is moved.
    scheduleUpdate();
    return true;
}

// The speed turns only after the percent drops below 0: at 120 a second and dt 0.1, an open
// percent of 4 becomes -8, is set to 0, and grows from the next frame. At the open end the speed
// stays positive and the clamp holds the percent at exactly 100, which is what ends the clipping.
void EgyptMatchSymbolMenuItem::update(float dt) {
    openPercent += openingSpeed * dt;
    if (openPercent < 0.f) {
        openPercent = 0.f;
        openingSpeed = kOpeningSpeed;
    } else if (openPercent > 100.f) {
        openPercent = 100.f;
    }
    // The sine makes the edge slow down near fully open: 50 percent open shows about 70.7 percent
    // of the width.
    shownPercent = 100.f * std::sin(openPercent / 100.f * kQuarterTurn);
    placeRod();
}

// Only the open percent changes here; the shown width and the rod catch up at the next update.
void EgyptMatchSymbolMenuItem::setWidthVisibilityPercent(float percent) {
    openPercent = percent;
}

void EgyptMatchSymbolMenuItem::placeRod() {
    if (!scrollSprite) return;
    const float w = getContentSize().width;
    // This takes the scroll's x as its centre and the rod as sharing its parent: width 100 at x
    // 300 with 70.7 percent shown puts the rod at 320.7.
    scrollSprite->setPositionX(getPositionX() - 0.5f * w + w * shownPercent / 100.f);
}

bool EgyptMatchSymbolMenuItem::clipRectInParent(Rect& rect) const {
    if (openPercent >= 100.f) return false;
    const Size size = getContentSize();
    const Vec2& at = getPosition();
    rect = Rect(at.x - 0.5f * size.width, at.y - size.height, size.width * shownPercent / 100.f, 2.f * size.height);
    return true;
}

void EgyptMatchSymbolMenuItem::visit() {
    if (!isVisible()) return;
    Renderer* renderer = Renderer::getInstance();
    Rect clip;
    if (!renderer->isActive() || !clipRectInParent(clip)) {
        MenuItemImage::visit();
        return;
    }
    // The parent's space as the scroll is drawn: target points.
    renderer->pushScissor(renderer->getTransform().applyToRect(clip));
    MenuItemImage::visit();
    renderer->popScissor();
}

void EgyptMatchSymbolMenuItem::setOpacity(GLubyte opacity) {
    // The node's own opacity; the cascade carries it to the images and to the symbol on the scroll.
    MenuItem::setOpacity(opacity);
}

void EgyptMatchSymbolMenuItem::selected() {
    if (wasSelected) return;
    MenuItemImage::selected();
}

void EgyptMatchSymbolMenuItem::fadeOutChildren(float delay, float duration) {
    // Each child gets its own sequence, because one action can drive only one node.
    for (Node* child : getChildren())
        child->runAction(Sequence::create(DelayTime::create(delay), FadeOut::create(duration), nullptr));
}
