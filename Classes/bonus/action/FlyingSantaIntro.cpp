/*
 * Builds a modal popup with a help picture and a start button, and hands control to the game under
 * it when the button is pressed. pictures() gives the names init() asks for, so they can be loaded
 * beforehand. init() fails only when the base layer, the button or its menu cannot be made; a
 * missing help picture is just logged. onStart() takes the popup off its parent first and then
 * tells that parent, so the game starts with the popup already gone.
 */
#include "bonus/action/FlyingSantaIntro.h"

#include <new>

#include "base/Director.h"
#include "bonus/action/FlyingSantaBonusLayer.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "sprites/Sprite.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kHelp = "christmas_bonus_2_help";
constexpr const char* kGo = "christmas_bonus_2_go";
constexpr const char* kGoPressed = "christmas_bonus_2_go_pressed";

}  // namespace

std::vector<std::string> FlyingSantaIntro::pictures() {
    std::vector<std::string> names;
    for (const char* name : {kHelp, kGo, kGoPressed}) names.push_back(Tools::imageBonusNameByStage(name));
    return names;
}

FlyingSantaIntro* FlyingSantaIntro::create() {
    return createWith(new (std::nothrow) FlyingSantaIntro());
}

FlyingSantaIntro::~FlyingSantaIntro() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeSprite(m_pHelp);
    resources->removeMenuItem(m_pStartButton);
    m_pHelp = nullptr;
    m_pStartButton = nullptr;
}

bool FlyingSantaIntro::init() {
    if (!ModalLayer::init()) return false;
    const Size window = Director::getInstance()->getWinSize();
    m_pHelp = Sprite::create(Tools::imageBonusNameByStage(kHelp));
    if (m_pHelp) {
        // On a 960 by 768 window the picture's centre goes to (480, 512).
        m_pHelp->setPosition(Vec2(window.width * 0.5f, window.height * 2.f / 3.f));
        addChild(m_pHelp, 1);
    } else {
        SmartLogger::log("FlyingSantaIntro::init - missing help picture");
    }
    MenuItem* go = MenuItemImage::create(Tools::imageBonusNameByStage(kGo), Tools::imageBonusNameByStage(kGoPressed),
                                         this, menu_selector(FlyingSantaIntro::onStart));
    if (!go) {
        // Without its pictures the button is still there to press: the game must be able to start.
        SmartLogger::log("FlyingSantaIntro::init - missing go button pictures");
        go = MenuItem::create(this, menu_selector(FlyingSantaIntro::onStart));
        if (!go) return false;
        go->setContentSize(Size(240.f, 90.f));
    }
    m_pStartButton = go;
    go->setTag(FlyingSantaBonusLayer::kStartButtonTag);
    go->setPosition(Vec2(window.width * 0.5f, window.height * 0.5f - go->getContentSize().height));
    Menu* menu = Menu::create(go, nullptr);
    if (!menu) return false;
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    addChild(menu, 2);
    return true;
}

void FlyingSantaIntro::onStart(Ref*) {
    // Removing the popup may free it: what it needs afterwards is read first.
    RefPtr<FlyingSantaIntro> keep(this);
    // The parent is looked up before the removal, which clears the link to it. Under another kind
    // of parent the cast gives null and the popup simply goes away.
    auto* game = dynamic_cast<FlyingSantaBonusLayer*>(getParent());
    removeFromParentAndCleanup(true);
    if (game) game->notifyIntroRemoval();
}
