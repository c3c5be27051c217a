/*
 * Guides a new player through a lobby screen, a machine screen and a run of tooltips, each drawn
 * in a fresh _screen node. A start method picks the step and queues showNextScreen, which builds
 * that step's screen and moves _step on to the next one. A tap in the lobby calls the lobby
 * listener and removes the layer; a tap on the machine screen calls the machine listener and goes
 * on to the tooltips, which remove the layer when they are done. _inputArmed lets one tap through
 * per screen.
 */
#include "tools/FirstExperienceFilterLobbyNewUsers.h"

#include <new>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "renderer/TextureCache.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string guidancePicture(const std::string& name) {
    return Tools::imageNameForName("Others/FirstExperience/" + name);
}

// The guidance pictures; an empty sprite of a nominal size where one is not in the package, so the layout
// keeps its proportions.
Sprite* guidanceSprite(const std::string& name, const Size& fallback) {
    Sprite* sprite = Sprite::create(Tools::imageNameForName("Others/FirstExperience/" + name));
    if (!sprite) {
        sprite = Sprite::create();
        if (sprite) sprite->setContentSize(fallback);
    }
    return sprite;
}

// The offsets wx and hy are counted in the picture's own width and height from the window's
// centre, so the layout follows the size of the art.
struct Tooltip {
    const char* image;
    Vec2 anchor;
    float wx, hy;  // position: (W/2 + w x wx, H/2 + h x hy)
};

// Shown in this order, one at a time. In a 960 x 640 window, a 240 x 120 picture in the first row
// has its anchor point at (480 + 180, 320 + 168) = (660, 488).
const Tooltip kTooltips[4] = {
    {"first_experience_new_tooltip_levelup", Vec2(0.9f, 0.95f), 0.75f, 1.4f},
    {"first_experience_new_tooltip_bet", Vec2(0.2f, 0.05f), -0.85f, -1.45f},
    {"first_experience_new_tooltip_coin_store", Vec2(0.6f, 0.95f), -0.75f, 1.55f},
    {"first_experience_new_tooltip_menu", Vec2(0.9f, 0.95f), 1.4f, 1.55f},
};

}  // namespace

FirstExperienceFilterLobbyNewUsers* FirstExperienceFilterLobbyNewUsers::create() {
    auto* layer = new (std::nothrow) FirstExperienceFilterLobbyNewUsers();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

bool FirstExperienceFilterLobbyNewUsers::init() {
    if (!ModalLayer::init()) return false;
    _inputArmed = false;
    _screen = nullptr;
    _target = nullptr;
    return true;
}

void FirstExperienceFilterLobbyNewUsers::registerSelectorsForStageSelect(Ref* target, SEL_CallFunc selector) {
    // Both registrations share one target while the selectors are separate, so the later call
    // decides which object either selector is called on. The target is not retained and must still
    // be alive when the player taps.
    _target = target;
    _lobbySelector = selector;
}

void FirstExperienceFilterLobbyNewUsers::registerSelectorsForBaseStage(Ref* target, SEL_CallFunc selector) {
    _target = target;
    _machineSelector = selector;
}

void FirstExperienceFilterLobbyNewUsers::startFirstExperienceOnStageSelectLobby() {
    _step = kLobbyStep;
    // The lobby screen comes a frame later, over a lobby already running: its pictures are decoded off the
    // game thread meanwhile, as the machine's are.
    TextureCache::getInstance()->preloadImages({guidancePicture("first_experience_new_screen_0_arrow"),
                                                guidancePicture("first_experience_new_screen_0_title")});
    // Queued as an action, not called directly, so whatever the opener sets on the layer before
    // the next action step, such as the target position, is still used.
    runAction(Sequence::create(
        CallFunc::create(this, callfunc_selector(FirstExperienceFilterLobbyNewUsers::showNextScreen)), nullptr));
}

void FirstExperienceFilterLobbyNewUsers::startFirstExperienceOnMachine() {
    _step = kMachineStep;
    // The machine screen comes a frame later, inside the machine's transition, and the tooltips after the
    // first spin: their pictures are decoded off the game thread meanwhile.
    std::vector<std::string> pictures;
    for (const char* name : {"first_experience_new_screen_1_bg", "first_experience_new_screen_1_arrow",
                             "first_experience_new_screen_1_title"}) {
        pictures.push_back(guidancePicture(name));
    }
    // The tooltips are loaded along with the screen because no later step preloads them.
    for (const Tooltip& tip : kTooltips) pictures.push_back(guidancePicture(tip.image));
    TextureCache::getInstance()->preloadImages(pictures);
    runAction(Sequence::create(
        CallFunc::create(this, callfunc_selector(FirstExperienceFilterLobbyNewUsers::showNextScreen)), nullptr));
}

void FirstExperienceFilterLobbyNewUsers::showNextScreen() {
    _inputArmed = false;
    if (_screen && _screen->getParent()) _screen->removeFromParentAndCleanup(true);
    // Both pointed into the screen just removed, so they are cleared before anything can use them.
    _arrow = nullptr;
    _tapTarget = nullptr;
    _screen = Node::create();
    addChild(_screen, 1);
    switch (_step) {
        case kTooltipsStep:
            // The machine is played under the tooltips.
            setTouchEnabled(false);
            // The modal layer's blocker has to go as well as its own touch handling, so that
            // touches can get through to the machine.
            if (blockerItem && blockerItem->getParent()) blockerItem->removeFromParentAndCleanup(true);
            blockerItem = nullptr;
            scheduleInformativePopups();
            return;
        case kMachineStep:
            buildMachineScreen();
            // Armed only when the screen is complete. _step already names the following screen
            // here, so the next call to showNextScreen continues from there.
            _inputArmed = true;
            _step = kTooltipsStep;
            return;
        case kLobbyStep:
            buildLobbyScreen();
            _inputArmed = true;
            _step = kMachineStep;
            return;
        default:
            return;
    }
}

void FirstExperienceFilterLobbyNewUsers::addTapTarget(const Size& size, const Vec2& position, SEL_MenuHandler handler) {
    // An item without a picture: the player sees the arrow and title, and this only takes the tap.
    // With its menu at the origin, the position is in the screen node's coordinates, and order 3
    // puts it above the art.
    _tapTarget = MenuItem::create(this, handler);
    _tapTarget->setContentSize(size);
    _tapTarget->setPosition(position);
    Menu* menu = Menu::createWithItem(_tapTarget);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    _screen->addChild(menu, 3);
}

void FirstExperienceFilterLobbyNewUsers::buildLobbyScreen() {
    const Size window = Director::getInstance()->getWinSize();
    const float margin = Tools::getLeftMargin();
    // The arrow comes first because its size sets the scale for the spotlight, the title and the
    // tap area.
    _arrow = guidanceSprite("first_experience_new_screen_0_arrow", Size(80.f, 80.f));
    const Size a = _arrow->getContentSize();

    auto* spotlight = new (std::nothrow) CShadowLayer();
    if (spotlight && spotlight->init()) {
        spotlight->autorelease();
        // The layer is shifted left by the margin, so the focus can be given as the unshifted
        // target position; the arrow below subtracts the same margin itself.
        spotlight->setPosition(Vec2(-margin, 0.f));
        spotlight->setFocusPos(_lobbyTargetPosition);
        spotlight->setFocusRadius(a.height * 1.65f);
        _screen->addChild(spotlight, 0);
        spotlight->show(true);
    } else {
        // Reached when the allocation or init fails; deleting a null pointer does nothing. The
        // guidance goes on without the spotlight.
        delete spotlight;
        SmartLogger::log("FirstExperienceFilterLobbyNewUsers::showNextScreen - no spotlight");
    }

    // With the target at x = 300, a margin of 20, an 80 x 80 arrow and a window 640 high, the
    // arrow stands at (360, 420).
    const Vec2 arrowAt(_lobbyTargetPosition.x + a.width - margin, window.height * 0.5f + a.height * 1.25f);
    _arrow->setPosition(arrowAt);
    // Drifts left by a fifth of its width and back, one second each way, until the screen is
    // removed.
    _arrow->runAction(RepeatForever::create(Sequence::create(
        MoveTo::create(1.f, Vec2(arrowAt.x - a.width * 0.2f, arrowAt.y)), MoveTo::create(1.f, arrowAt), nullptr)));
    _screen->addChild(_arrow, 1);

    Sprite* title = guidanceSprite("first_experience_new_screen_0_title", Size(300.f, 80.f));
    title->setPosition(Vec2(arrowAt.x + a.width * 0.35f + title->getContentSize().width * 0.65f, arrowAt.y));
    _screen->addChild(title, 2);

    // For that same arrow the area is 200 x 200, placed at x = 360 - 128 = 232, which is to the
    // arrow's left.
    addTapTarget(Size(a.width * 2.5f, a.height * 2.5f), Vec2(arrowAt.x - a.width * 1.6f, arrowAt.y),
                 menu_selector(FirstExperienceFilterLobbyNewUsers::onEnterMachine));
}

void FirstExperienceFilterLobbyNewUsers::buildMachineScreen() {
    const Size window = Director::getInstance()->getWinSize();
    if (Sprite* background =
            Sprite::create(Tools::imageNameForName("Others/FirstExperience/first_experience_new_screen_1_bg"))) {
        background->setPosition(Vec2(window.width * 0.5f, window.height * 0.5f));
        _screen->addChild(background, 0);
    }
    _arrow = guidanceSprite("first_experience_new_screen_1_arrow", Size(80.f, 80.f));
    const Size a = _arrow->getContentSize();
    // In a 960 x 640 window an 80 x 80 arrow stands at (800, 240), and the tap area of 160 x 60 is
    // placed one arrow height lower, at y = 160.
    const Vec2 arrowAt(window.width * 0.5f + a.width * 4.f, window.height * 0.5f - a.height);
    _arrow->setPosition(arrowAt);
    _arrow->runAction(RepeatForever::create(Sequence::create(
        MoveTo::create(1.f, Vec2(arrowAt.x, arrowAt.y - a.height * 0.1f)), MoveTo::create(1.f, arrowAt), nullptr)));
    _screen->addChild(_arrow, 1);

    Sprite* title = guidanceSprite("first_experience_new_screen_1_title", Size(300.f, 80.f));
    title->setPosition(Vec2(arrowAt.x, arrowAt.y + a.height * 0.6f + title->getContentSize().height * 0.6f));
    _screen->addChild(title, 2);

    addTapTarget(Size(a.width * 2.f, a.height * 0.75f), Vec2(arrowAt.x, arrowAt.y - a.height),
                 menu_selector(FirstExperienceFilterLobbyNewUsers::onSpin));
}

void FirstExperienceFilterLobbyNewUsers::onEnterMachine(Ref*) {
    if (!_inputArmed) return;
    _inputArmed = false;
    // The listener or the removal may drop the last reference to the layer, so it holds itself
    // until both are done.
    retain();
    if (_target && _lobbySelector) (_target->*_lobbySelector)();
    removeFromParentAndCleanup(true);
    release();
}

void FirstExperienceFilterLobbyNewUsers::onSpin(Ref*) {
    if (!_inputArmed) return;
    _inputArmed = false;
    retain();
    if (_target && _machineSelector) (_target->*_machineSelector)();
    // Unlike the lobby tap, this keeps the layer: _step is already kTooltipsStep, so the call
    // clears the machine screen and starts the tooltips.
    showNextScreen();
    release();
}

void FirstExperienceFilterLobbyNewUsers::scheduleInformativePopups() {
    const Size window = Director::getInstance()->getWinSize();
    std::vector<FiniteTimeAction*> steps;
    steps.push_back(DelayTime::create(1.f));
    for (const Tooltip& tip : kTooltips) {
        Sprite* sprite = guidanceSprite(tip.image, Size(240.f, 120.f));
        const Size size = sprite->getContentSize();
        sprite->setAnchorPoint(tip.anchor);
        sprite->setPosition(
            Vec2(window.width * 0.5f + size.width * tip.wx, window.height * 0.5f + size.height * tip.hy));
        // All four are added at once but start at scale zero, invisible until their turn.
        sprite->setScale(0.f);
        _screen->addChild(sprite, 1);
        // The call only starts the sprite's own animation and the sequence moves on at once, so
        // the five seconds below include the 0.3 s of growing. The bare pointer relies on the
        // sprite staying a child of _screen while this layer runs the sequence.
        steps.push_back(CallFunc::create([sprite]() {
            sprite->runAction(Sequence::create(ScaleTo::create(0.2f, 1.1f), ScaleTo::create(0.1f, 1.f), nullptr));
        }));
        steps.push_back(DelayTime::create(5.f));
        steps.push_back(CallFunc::create([sprite]() {
            sprite->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.2f, 0.f), nullptr));
        }));
        // Matches the 0.1 s and 0.2 s of the closing animation, so the next tooltip starts when
        // this one is gone. They open about 1, 6.3, 11.6 and 16.9 seconds in.
        steps.push_back(DelayTime::create(0.3f));
    }
    // The sequence runs on the layer, so this removes the whole guidance, after about 1 + 4 x 5.3
    // = 22.2 seconds.
    steps.push_back(RemoveSelf::create(true));
    runAction(Sequence::create(steps));
}
