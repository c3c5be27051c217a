/*
 * Builds and runs one balance popup from construction to removal. The static show functions
 * construct it, initAsChildOfNode stores the figures and takes the holds, and initLoad builds the
 * nodes and ends in startShowing, at once or after the opening animation. From there a repeating
 * tick (update) and a single deadline action run side by side, and either one leads through
 * startClosing and close to callBackAndRemove. The shown values are the state they share: update
 * moves them, updateLabels writes them out. Flying sprites belong to the parent screen and not to
 * the popup, so they can finish after it has gone.
 */
#include "tools/BalanceTool.h"

#include <algorithm>
#include <cmath>
#include <new>
#include <string>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "nodes/LayerColor.h"
#include "nodes/Scene.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/PicturesAhead.h"
#include "renderer/Texture2D.h"
#include "sprites/Sprite.h"
#include "tools/RandomSource.h"
#include "tools/SoundHelper.h"
#include "tools/TZFuncHelper.h"
#include "tools/Tools.h"
#include "tools/ToolsHooks.h"

using namespace qx;

namespace {

constexpr const char* kFolder = "Others/BalanceTool/";
constexpr const char* kCoinPanel = "balanceTool";
constexpr const char* kGemPanel = "balanceTool_Gems";
constexpr const char* kBlackDiamondPanel = "balanceTool_BlackDiamond";
constexpr const char* kFlyingCoin = "balanceTool_coin";
constexpr const char* kFlyingBlackDiamond = "black_diamonds";
// Carries its whole path, so it goes straight to Tools::imageNameForName; image() would put the
// popup's folder in front of it.
constexpr const char* kFlyingGem = "Others/CurrencySymbols/gem";
constexpr const char* kFont = "LobbyFontBig";
constexpr const char* kShowSound = "Sound/AllSound/balance_tool_show_sound.mp3";
constexpr const char* kLandingSound = "Sound/StageSelect/coin_collect.mp3";
constexpr float kDimDuration = 0.5f;
constexpr float kDimOpacity = 150.f;
// The number fits this share of its own panel's width.
constexpr float kLabelWidthShare = 0.68f;

std::string image(const std::string& name) {
    return Tools::imageNameForName(std::string(kFolder) + name);
}

// Hands back the sprite it was given, so it can wrap a create call; a sprite that failed to load
// passes through as null. The setting is made on the texture, so it holds for everything else that
// draws from the same one.
Sprite* antialiased(Sprite* sprite) {
    if (sprite && sprite->getTexture()) sprite->getTexture()->setAntiAliasTexParameters();
    return sprite;
}

// The screens whose own coordinates start at the window's left edge rather than the content area's.
bool isFullWindowScreen(Node* parent) {
    return ToolsHooks::get().isSlotStage(parent);
}

// What the popups show, held from the end of one to the next whatever screen comes between: other screens show
// the same symbols and font and let them go, and the lobby's purge drops what is only preloaded. Never
// destroyed: the popup may come until the process ends.
PicturesAhead& heldForTheNextPopup() {
    static auto* held = new PicturesAhead();
    return *held;
}

// Panel and number are hidden by opacity and not removed, so every currency keeps its nodes in
// every mode. Either one may be null after a failed load.
void setOpacityOf(Sprite* panel, LabelBMFont* label, GLubyte opacity) {
    if (panel) panel->setOpacity(opacity);
    if (label) label->setOpacity(opacity);
}

}  // namespace

// Must name every picture that initLoad and shootCoinsAtBalance load. One added there and not here
// still shows, but is not decoded ahead for the next popup.
std::vector<std::string> BalanceTool::pictures() {
    return {image(kCoinPanel),  image(kGemPanel),           image(kBlackDiamondPanel),
            image(kFlyingCoin), image(kFlyingBlackDiamond), Tools::imageNameForName(kFlyingGem)};
}

std::string BalanceTool::font() {
    return Tools::fontNameForName(kFont);
}

BalanceTool* BalanceTool::showAsChildOfCurrentSceneWithPosition(Vec2 panelPoint, Vec2 sourcePoint, float duration,
                                                                double coinsBefore, double coinsAfter,
                                                                long long gemsBefore, long long gemsAfter,
                                                                long long blackDiamondsBefore,
                                                                long long blackDiamondsAfter, unsigned int options,
                                                                Node* target, SEL_CallFunc selector) {
    Scene* scene = Director::getInstance()->getRunningScene();
    // The count is checked first because the first child is taken by index below.
    if (!scene || scene->getChildrenCount() == 0) {
        SmartLogger::log("BalanceTool::showAsChildOfCurrentSceneWithPosition - no screen to show on");
        return nullptr;
    }
    return showAsChildOfNode(scene->getChildren()[0], kSceneZOrder, panelPoint, sourcePoint, duration, coinsBefore,
                             coinsAfter, gemsBefore, gemsAfter, blackDiamondsBefore, blackDiamondsAfter, options,
                             target, selector);
}

BalanceTool* BalanceTool::showAsChildOfNode(Node* parent, Vec2 panelPoint, Vec2 sourcePoint, float duration,
                                            double coinsBefore, double coinsAfter, long long gemsBefore,
                                            long long gemsAfter, long long blackDiamondsBefore,
                                            long long blackDiamondsAfter, unsigned int options, Node* target,
                                            SEL_CallFunc selector) {
    BalanceTool* tool =
        createAsChildOfNode(parent, panelPoint, sourcePoint, duration, coinsBefore, coinsAfter, gemsBefore, gemsAfter,
                            blackDiamondsBefore, blackDiamondsAfter, options, target, selector);
    // After show() the parent holds the popup as its child. The returned pointer is not an extra
    // hold, so a caller that keeps it must retain it or drop it before the popup closes.
    if (tool) tool->show();
    return tool;
}

BalanceTool* BalanceTool::showAsChildOfNode(Node* parent, int zOrder, Vec2 panelPoint, Vec2 sourcePoint, float duration,
                                            double coinsBefore, double coinsAfter, long long gemsBefore,
                                            long long gemsAfter, long long blackDiamondsBefore,
                                            long long blackDiamondsAfter, unsigned int options, Node* target,
                                            SEL_CallFunc selector) {
    BalanceTool* tool =
        createAsChildOfNode(parent, panelPoint, sourcePoint, duration, coinsBefore, coinsAfter, gemsBefore, gemsAfter,
                            blackDiamondsBefore, blackDiamondsAfter, options, target, selector);
    if (tool) tool->show(zOrder);
    return tool;
}

BalanceTool* BalanceTool::createAsChildOfNode(Node* parent, Vec2 panelPoint, Vec2 sourcePoint, float duration,
                                              double coinsBefore, double coinsAfter, long long gemsBefore,
                                              long long gemsAfter, long long blackDiamondsBefore,
                                              long long blackDiamondsAfter, unsigned int options, Node* target,
                                              SEL_CallFunc selector) {
    BalanceTool* tool = new (std::nothrow) BalanceTool();
    if (tool &&
        tool->initAsChildOfNode(parent, panelPoint, sourcePoint, duration, coinsBefore, coinsAfter, gemsBefore,
                                gemsAfter, blackDiamondsBefore, blackDiamondsAfter, options, target, selector)) {
        // The caller gets an autoreleased object: one that is neither shown nor retained is freed
        // when the pool drains.
        tool->autorelease();
        return tool;
    }
    // Reached with null when the allocation failed, which delete accepts, or with a half-built
    // popup, whose destructor gives back whatever the init had already retained.
    delete tool;
    return nullptr;
}

bool BalanceTool::initAsChildOfNode(Node* parent, Vec2 panelPoint, Vec2 sourcePoint, float duration, double coinsBefore,
                                    double coinsAfter, long long gemsBefore, long long gemsAfter,
                                    long long blackDiamondsBefore, long long blackDiamondsAfter, unsigned int options,
                                    Node* target, SEL_CallFunc selector) {
    if (!parent) {
        SmartLogger::log("BalanceTool::initAsChildOfNode - no parent");
        return false;
    }
    if (!ModalLayer::init()) return false;
    parentNode = parent;
    // From show() on, parent and popup hold each other. cleanup() breaks that circle, so an
    // override or a new way out must still reach it.
    parentNode->retain();
    this->panelPoint = panelPoint;
    this->sourcePoint = sourcePoint;
    // The count divides by the duration: without a positive one every tick closes the whole gap.
    if (!(duration > 0.f) || !std::isfinite(duration)) {
        SmartLogger::log("BalanceTool::initAsChildOfNode - duration %f is not positive, counting at once", duration);
        // Zero is the agreed value for "no division": update tests for it and then takes the whole
        // gap as its step, and the deadline in startShowing has no delay.
        duration = 0.f;
    }
    this->duration = duration;
    this->coinsBefore = coinsBefore;
    this->coinsAfter = coinsAfter;
    this->gemsBefore = gemsBefore;
    this->gemsAfter = gemsAfter;
    this->blackDiamondsAfter = blackDiamondsAfter;
    this->options = options;
    // Counting starts from the old balances. The old black-diamond balance is kept nowhere else,
    // so after the first step it can no longer be read back.
    shownCoins = coinsBefore;
    shownGems = gemsBefore;
    shownBlackDiamonds = blackDiamondsBefore;
    // Both halves are needed: a target without a selector, or the reverse, is neither stored nor
    // retained, and the popup then closes without calling anyone.
    if (target && selector) {
        callbackTarget = target;
        callbackTarget->retain();
        callbackSelector = selector;
    }
    // Comes last because it reads the options, the points, the parent and the shown values set
    // above, and may go straight on into startShowing.
    initLoad();
    return true;
}

// Matters for a popup that was built but never shown, where no clean-up ran. After cleanup() both
// pointers are null, so nothing is released twice.
BalanceTool::~BalanceTool() {
    if (parentNode) parentNode->release();
    if (callbackTarget) callbackTarget->release();
}

void BalanceTool::holdPicturesForTheNextPopup() {
    // The next popup may come from any screen at any collect (a few small pictures, and the font the lobby shows
    // too). Asked for again at each call: after a reset of the texture cache they are new ones.
    std::vector<std::string> kept = pictures();
    // The font's page pictures are added to the list, since the number needs them as much as the
    // panels need theirs.
    BMFontConfiguration::addPagePicturesOf(kept, font());
    PicturesAhead& held = heldForTheNextPopup();
    // The old holds go before the new ones are taken, so the set does not grow from popup to
    // popup. During cleanup() the closing popup's own sprites bridge the moment between the two
    // calls.
    held.letGo();
    held.decode(kept);
}

void BalanceTool::cleanup() {
    ModalLayer::cleanup();
    holdPicturesForTheNextPopup();  // while this popup's own still hold them
    // Removed with clean-up (closed, or its screen went first): the call is cancelled and the holds end, so
    // a screen that closes under the popup is not kept alive by it.
    if (callbackTarget) callbackTarget->release();
    callbackTarget = nullptr;
    callbackSelector = nullptr;
    if (parentNode) parentNode->release();
    // With no parent left, show() and shootCoinsAtBalance return at once, so a popup that has been
    // cleaned up cannot be shown again.
    parentNode = nullptr;
}

void BalanceTool::show() {
    // Does nothing when the popup already hangs somewhere, so a second call cannot add it twice.
    if (getParent() || !parentNode) return;
    parentNode->addChild(this);
}

void BalanceTool::show(int zOrder) {
    if (getParent() || !parentNode) return;
    parentNode->addChild(this, zOrder);
}

void BalanceTool::initLoad() {
    closed = false;
    shot = false;

    if (has(DIM_SCREEN)) {
        // The overlay is a child of the popup but not of panelGroup, so the opening and closing
        // scales leave it alone.
        dimOverlay = Tools::initOpaqueBGEffectModalLayer(this, kDimDuration, kDimOpacity);
        if (dimOverlay && !isFullWindowScreen(parentNode))
            dimOverlay->setPositionX(dimOverlay->getPositionX() - Tools::getLeftMargin());
    }

    // Holds panels, numbers and emitters together, so one scale or one shift moves them all. Its
    // position is also where the flying currency lands.
    panelGroup = Node::create();
    panelGroup->setPosition(panelPoint);
    addChild(panelGroup);

    coinPanel = antialiased(Sprite::create(image(kCoinPanel)));
    gemPanel = antialiased(Sprite::create(image(kGemPanel)));
    blackDiamondPanel = antialiased(Sprite::create(image(kBlackDiamondPanel)));
    for (Sprite* panel : {coinPanel, gemPanel, blackDiamondPanel}) {
        if (panel) panelGroup->addChild(panel, 1);
    }
    if (!coinPanel) SmartLogger::log("BalanceTool::initLoad - no coin panel");

    // All three numbers and both sideways shifts are measured from the coin panel, even in the
    // modes that hide it. Without that panel the box is empty, the numbers sit at the group's
    // centre and the shifts are zero.
    const Rect box = coinPanel ? coinPanel->boundingBox() : Rect();
    // Right of and below the centre: a panel of 400 by 100 puts the number at (40, -10).
    const Vec2 labelPoint(0.1f * box.size.width, -0.1f * box.size.height);
    const std::string labelFont = font();
    coinLabel = LabelBMFont::create("0", labelFont);
    gemLabel = LabelBMFont::create("0", labelFont);
    blackDiamondLabel = LabelBMFont::create("0", labelFont);
    for (LabelBMFont* label : {coinLabel, gemLabel, blackDiamondLabel}) {
        if (!label) continue;
        if (label->getTexture()) label->getTexture()->setAntiAliasTexParameters();
        label->setPosition(labelPoint);
        panelGroup->addChild(label, 2);
    }
    if (!coinLabel) SmartLogger::log("BalanceTool::initLoad - no label font %s", labelFont.c_str());

    // Coins are the default view. The two modes below reverse it by making their own pair opaque
    // and the coin pair transparent.
    setOpacityOf(gemPanel, gemLabel, 0);
    setOpacityOf(blackDiamondPanel, blackDiamondLabel, 0);
    if (has(GEM_MODE)) {
        setOpacityOf(gemPanel, gemLabel, 255);
        setOpacityOf(coinPanel, coinLabel, 0);
        // The group moves right by a share of the coin panel's width: with a width of 200 this is
        // 220, and 70 in black-diamond mode.
        panelGroup->setPositionX(panelGroup->getPositionX() + 1.1f * box.size.width);
    }
    if (has(BLACK_DIAMOND_MODE)) {
        setOpacityOf(blackDiamondPanel, blackDiamondLabel, 255);
        setOpacityOf(coinPanel, coinLabel, 0);
        panelGroup->setPositionX(panelGroup->getPositionX() + 0.35f * box.size.width);
    }
    // Writes the starting balances before anything is drawn, in place of the "0" the labels were
    // created with.
    updateLabels();

    if (has(OPEN_ANIMATION)) {
        panelGroup->setScale(0.01f);
        // Counting waits for the opening: 0.5 s of scaling and a 0.1 s pause come before
        // startShowing, and the duration is measured only from there.
        panelGroup->runAction(Sequence::create(EaseBackOut::create(ScaleTo::create(0.5f, 1.f)), DelayTime::create(0.1f),
                                               CallFunc::create(this, callfunc_selector(BalanceTool::startShowing)),
                                               nullptr));
    } else {
        // Runs while the popup is still being built, before show() has added it anywhere, so
        // startShowing and what it calls must use parentNode and not getParent().
        startShowing();
    }
}

// Refreshes all three numbers, the transparent ones too, so it does not depend on the mode.
void BalanceTool::updateLabels() {
    ResourceManager* format = ResourceManager::sharedResourceManager();
    struct Shown {
        LabelBMFont* label;
        Sprite* panel;
        std::string text;
    };
    const Shown shown[] = {
        {coinLabel, coinPanel, format->returnDoubleThousandCommaStringNoPoint(shownCoins)},
        {gemLabel, gemPanel, format->returnLongThousandCommaStringNotCurrency(shownGems)},
        {blackDiamondLabel, blackDiamondPanel, format->returnLongThousandCommaStringNotCurrency(shownBlackDiamonds)},
    };
    for (const Shown& s : shown) {
        if (!s.label) continue;
        s.label->setString(s.text);
        // The scale is worked out after the text is set, because the width depends on the digits
        // and grows as the count does. A panel 300 wide leaves the number 204.
        const float panelWidth = s.panel ? s.panel->getContentSize().width : 0.f;
        s.label->setScale(Tools::getLabelScaleByContainerMaxWidth(kLabelWidthShare * panelWidth, s.label, false));
    }
}

void BalanceTool::startShowing() {
    if (has(SHOW_SOUND)) getSharedSoundHelper()->playEffect(kShowSound);
    startEmitters();
    // The deadline runs on the popup itself, where update can cancel it with stopAllActions. With
    // a duration of 3 and every animation on, the popup lasts at most about 6.1 s: 0.6 opening, 3
    // counting, 2 pulsing and 0.5 closing.
    runAction(Sequence::create(DelayTime::create(duration),
                               CallFunc::create(this, callfunc_selector(BalanceTool::startClosing)), nullptr));
    schedule(schedule_selector(BalanceTool::update), kTickInterval);
}

void BalanceTool::startEmitters() {
    const float panelWidth = coinPanel ? coinPanel->boundingBox().size.width : 0.f;
    auto start = [this](const char* name, float x) -> ParticleSystemQuad* {
        ParticleSystemQuad* emitter = Tools::emitterForName(name);
        if (!emitter) {
            SmartLogger::log("BalanceTool::startEmitters - no emitter %s", name);
            return nullptr;
        }
        emitter->setPosition(Vec2(x, 0.f));
        // The burst lasts as long as the counting may. The emitter then removes itself, and the
        // member pointers do not hold it, so they must not be followed after that time.
        emitter->setDuration(duration);
        emitter->setAutoRemoveOnFinish(true);
        // Grouped particles move with their emitter, so those already in the air follow the panel
        // group as it scales.
        emitter->setPositionType(ParticleSystem::PositionType::GROUPED);
        panelGroup->addChild(emitter);
        return emitter;
    };
    if (has(HAZE_PARTICLES)) hazeEmitter = start("BalanceToolNumberHaze", -0.1f * panelWidth);
    // Coins, gems and black diamonds share one pointer. With several of these options set all
    // their emitters run, and the pointer keeps the last one started.
    if (has(COIN_PARTICLES)) currencyEmitter = start("BalanceToolCoins", -0.36f * panelWidth);
    if (has(GEM_PARTICLES)) currencyEmitter = start("BalanceToolGems", -0.36f * panelWidth);
    if (has(BLACK_DIAMOND_PARTICLES)) currencyEmitter = start("BalanceToolBlackDiamonds", -0.36f * panelWidth);
    if (has(LIGHT_PARTICLES)) lightsEmitter = start("BalanceToolLights", -0.36f * panelWidth);
}

void BalanceTool::update(float /*dt*/) {
    // Tested before the step, so the final number stays on screen for one tick before the closing
    // starts.
    if (shownCoins == coinsAfter && shownGems == gemsAfter && shownBlackDiamonds == blackDiamondsAfter) {
        unscheduleAllSelectors();
        // Cancels the deadline from startShowing, which would otherwise start the closing a second
        // time.
        stopAllActions();
        startClosing();
        return;
    }

    double coinStep = coinsAfter - shownCoins;
    long long gemStep = gemsAfter - shownGems;
    long long diamondStep = blackDiamondsAfter - shownBlackDiamonds;
    if (duration > 0.f) {
        // A share of what is left, so the count slows down as it nears the target: from 0 to 1000
        // with a duration of 4 the shown values are 250, 437.5, 578.125 and so on.
        coinStep /= duration;
        // Rounding up keeps a gain moving by at least one for each tick. A gap of 10 with a
        // duration of 4 closes in steps of 3, 2, 2, 1, 1 and 1; rounding down would stop it at 3
        // left.
        gemStep = static_cast<long long>(std::ceil(static_cast<float>(gemStep) / duration));
        diamondStep = static_cast<long long>(std::ceil(static_cast<float>(diamondStep) / duration));
    }

    if (has(GEM_MODE) && !shot) {
        // Must run before the shown gems move on, so that the first tick measures the whole gain:
        // 7 gems send 7 sprites, 35 send 20. A gain of zero or less sends none.
        shootCoinsAtBalance(static_cast<int>(std::min(gemsAfter - shownGems, kMaxJewelFlights)));
        shot = true;
    }
    // Shares the flag with gem mode, so with both modes set only the gems' burst is fired.
    if (has(BLACK_DIAMOND_MODE) && !shot) {
        shootCoinsAtBalance(static_cast<int>(std::min(blackDiamondsAfter - shownBlackDiamonds, kMaxJewelFlights)));
        shot = true;
    }

    shownCoins += coinStep;
    shownGems += gemStep;
    shownBlackDiamonds += diamondStep;
    // Shares of a gap would take very long to reach the exact target that the test above asks for.
    // Once a step is under a hundredth of a coin the count jumps to the end; with a duration of 4
    // that is a gap below 0.04.
    if ((coinStep > 0.0 && coinStep < 0.01) || (coinStep < 0.0 && coinStep > -0.01)) shownCoins = coinsAfter;

    // Unlike the single burst of the jewel modes, this sends one more sprite with each tick for as
    // long as the count runs.
    if (has(COIN_FLIGHT)) shootCoinsAtBalance(1);
    updateLabels();
}

void BalanceTool::shootCoinsAtBalance(int count) {
    if (count < 1 || !parentNode) return;
    const Vec2 start = sourcePoint - getPosition();
    const Vec2 end = panelGroup->getPosition();
    std::string file;
    // The order decides when several options are set: gem mode wins over coin flight, and coin
    // flight over black-diamond mode.
    if (has(GEM_MODE)) {
        file = Tools::imageNameForName(kFlyingGem);
    } else if (has(COIN_FLIGHT)) {
        file = image(kFlyingCoin);
    } else if (has(BLACK_DIAMOND_MODE)) {
        file = image(kFlyingBlackDiamond);
    } else {
        return;
    }
    for (int i = 0; i < count; ++i) {
        const uint32_t r = RandomSource::next();
        Sprite* sprite = antialiased(Sprite::create(file));
        if (!sprite) {
            SmartLogger::log("BalanceTool::shootCoinsAtBalance - cannot load %s", file.c_str());
            return;
        }
        sprite->setPosition(start);
        // Stays hidden until its own delay is over, so the waiting sprites do not lie in a heap at
        // the source.
        sprite->setVisible(false);
        sprite->setScale(0.7f);
        // Added to the parent at the popup's own z-order, so removing the popup does not cut a
        // flight short.
        parentNode->addChild(sprite, getZOrder());

        BezierConfig path;
        // Both control points lie to the right of the landing point and level with it, so each
        // sprite comes in sideways from the right wherever it started.
        path.controlPoint_1 = Vec2(end.x + 60.f, end.y);
        path.controlPoint_2 = Vec2(end.x + 20.f, end.y);
        path.endPosition = end;
        // The landing touches only the sprite, never the popup, which may be gone by then.
        sprite->runAction(Sequence::create(DelayTime::create(0.1f * static_cast<float>(i)), Show::create(),
                                           BezierTo::create(1.f / static_cast<float>(r % 5 + 1), path),
                                           TZFuncHelper::create(&BalanceTool::_shootCoinsAtBalanceCleanup), nullptr));
    }
}

void BalanceTool::_shootCoinsAtBalanceCleanup(Node* sprite) {
    if (!sprite) return;
    // Removal drops the parent's hold and stops the action that is making this call, so the sprite
    // is kept alive until the function returns.
    RefPtr<Node> self(sprite);
    getSharedSoundHelper()->playEffect(kLandingSound);
    sprite->removeFromParentAndCleanup(true);
}

void BalanceTool::startClosing() {
    // When the deadline came first the count may still be short of the target, so the coins are
    // set to it here and written out before the pulse reads the label's scale.
    shownCoins = coinsAfter;
    updateLabels();
    if (has(PULSE_BEFORE_CLOSE) && coinLabel) {
        // The scale that fits the number into its panel is the base of the pulse, and each round
        // returns to it. Two rounds of 0.5 s down and 0.5 s up delay close() by 2 s.
        const float scale = coinLabel->getScale();
        ActionInterval* pulse =
            Sequence::create(ScaleTo::create(0.5f, scale * 0.95f), ScaleTo::create(0.5f, scale), nullptr);
        coinLabel->runAction(Sequence::create(Repeat::create(pulse, 2),
                                              CallFunc::create(this, callfunc_selector(BalanceTool::close)), nullptr));
    } else {
        close();
    }
}

void BalanceTool::close() {
    // A second arrival is possible: the deadline leaves the tick scheduled, and a later tick that
    // finds every target reached starts the closing again. The flag keeps the closing animation
    // and the removal to one run.
    if (closed) return;
    closed = true;
    if (dimOverlay) dimOverlay->setVisible(false);
    if (has(CLOSE_ANIMATION)) {
        panelGroup->runAction(Sequence::create(EaseBackIn::create(ScaleTo::create(0.5f, 0.01f)),
                                               CallFunc::create(this, callfunc_selector(BalanceTool::_closeCleanup)),
                                               nullptr));
    } else {
        callBackAndRemove();
    }
}

void BalanceTool::_closeCleanup() {
    callBackAndRemove();
}

void BalanceTool::callBackAndRemove() {
    RefPtr<BalanceTool> self(this);  // the removal must not free the popup under its own call
    if (callbackTarget && callbackSelector) {
        Node* target = callbackTarget;
        SEL_CallFunc selector = callbackSelector;
        // The fields are emptied before the call and the hold passes to the local pointer. If the
        // callback removes the popup, cleanup() finds nothing to release, and the target still
        // lives until the release below.
        callbackTarget = nullptr;
        callbackSelector = nullptr;
        (target->*selector)();
        target->release();
    }
    // Removal with clean-up leads to cleanup(), which lets the parent go and takes the picture
    // holds for the next popup.
    removeFromParentAndCleanup(true);
}
