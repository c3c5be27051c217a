/*
 * Builds a popup in init, with a box in the middle of the window and a start button placed
 * relative to that box, and hands over to the game from onStart through leaveIntroForGame. The
 * list from pictures() and the loading in init share the same three names, so a renamed picture
 * has to change in one place only.
 */
#include "bonus/arcade/PiratesCannonIntroLayer.h"

#include <new>

#include "base/Director.h"
#include "bonus/arcade/PiratesCannon.h"
#include "bonus/common/BonusArt.h"
#include "bonus/common/BonusIntro.h"
#include "menus/Menu.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const Size kBoxSize(700.f, 420.f);
const Size kButtonSize(240.f, 90.f);

std::string picture(const char* name) {
    return Tools::imageNameByStageWithStage(name, PiratesCannon::kStage);
}

constexpr const char* kBox = "intro-box";
constexpr const char* kGo = "intro-go";
constexpr const char* kGoPressed = "intro-go-1";

}  // namespace

std::vector<std::string> PiratesCannonIntroLayer::pictures() {
    return {picture(kBox), picture(kGo), picture(kGoPressed)};
}

// The result is autoreleased: a caller that wants to keep it must add it to a parent or retain it.
// A failed init gives null.
PiratesCannonIntroLayer* PiratesCannonIntroLayer::create() {
    auto* intro = new (std::nothrow) PiratesCannonIntroLayer();
    if (intro && intro->init()) {
        intro->autorelease();
        return intro;
    }
    delete intro;
    return nullptr;
}

bool PiratesCannonIntroLayer::init() {
    if (!ModalLayer::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    introBox = BonusArt::existingSpriteOrStandIn(picture(kBox), "PiratesCannonIntroLayer::init", kBoxSize);
    introBox->setPosition(Vec2(window.width * 0.5f, window.height * 0.5f));
    addChild(introBox, 1);
    const Vec2 box = introBox->getPosition();
    const float boxHeight = introBox->getContentSize().height;

    // Without its pictures the button is still there to press: the game must be able to start.
    startButton =
        PictureButton::create(picture(kGo), picture(kGoPressed), this, menu_selector(PiratesCannonIntroLayer::onStart),
                              kButtonSize, "PiratesCannonIntroLayer::init");
    // A popup without its button still counts as built, and getStartButton() then returns null.
    if (!startButton) return true;
    startButton->setTag(PiratesCannon::kStartButtonTag);
    // The button sits below the middle of the box: with a box 420 high, 420 / 6.5 is about 65
    // points down.
    startButton->setPosition(Vec2(window.width * 0.5f, box.y - boxHeight / 6.5f));
    if (Menu* menu = Menu::create(startButton, nullptr)) {
        // With the menu at the origin, the window coordinates given to the button hold unchanged.
        menu->setPosition(Vec2::ZERO);
        menu->setTouchPriority(PiratesCannon::kGameTouchPriority);
        addChild(menu, 2);
    }
    return true;
}

void PiratesCannonIntroLayer::onStart(Ref*) {
    leaveIntroForGame<PiratesCannon>(this);
}
