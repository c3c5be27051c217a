/*
 * Walks through a fixed run of full-screen pictures, one for each tap, and takes itself off its
 * parent after the last. The caller adds the layer and then calls startFirstExperience(); from
 * there each button tap goes through onContinue() to showNextScreen(), which tears down the old
 * screen and builds the one _step names.
 */
#include "lobby/FirstExperienceFilterLobbyUpdatingUsers.h"

#include <new>

#include "base/Director.h"
#include "data/String.h"
#include "menus/Menu.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string screenImage(int step, const char* part) {
    return Tools::imageNameForName(
        String::createWithFormat("Others/FirstExperience/first_experience_updating_screen_%d_%s", step, part)
            ->getString());
}

}  // namespace

FirstExperienceFilterLobbyUpdatingUsers* FirstExperienceFilterLobbyUpdatingUsers::create() {
    auto* layer = new (std::nothrow) FirstExperienceFilterLobbyUpdatingUsers();
    if (layer && layer->init()) {
        layer->autorelease();
        return layer;
    }
    delete layer;
    return nullptr;
}

std::vector<std::string> FirstExperienceFilterLobbyUpdatingUsers::pictures(int step) {
    return {screenImage(step, "bg"), screenImage(step, "title"), screenImage(step, "button_next_static"),
            screenImage(step, "button_next_pressed")};
}

bool FirstExperienceFilterLobbyUpdatingUsers::init() {
    if (!ModalLayer::init()) return false;
    _inputArmed = false;
    _step = 0;
    return true;
}

void FirstExperienceFilterLobbyUpdatingUsers::startFirstExperience() {
    _step = 0;
    showNextScreen();
}

void FirstExperienceFilterLobbyUpdatingUsers::showNextScreen() {
    _inputArmed = false;
    if (_screen && _screen->getParent()) _screen->removeFromParentAndCleanup(true);
    // Both pointers are unowned and die with the old screen, so they are cleared before the early
    // return below.
    _screen = nullptr;
    _nextButton = nullptr;
    // With kScreenCount 2, the first two calls show screens 0 and 1 and leave _step at 2; the
    // third call ends here.
    if (_step >= kScreenCount) {
        removeFromParentAndCleanup(true);
        return;
    }
    // Only a screen that has a successor decodes ahead, so no pictures are asked for beyond the
    // last step.
    if (_step + 1 < kScreenCount) _nextScreenAhead.decode(pictures(_step + 1));
    _screen = Node::create();
    addChild(_screen, 1);
    const Size window = Director::getInstance()->getWinSize();
    const Vec2 centre(window.width * 0.5f, window.height * 0.5f);
    for (const char* part : {"bg", "title"}) {
        if (Sprite* sprite = Sprite::create(screenImage(_step, part))) {
            sprite->setPosition(centre);
            _screen->addChild(sprite);
        }
    }
    _nextButton =
        PictureButton::create(screenImage(_step, "button_next_static"), screenImage(_step, "button_next_pressed"), this,
                              menu_selector(FirstExperienceFilterLobbyUpdatingUsers::onContinue), Size(200.f, 80.f),
                              "FirstExperienceFilterLobbyUpdatingUsers");
    _nextButton->setPosition(Vec2(window.width * 0.5f, window.height * 0.2f));
    Menu* menu = Menu::createWithItem(_nextButton);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    _screen->addChild(menu, 1);
    _inputArmed = true;
    // From here _step is the screen to show next, so getStep() returns 1 while screen 0 is up.
    ++_step;
}

void FirstExperienceFilterLobbyUpdatingUsers::onContinue(Ref*) {
    if (!_inputArmed) return;
    // showNextScreen() may remove the layer from its parent and drop the last reference, so this
    // one keeps it alive until the call returns.
    retain();
    showNextScreen();
    release();
}

void FirstExperienceFilterLobbyUpdatingUsers::endFirstExperience() {
    removeFromParentAndCleanup(true);
}
