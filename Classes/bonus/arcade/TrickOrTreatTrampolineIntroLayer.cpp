/*
 * Builds a popup that holds a callback until its button is pressed, then hands control on once.
 * init stores the callback and lays out the picture and button; the press arrives in onStart,
 * which detaches the popup before calling out, so the callback runs with the popup already off its
 * parent.
 */
#include "bonus/arcade/TrickOrTreatTrampolineIntroLayer.h"

#include <new>

#include "base/Director.h"
#include "bonus/arcade/TrickOrTreatTrampoline.h"
#include "bonus/common/BonusArt.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kInstructions = "bonus_instructions";
constexpr const char* kGo = "bonus_intro_btn_go";
constexpr const char* kGoPressed = "bonus_intro_btn_go_pressed";

}  // namespace

// Lists the same three names init draws with, so a picture added there belongs here too.
std::vector<std::string> TrickOrTreatTrampolineIntroLayer::pictures() {
    return {TrickOrTreatTrampoline::imagePath(kInstructions), TrickOrTreatTrampoline::imagePath(kGo),
            TrickOrTreatTrampoline::imagePath(kGoPressed)};
}

TrickOrTreatTrampolineIntroLayer* TrickOrTreatTrampolineIntroLayer::create(std::function<void()> onStart) {
    return createWith(new (std::nothrow) TrickOrTreatTrampolineIntroLayer(), std::move(onStart));
}

bool TrickOrTreatTrampolineIntroLayer::init(std::function<void()> onStart) {
    if (!ModalLayer::init()) return false;
    start = std::move(onStart);
    Tools::initOpaqueBGEffectModalLayer(this, 0.5f, 150.f);
    const Size win = Director::getInstance()->getWinSize();
    // The size counts only when the picture is lacking, as the size of the empty sprite.
    Sprite* instructions = TrickOrTreatTrampoline::picture(kInstructions, Size(700.f, 320.f));
    instructions->setPosition(Vec2(win.width * 0.5f, win.height * 0.7f));
    addChild(instructions, 1);
    goButton =
        PictureButton::create(TrickOrTreatTrampoline::imagePath(kGo), TrickOrTreatTrampoline::imagePath(kGoPressed),
                              this, menu_selector(TrickOrTreatTrampolineIntroLayer::onStart), Size(220.f, 90.f),
                              "TrickOrTreatTrampolineIntroLayer::init");
    goButton->setTag(TrickOrTreatTrampoline::kGoButtonTag);
    goButton->setPosition(Vec2(win.width * 0.5f, win.height * 0.4f));
    Menu* menu = Menu::createWithItem(goButton);
    menu->setTouchPriority(kTouchPriority);
    // With the menu at the origin, the button's position reads as layer coordinates.
    menu->setPosition(Vec2::ZERO);
    addChild(menu, 1);
    return true;
}

void TrickOrTreatTrampolineIntroLayer::onStart(Ref*) {
    // A second press finds start already moved out, so it must stop here.
    if (started) return;
    started = true;
    // The start outlives the popup's removal.
    std::function<void()> run = std::move(start);
    // Removal may drop the last other reference; this one keeps the object alive until the method
    // returns.
    RefPtr<TrickOrTreatTrampolineIntroLayer> keep(this);
    removeFromParentAndCleanup(true);
    // Calling an empty std::function would throw.
    if (run) run();
}
