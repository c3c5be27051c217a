// The gift slider's dragging: picking an ornament from the bar or the tree, moving it, and dropping it on
// the tree or back on the bar.

#include <algorithm>

#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/Touch.h"
#include "data/Array.h"
#include "data/SmartLogger.h"
#include "events/christmas/ChristmasHomeGiftSliderLayer.h"
#include "events/christmas/ChristmasTools.h"
#include "menus/Menu.h"
#include "sprites/Sprite.h"
#include "tools/TZFuncHelper.h"

using namespace qx;

namespace {

const Color3B kWhite(255, 255, 255);
// The tint of a dragged ornament while it overlaps one of the home's buttons, where letting go
// would take it off the tree; over the bar it stays white.
const Color3B kRed(255, 0, 0);

Size winSize() {
    return Director::getInstance()->getWinSize();
}

// The node's bounding box with its origin in window coordinates, so that nodes with different
// parents can be compared. Only the origin is converted: the size stays in the parent's scale, so
// this holds for parents that are neither scaled nor rotated.
Rect windowBox(const Node* node) {
    Rect box = node->getBoundingBox();
    if (const Node* parent = node->getParent()) box.origin = parent->convertToWorldSpace(box.origin);
    return box;
}

// Moves a sprite to another parent at the same place on the screen.
void reparent(Sprite* sprite, Node* to) {
    // The screen place and z order must be read while the sprite still has its old parent.
    Node* from = sprite->getParent();
    const Vec2 screen = from ? from->convertToWorldSpace(sprite->getPosition()) : sprite->getPosition();
    const int zOrder = sprite->getZOrder();
    // Removal gives up the old parent's reference; this one keeps the sprite alive until the new
    // parent holds it. Removing without cleanup leaves its actions in place.
    sprite->retain();
    sprite->removeFromParentAndCleanup(false);
    sprite->setPosition(to->convertToNodeSpace(screen));
    to->addChild(sprite, zOrder);
    sprite->release();
}

}  // namespace

// ---- touches --------------------------------------------------------------------------------------------------

bool ChristmasHomeGiftSliderLayer::ccTouchBegan(Touch* touch, Event*) {
    if (touchInProgress) return false;
    touchInProgress = true;
    // Remembered from the start, not only once it moves: a press held still while the app goes to the
    // background must end too, or the bar would refuse every later touch.
    rememberTouch(touch);
    // Converted before anything can toggle the bar, since both the pick and the bar test below
    // read the point against the bar's present state.
    const Vec2 point = convertToNodeSpace(touch->getLocation());
    selectSpriteForTouch(point);
    // A touch above the raised bar lowers it, even when the same touch has just picked up a hung
    // ornament.
    if (!isPositionOnSlider(point) && raised) toggleActive();
    return true;
}

void ChristmasHomeGiftSliderLayer::rememberTouch(Touch* touch) {
    // The same touch again must not be retained twice, because endDrag releases it only once.
    if (touch == lastTouch) return;
    if (touch) touch->retain();
    if (lastTouch) lastTouch->release();
    lastTouch = touch;
}

void ChristmasHomeGiftSliderLayer::ccTouchMoved(Touch* touch, Event*) {
    rememberTouch(touch);
    // Both points are converted at the same moment, so a shift of the layer itself cancels out and
    // the ornament follows the finger even while the bar is moving.
    const Vec2 delta = convertToNodeSpace(touch->getLocation()) - convertToNodeSpace(touch->getPreviousLocation());
    if (selectedSprite) handleMoveSprite(selectedSprite, delta);
}

// A drag the return from the background ended already is not dropped a second time when its touch ends.
void ChristmasHomeGiftSliderLayer::ccTouchEnded(Touch* touch, Event*) {
    if (touchInProgress) endDrag(touch);
}

void ChristmasHomeGiftSliderLayer::ccTouchCancelled(Touch* touch, Event*) {
    if (touchInProgress) endDrag(touch);
}

void ChristmasHomeGiftSliderLayer::endDrag(Touch*) {
    Sprite* selection = selectedSprite;
    if (selection) {
        // The wobble has to stop first: stopWobbleSprite ends all actions, and would also end the
        // flight to the bar that returnOrnamentToBar starts. Lowering comes next, so that the
        // position saved by a drop is one in the ornament node.
        stopWobbleSprite(selection);
        lowerSpriteBelowUI(selection);
        if (isSpriteOnSlider(selection) || isSpriteOnMenuItem(selection)) {
            returnOrnamentToBar(selection);
        } else {
            dropOrnamentOnTree(selection);
        }
    }
    // The selection stays held until the next touch begins.
    touchInProgress = false;
    if (lastTouch) lastTouch->release();
    lastTouch = nullptr;
}

void ChristmasHomeGiftSliderLayer::returnOrnamentToBar(Sprite* ornament) {
    // An ornament may be held as the selection after it has left the list; then nothing is shown,
    // saved or removed for it.
    if (!moveableOrnaments->containsObject(ornament)) return;
    const int tag = ornament->getTag();
    if (Sprite* icon = getMatchingStaticOrnamentForMoveableOrnament(ornament)) {
        icon->setOpacity(255);
        // Being in this list is what lets an icon be picked, and the check keeps it from being
        // entered twice.
        if (!availableOrnaments->containsObject(icon)) availableOrnaments->addObject(icon);
    }
    ornament->setColor(kWhite);
    // Where it waits hidden for the next pick: above its icon's place on the raised bar.
    Vec2 waiting(0.f, 0.7f * raisedPosition.y);
    // The icon in the same column of the first page gives the x, since icons of later pages lie
    // further along the strip than the window is wide. With five a page, tag 7 takes the x of tag
    // 2.
    if (Sprite* slot = getStaticOrnament(ornamentsPerPage > 0 ? tag % ornamentsPerPage : 0)) {
        waiting.x = slot->getPositionX();
    }
    // Hidden before it is placed, so the jump from the bottom edge to the waiting place is never
    // seen.
    ornament->runAction(Sequence::create(MoveTo::create(kReturnSeconds, Vec2(winSize().width * 0.5f, 0.f)),
                                         Hide::create(), Place::create(waiting), nullptr));
    const std::string name = nameOfOrnament(ornament);
    if (!name.empty()) ChristmasTools::removeOrnament(name);
    if (autoToggle && raised) toggleActive();
    playEffect(kDropSound);
}

void ChristmasHomeGiftSliderLayer::dropOrnamentOnTree(Sprite* ornament) {
    if (!moveableOrnaments->containsObject(ornament)) return;
    ornament->setColor(kWhite);
    if (dropTarget && dropSelector) {
        // Once: the call-back is forgotten before it runs, and the place is not saved.
        Ref* target = dropTarget;
        const SEL_CallFuncND selector = dropSelector;
        dropTarget = nullptr;
        dropSelector = nullptr;
        if (auto* node = dynamic_cast<Node*>(target)) {
            node->runAction(CallFuncND::create(node, selector, ornament));
        } else {
            SmartLogger::log("ChristmasHomeGiftSliderLayer::dropOrnamentOnTree - the drop target is no node");
        }
        // Gives up the bar's hold on the target, only after the action has been handed over.
        target->release();
    } else {
        const std::string name = nameOfOrnament(ornament);
        if (!name.empty()) ChristmasTools::saveOrnament(name, ornament->getPosition());
    }
    playEffect(kDropSound);
}

// ---- picking and moving -------------------------------------------------------------------------------------

void ChristmasHomeGiftSliderLayer::selectSpriteForTouch(const Vec2& point) {
    // The strip lays its pages side by side, one window width each. On page 3 of a window 1000
    // wide, a touch at x 200 is looked up at 2200.
    const Size win = winSize();
    const Vec2 inStrip(point.x + win.width * static_cast<float>(currentPage - 1), point.y);
    Sprite* selection = nullptr;
    for (Ref* object : *staticOrnaments) {
        auto* icon = static_cast<Sprite*>(object);
        // Icons outside the available list are passed over, so an ornament already on the tree
        // cannot be taken from the bar a second time.
        if (!availableOrnaments->containsObject(icon) || !icon->getBoundingBox().containsPoint(inStrip)) continue;
        selection = getMatchingMoveableOrnamentForStaticOrnament(icon);
        icon->setOpacity(kPickedIconOpacity);
        if (selection) selection->setVisible(true);
        playEffect(kPickupSound);
        availableOrnaments->removeObject(icon);
        break;
    }
    if (!selection && ornamentNode) {
        // The tree is searched where the finger is on the screen: the hung ornaments stand in the ornament
        // node, which does not move with the bar, so a raised bar or a later page shifts nothing here.
        const Vec2 onTree = ornamentNode->convertToNodeSpace(convertToWorldSpace(point));
        for (Ref* object : *moveableOrnaments) {
            auto* ornament = static_cast<Sprite*>(object);
            // Ornaments waiting for a pick are hidden and must not catch the touch. Where hung
            // ones overlap, the first in the list is taken.
            if (!ornament->isVisible() || !ornament->getBoundingBox().containsPoint(onTree)) continue;
            selection = ornament;
            playEffect(kPickupSound);
            break;
        }
    }
    // Retained before the old selection is released, so picking the same ornament again cannot
    // drop its last reference. With nothing picked the selection becomes null, which the two calls
    // below ignore.
    if (selection) selection->retain();
    if (selectedSprite) selectedSprite->release();
    selectedSprite = selection;
    raiseSpriteAboveUI(selection);
    startWobbleSprite(selection);
}

void ChristmasHomeGiftSliderLayer::moveSprite(Sprite* sprite, const Vec2& delta) {
    if (!sprite) return;
    const Size win = winSize();
    const Size size = sprite->getBoundingBox().size;
    const float halfWidth = size.width * 0.5f;
    // The sprite keeps its full width inside the window: 100 wide in a window of 1000, its x stays
    // within 50 and 950. The inner maximum keeps the upper limit from falling below the lower one,
    // which std::clamp does not allow; a sprite wider than the window is held at half its width.
    const float x = std::clamp(sprite->getPositionX() + delta.x, halfWidth, std::max(halfWidth, win.width - halfWidth));
    // The lower limit is 0 rather than half the height, so an ornament can be pulled right down
    // onto the lowered bar.
    const float y = std::clamp(sprite->getPositionY() + delta.y, 0.f, std::max(0.f, win.height - size.height * 0.5f));
    sprite->setPosition(Vec2(x, y));
    sprite->setColor(isSpriteOnMenuItem(sprite) ? kRed : kWhite);
}

void ChristmasHomeGiftSliderLayer::handleMoveSprite(Sprite* sprite, const Vec2& delta) {
    if (!sprite) return;
    moveSprite(sprite, delta);
    if (autoToggle) toggleWhenCrossingBar(sprite);
}

// The band tested grows with the bar, which prevents flicker at its edge. With a bar 200 high, a
// lowered one rises when the ornament reaches the bottom 50, and then lowers only once the
// ornament is clear of all 200.
void ChristmasHomeGiftSliderLayer::toggleWhenCrossingBar(Sprite* sprite) {
    const bool onBar = isSpriteOnSlider(sprite);
    if ((onBar && !raised) || (!onBar && raised)) toggleActive();
}

bool ChristmasHomeGiftSliderLayer::isSpriteOnSlider(Sprite* sprite) const {
    if (!sprite || !background) return false;
    const Size box = background->getBoundingBox().size;
    // The band is measured from the bottom of the window and follows the raised flag, not the
    // layer's momentary place, so the answer is the same while the bar is still sliding. Any
    // overlap counts.
    const Rect band(0.f, 0.f, box.width, raised ? box.height : box.height * 0.25f);
    return band.intersectsRect(windowBox(sprite));
}

bool ChristmasHomeGiftSliderLayer::isPositionOnSlider(const Vec2& point) const {
    if (!background) return false;
    const Size box = background->getBoundingBox().size;
    const Rect band(0.f, 0.f, box.width, raised ? box.height : box.height * 0.25f);
    // The point is in the layer's space, which has moved up with a raised bar; adding the rise
    // gives the height in the window. With rest y 0 and raised y 150, a finger at window height
    // 180 arrives as 30 and is tested as 180.
    const Vec2 inWindow = raised ? Vec2(point.x, point.y + raisedPosition.y - restPosition.y) : point;
    return band.containsPoint(inWindow);
}

// True when the sprite's box overlaps that of any child of the home's menu, whether or not the
// child is visible.
bool ChristmasHomeGiftSliderLayer::isSpriteOnMenuItem(Sprite* sprite) const {
    if (!sprite || !homeMenu) return false;
    const Rect box = windowBox(sprite);
    for (Node* child : homeMenu->getChildren()) {
        if (windowBox(child).intersectsRect(box)) return true;
    }
    return false;
}

// Means something only when both nodes share a parent, because a's position and b's box are each
// given in the parent's space.
bool ChristmasHomeGiftSliderLayer::isSpritePosition(Node* a, Node* b) const {
    return a && b && b->getBoundingBox().containsPoint(a->getPosition());
}

// Moves the sprite only if it is in the ornament node at present, so a repeated call changes
// nothing; lowerSpriteBelowUI is the way back.
void ChristmasHomeGiftSliderLayer::raiseSpriteAboveUI(Sprite* sprite) {
    if (!sprite || !ornamentNode || !raisedOrnamentNode) return;
    if (sprite->getParent() == ornamentNode && sprite->getParent() != raisedOrnamentNode) {
        reparent(sprite, raisedOrnamentNode);
    }
}

void ChristmasHomeGiftSliderLayer::lowerSpriteBelowUI(Sprite* sprite) {
    if (!sprite || !ornamentNode || !raisedOrnamentNode) return;
    if (sprite->getParent() == raisedOrnamentNode && sprite->getParent() != ornamentNode) {
        reparent(sprite, ornamentNode);
    }
}

void ChristmasHomeGiftSliderLayer::startWobbleSprite(Sprite* sprite) {
    if (!sprite) return;
    // The sprite first turns upright, then the last step starts the swing, as an endless action
    // cannot itself be a step of a sequence that has to finish. Each round takes 0.4 seconds: 4
    // degrees one way, a pause, 4 degrees back, a pause, so the angle does not drift.
    sprite->runAction(Sequence::create(RotateTo::create(0.1f, 0.f), TZFuncHelper::create([sprite] {
                                           sprite->runAction(RepeatForever::create(Sequence::create(
                                               RotateBy::create(0.1f, -4.f), RotateBy::create(0.1f, 0.f),
                                               RotateBy::create(0.1f, 4.f), RotateBy::create(0.1f, 0.f), nullptr)));
                                       }),
                                       nullptr));
}

// Ends every action of the sprite, not the wobble alone, so any movement meant to last must be
// started after this call.
void ChristmasHomeGiftSliderLayer::stopWobbleSprite(Sprite* sprite) {
    if (!sprite) return;
    sprite->setRotation(0.f);
    sprite->stopAllActions();
}

void ChristmasHomeGiftSliderLayer::setNodeInvisible(Node* node) {
    if (node) node->setVisible(false);
}

// An icon and its moveable picture are paired by tag alone, so tags must be unique within each
// list; null when there is no partner.
Sprite* ChristmasHomeGiftSliderLayer::getMatchingMoveableOrnamentForStaticOrnament(Sprite* sprite) const {
    if (!sprite) return nullptr;
    for (Ref* object : *moveableOrnaments) {
        auto* ornament = static_cast<Sprite*>(object);
        if (ornament->getTag() == sprite->getTag()) return ornament;
    }
    return nullptr;
}

Sprite* ChristmasHomeGiftSliderLayer::getMatchingStaticOrnamentForMoveableOrnament(Sprite* sprite) const {
    if (!sprite) return nullptr;
    for (Ref* object : *staticOrnaments) {
        auto* icon = static_cast<Sprite*>(object);
        if (icon->getTag() == sprite->getTag()) return icon;
    }
    return nullptr;
}
