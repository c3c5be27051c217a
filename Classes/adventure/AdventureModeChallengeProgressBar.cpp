/*
 * Shows how far a challenge has come: a gauge that fills upwards with bubbles and a spark, a
 * counter, a medal and a touch item that calls a registered target. create builds the pictures but
 * attaches nothing; show adds the bar to its stage node, or hides it for a bonus score challenge.
 * New counts come in through updateProgress, which stores _percentage and sets _ready only when it
 * changed. updateProgressBar does nothing without _ready, so an unchanged count does not restart
 * the animation.
 */
#include "adventure/AdventureModeChallengeProgressBar.h"

#include <cstdio>
#include <new>

#include "actions/Actions.h"
#include "adventure/AdventureModeBonusScoreChallenge.h"
#include "adventure/AdventureModeEventCountChallenge.h"
#include "adventure/AdventureModeFindItemChallenge.h"
#include "adventure/AdventureModeSymbolCountChallenge.h"
#include "base/Director.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "machines/hosts/GameBoardStage.h"
#include "machines/reels/BarStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/ProgressTimer.h"
#include "nodes/RGBAProtocol.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kTouchPriority = -259;

std::string image(const std::string& name) {
    return Tools::imageNameByStageWithStage(name, AdventureModeChallengeProgressBar::kAssetStage);
}

// 3 of 4 gives 75. A target of 0 or less counts as reached, which also avoids a division by zero.
// The result is not capped: 5 of 4 gives 125.
float percentOf(int count, int target) {
    if (target <= 0) return 100.f;
    return static_cast<float>(count) / static_cast<float>(target) * 100.f;
}

std::string countText(int count, int target) {
    // Large enough for two ints of 11 characters each, the slash and the closing zero, 24 in all.
    char text[32];
    std::snprintf(text, sizeof text, "%d/%d", count, target);
    return text;
}

// A node's position is given in its parent's space, so the parent does the conversion; a node
// without a parent is taken as already in world space.
Vec2 worldPositionOf(const Node* node) {
    if (!node) return Vec2::ZERO;
    return node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

// A picture of the bar; a missing one is logged and left out.
Sprite* picture(const std::string& path) {
    Sprite* sprite = Sprite::create(path);
    if (!sprite) SmartLogger::log("AdventureModeChallengeProgressBar - no picture %s", path.c_str());
    return sprite;
}

// Skips a missing picture, so the layout can call it without checks. A horizontal scale of -1
// flips the picture left to right.
void place(Node* parent, Sprite* sprite, const Vec2& position, bool mirrored) {
    if (!sprite) return;
    sprite->setPosition(position);
    if (mirrored) sprite->setScaleX(-1.f);
    parent->addChild(sprite);
}

// A missing picture counts with a default Size, so the positions derived from it can still be
// computed.
Size sizeOf(const Node* node) {
    return node ? node->getContentSize() : Size();
}

}  // namespace

// The bar is returned even when show hides it or finds no stage; null comes back only when create
// failed.
AdventureModeChallengeProgressBar* AdventureModeChallengeProgressBar::showAsChildOfNode(
    Node* node, AdventureModeChallenge* challenge, int index, const std::string& mapTag) {
    AdventureModeChallengeProgressBar* bar = create(node, challenge, index, mapTag);
    if (bar) bar->show();
    return bar;
}

AdventureModeChallengeProgressBar* AdventureModeChallengeProgressBar::create(Node* node,
                                                                             AdventureModeChallenge* challenge,
                                                                             int index, const std::string& mapTag) {
    auto* bar = new (std::nothrow) AdventureModeChallengeProgressBar();
    if (bar && bar->initAsChildOfNode(node, challenge, index, mapTag)) {
        // Autoreleased only after a successful init, so the failure path below may delete the
        // object directly.
        bar->autorelease();
        return bar;
    }
    delete bar;
    return nullptr;
}

// Both were retained by this object, in registerOnButtonTarget and initAsChildOfNode.
AdventureModeChallengeProgressBar::~AdventureModeChallengeProgressBar() {
    QX_SAFE_RELEASE_NULL(_target);
    QX_SAFE_RELEASE_NULL(_challenge);
}

// The members are filled before buildLayout, which reads the mark, the map tag and the scale
// factor. A null challenge is accepted and gives mark 0.
bool AdventureModeChallengeProgressBar::initAsChildOfNode(Node* node, AdventureModeChallenge* challenge, int index,
                                                          const std::string& mapTag) {
    (void)index;
    if (!Layer::init()) return false;
    // Kept without a reference: as the parent it will hold the bar, and a reference back would
    // keep both alive.
    _stage = node;
    // Kept while the bar shows it: a reload of the map may let the collection go meanwhile.
    QX_SAFE_RETAIN(challenge);
    _challenge = challenge;
    _mapTag = mapTag;
    _mark = challenge ? challenge->getMark() : 0;
    _scaleFactor = Tools::isHighRes() ? 1.f : 0.5f;
    buildLayout();
    // Has to be set before the call below, which otherwise returns at once and leaves gauge and
    // bubbles unplaced. This first draw is not animated.
    _ready = true;
    updateProgressBar(false);
    // The challenge's actual counts are read only in this later refresh; until then the counter
    // shows "0/0".
    scheduleOnce(schedule_selector(AdventureModeChallengeProgressBar::onFirstRefresh), kFirstRefreshSeconds);
    return true;
}

void AdventureModeChallengeProgressBar::buildLayout() {
    const Size window = Director::getInstance()->getWinSize();
    // The bar's origin is put at the middle of the window, so the children's positions below are
    // offsets from the centre.
    setPosition(Vec2(window.width * 0.5f, window.height * 0.5f));

    // Every position follows from the background's and the pictures' sizes; the children go in the order of
    // drawing: background, the counter's plate, the touch item, gauge, bubbles, the gauge's frame, the frame,
    // the medal and the spark.
    _background = picture(image("progress_bg"));
    _frameBar = picture(image("adventure_map_progress_frame_bar"));
    _barFrame = picture(image("progress_bar-frame"));
    _frame = picture(image("progress_frame"));
    // The medal comes from the current map's pictures, while the other parts come from
    // kAssetStage.
    _medal = picture(Tools::imageNameByStageWithStage("progress_medal-" + getMarkImageNameForMark(_mark), _mapTag));
    const Size background = sizeOf(_background);
    // Subtracting half the window measures x from the left edge: a background 130 wide in a window
    // of 1000 lands at 100 - 500 = -400, which is 100 from the edge.
    const Vec2 backgroundAt(background.width / 1.3f - window.width * 0.5f, window.height / 4.8f);
    const Vec2 barFrameAt(backgroundAt.x, backgroundAt.y + 0.01f * sizeOf(_barFrame).height);

    place(this, _background, backgroundAt, true);
    place(this, _frameBar, Vec2(backgroundAt.x, backgroundAt.y - 1.2f * sizeOf(_frameBar).height), false);
    _counter =
        LabelBMFont::create("0/0", Tools::fontNameByStageWithStageWithNoCache("AdentureModeFontBig", kAssetStage));
    if (_counter) {
        // Gives 0.42 on high resolution screens and 0.21 on others.
        _counter->setScale(0.42f * _scaleFactor);
        if (Texture2D* texture = _counter->getTexture()) texture->setAntiAliasTexParameters();
        // As a child of the plate the counter is placed in the plate's own coordinates. Without
        // the plate it goes on the bar itself, at the background's centre.
        if (_frameBar) {
            const Size plate = _frameBar->getContentSize();
            _counter->setPosition(Vec2(plate.width * 0.5f, plate.height * 0.29f));
            _frameBar->addChild(_counter);
        } else {
            _counter->setPosition(backgroundAt);
            addChild(_counter);
        }
    }

    // The item has no picture of its own; it takes the background's size and place, so touching
    // the background triggers onButton.
    _touchItem = MenuItem::create(this, menu_selector(AdventureModeChallengeProgressBar::onButton));
    if (_touchItem) {
        _touchItem->setTag(kTouchItemTag);
        _touchItem->setContentSize(background);
        _touchItem->setPosition(backgroundAt);
        _menu = Menu::createWithItem(_touchItem);
        if (_menu) {
            // With the menu at the origin, the item's position means the same as in the bar's own
            // coordinates.
            _menu->setPosition(Vec2::ZERO);
            _menu->setTouchPriority(kTouchPriority);
            addChild(_menu);
        }
    }

    if (Sprite* fill = Sprite::create(image("progress_bar"))) {
        _gauge = ProgressTimer::create(fill);
        if (_gauge) {
            _gauge->setType(ProgressTimer::Type::BAR);
            // The midpoint at the bottom and a change rate of 1 in height only make the gauge grow
            // upwards at full width.
            _gauge->setMidpoint(Vec2(0.f, 0.f));
            _gauge->setBarChangeRate(Vec2(0.f, 1.f));
            _gauge->setPosition(Vec2(barFrameAt.x, barFrameAt.y + 0.08f * sizeOf(_barFrame).height));
            addChild(_gauge);
        }
    }
    // If the gauge is missing, the particles are still placed, relative to the bar's frame.
    const Vec2 gaugeAt = _gauge ? _gauge->getPosition() : barFrameAt;
    const Vec2 gaugeBottom(gaugeAt.x, gaugeAt.y - 0.5f * sizeOf(_gauge).height);

    _bubbles = Tools::emitterByStageWithStage("ChallengeBarBubbles", kAssetStage);
    if (_bubbles) {
        _bubbles->setPosition(gaugeBottom);
        _bubbles->setScaleX(-1.f);
        _bubbles->setPosVar(Vec2(_bubbles->getPosVar().x, 0.f));
        // Both emitters are stopped at first; updateProgressBar starts them when it animates.
        _bubbles->stopSystem();
        addChild(_bubbles);
    }
    place(this, _barFrame, barFrameAt, false);
    place(this, _frame, backgroundAt, true);
    place(this, _medal, Vec2(backgroundAt.x, backgroundAt.y - 1.5f * sizeOf(_medal).height), false);

    _spark = Tools::emitterByStageWithStage("ChallengeBarSpark", kAssetStage);
    if (_spark) {
        _spark->setPosition(gaugeBottom);
        _spark->stopSystem();
        addChild(_spark);
    }
}

// Attaches the bar to the stage node and may be called again: a bar that already has a parent is
// not added twice.
void AdventureModeChallengeProgressBar::show() {
    // Such a bar is hidden and never attached here, though it is still a valid object for its
    // holder.
    if (_challenge && _challenge->getChallengeType() == AdventureModeChallengeTypeBonusScore) {
        setVisible(false);
        return;
    }
    if (!_stage) {
        SmartLogger::log("AdventureModeChallengeProgressBar::show - no machine screen");
        return;
    }
    if (!getParent()) _stage->addChild(this, kZOrder);
    // On these two kinds of stage the listed pictures are made see-through; the plate, the gauge
    // and the particles keep their opacity.
    if (dynamic_cast<GameBoardStage*>(_stage) || dynamic_cast<BarStage*>(_stage)) {
        for (Node* picture : std::initializer_list<Node*>{_background, _frame, _barFrame, _medal, _counter}) {
            // The cast gives null for a missing picture as well, so no separate check is needed.
            if (auto* rgba = dynamic_cast<RGBAProtocol*>(picture)) rgba->setOpacity(kSeeThroughOpacity);
        }
    }
}

void AdventureModeChallengeProgressBar::registerOnButtonTarget(Ref* target, SEL_CallFunc function) {
    // Retained before the old one is released, so registering the same target again cannot destroy
    // it in between. A null target switches the button off.
    QX_SAFE_RETAIN(target);
    QX_SAFE_RELEASE(_target);
    _target = target;
    _function = function;
}

void AdventureModeChallengeProgressBar::onButton(Ref*) {
    // Through copies: GCC 12's undefined-behaviour checks miscompile the call made straight on the members.
    Ref* target = _target;
    const SEL_CallFunc function = _function;
    if (target && function) (target->*function)();
}

// Returns false and leaves the text alone for other kinds, bonus score among them, and for null,
// since a dynamic_cast of null gives null.
bool AdventureModeChallengeProgressBar::counterTextFor(const AdventureModeChallenge* challenge, std::string& text) {
    if (auto* events = dynamic_cast<const AdventureModeEventCountChallenge*>(challenge)) {
        text = countText(events->getEventCount(), events->getTargetEventCount());
        return true;
    }
    if (auto* symbols = dynamic_cast<const AdventureModeSymbolCountChallenge*>(challenge)) {
        text = countText(symbols->getSymbolCount(), symbols->getTargetSymbolCount());
        return true;
    }
    if (auto* items = dynamic_cast<const AdventureModeFindItemChallenge*>(challenge)) {
        // The target is the number of entries in the dictionary; a challenge without one counts as
        // having 0.
        const int entries = items->getItemsFound() ? static_cast<int>(items->getItemsFound()->count()) : 0;
        text = countText(items->getNumberOfItemsFound(), entries);
        return true;
    }
    return false;
}

// Covers the same kinds as counterTextFor and also bonus score, measured against the score to
// beat. Null or an unknown kind gives 0.
float AdventureModeChallengeProgressBar::percentageFor(const AdventureModeChallenge* challenge) {
    if (auto* events = dynamic_cast<const AdventureModeEventCountChallenge*>(challenge))
        return percentOf(events->getEventCount(), events->getTargetEventCount());
    if (auto* symbols = dynamic_cast<const AdventureModeSymbolCountChallenge*>(challenge))
        return percentOf(symbols->getSymbolCount(), symbols->getTargetSymbolCount());
    if (auto* items = dynamic_cast<const AdventureModeFindItemChallenge*>(challenge)) {
        const int entries = items->getItemsFound() ? static_cast<int>(items->getItemsFound()->count()) : 0;
        return percentOf(items->getNumberOfItemsFound(), entries);
    }
    if (auto* bonus = dynamic_cast<const AdventureModeBonusScoreChallenge*>(challenge))
        return percentOf(bonus->getScore(), bonus->getScoreToBeat());
    return 0.f;
}

void AdventureModeChallengeProgressBar::updateProgress() {
    // Cleared first, so the call at the end is a no-op unless the percentage below turns out to be
    // new. Going from 3 to 4 of 10 moves it from 30 to 40 and animates.
    _ready = false;
    if (!_challenge) return;
    std::string text;
    // The text is set whether or not the percentage changed.
    if (counterTextFor(_challenge, text) && _counter) _counter->setString(text);
    const float percentage = percentageFor(_challenge);
    // Exact comparison is enough here: the same counts always give the same float.
    if (percentage != _percentage) {
        _percentage = percentage;
        _ready = true;
    }
    updateProgressBar(true);
}

// Brings gauge, spark and bubbles to _percentage, either at once or over kMoveSeconds.
void AdventureModeChallengeProgressBar::updateProgressBar(bool animated) {
    if (!_ready || !_gauge) return;
    const Vec2 gauge = _gauge->getPosition();
    const Size size = _gauge->getContentSize();
    const float p = _percentage;
    // The level's height measured from the gauge's centre: at 25 percent of a gauge 200 high,
    // (0.25 - 0.5) x 200 = -50, which is 50 above the bottom.
    const Vec2 top(gauge.x, gauge.y + (p / 100.f - 0.5f) * size.height);
    if (animated) {
        ++_animationCount;
        // A move still under way is dropped, so two animations never pull at the gauge together.
        // The new one starts from the height reached so far.
        _gauge->stopAllActions();
        _gauge->runAction(ProgressTo::create(kMoveSeconds, p));
        if (_bubbles) _bubbles->resetSystem();
        if (_spark) {
            _spark->resetSystem();
            _spark->stopAllActions();
            ParticleSystemQuad* spark = _spark;
            // The spark climbs in step with the gauge and stops emitting on arrival. The plain
            // pointer is good for the callback because the action runs on the spark itself.
            _spark->runAction(Sequence::create(MoveTo::create(kMoveSeconds, top),
                                               CallFunc::create([spark] { spark->stopSystem(); }), nullptr));
        }
    } else {
        _gauge->setPercentage(p);
        if (_spark) _spark->setPosition(top);
    }
    if (_bubbles) {
        // The emitter sits in the middle of the filled part and spreads over it: at 50 percent of
        // 200 high it is 50 below the centre with a spread of 50 each way, so it covers the lower
        // 100.
        _bubbles->setPosition(Vec2(gauge.x, gauge.y + (p / 200.f - 0.5f) * size.height));
        _bubbles->setPosVar(Vec2(size.width * p / 200.f, size.height * p / 200.f));
    }
}

void AdventureModeChallengeProgressBar::onFirstRefresh(float) {
    updateProgress();
}

// Affects only the touch item; the pictures stay as they are.
void AdventureModeChallengeProgressBar::setEnabledState(bool enabled) {
    if (_touchItem) _touchItem->setEnabled(enabled);
}

// Like setEnabledState it reaches only the touch item, so the bar itself is neither shown nor
// hidden.
void AdventureModeChallengeProgressBar::setVisibleState(bool visible) {
    if (_touchItem) _touchItem->setVisible(visible);
}

// Without a touch item it reports false, as does getVisibleState.
bool AdventureModeChallengeProgressBar::getEnabledState() const {
    return _touchItem && _touchItem->isEnabled();
}

bool AdventureModeChallengeProgressBar::getVisibleState() const {
    return _touchItem && _touchItem->isVisible();
}

Vec2 AdventureModeChallengeProgressBar::getBackgroundPosition() const {
    return worldPositionOf(_background);
}

// In world coordinates, so a caller can use it from another node; zero if the medal's picture is
// missing.
Vec2 AdventureModeChallengeProgressBar::getChallengeMarkPosition() const {
    return worldPositionOf(_medal);
}

std::string AdventureModeChallengeProgressBar::getMarkImageNameForMark(int mark) {
    // The leading colons select the free function; without them the method would call itself
    // without end.
    return ::getMarkImageNameForMark(mark);
}
