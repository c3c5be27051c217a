#include "bonus/arcade/EgyptMatchBonusIntro.h"

#include <new>

#include "base/Director.h"
#include "bonus/arcade/EgyptMatchBonusLayer.h"
#include "bonus/common/BonusArt.h"
#include "data/ResourceManager.h"
#include "menus/Menu.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const Size kPopupStandIn(760.f, 480.f);
const Size kOkStandIn(200.f, 80.f);
constexpr const char* kPopup = "egypt_match_popup";
constexpr const char* kOk = "egypt_match_ok";
constexpr const char* kOkSelected = "egypt_match_ok_selected";

}  // namespace

std::vector<std::string> EgyptMatchBonusIntro::pictureNames() {
    return {kPopup, kOk, kOkSelected};
}

EgyptMatchBonusIntro* EgyptMatchBonusIntro::create() {
    auto* intro = new (std::nothrow) EgyptMatchBonusIntro();
    if (intro && intro->init()) {
        intro->autorelease();
        return intro;
    }
    delete intro;
    return nullptr;
}

bool EgyptMatchBonusIntro::init() {
    if (!BonusGameLayer::init()) return false;
    // A popup of the game, not a game: no play of its own, no result.
    m_bSharedPlay = false;
    const Size window = Director::getInstance()->getWinSize();
    popup = BonusArt::spriteOrStandIn(Tools::imageNameByStage(kPopup), "EgyptMatchBonusIntro", kPopup, kPopupStandIn);
    popup->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
    addChild(popup);
    okItem = PictureButton::create(Tools::imageNameByStage(kOk), Tools::imageNameByStage(kOkSelected), this,
                                   menu_selector(EgyptMatchBonusIntro::onStart), kOkStandIn, "EgyptMatchBonusIntro");
    if (!okItem) return false;
    okItem->setTag(kOkButtonTag);
    const Vec2 at = popup->getPosition();
    okItem->setPosition(Vec2(at.x, at.y - 0.5f * popup->getContentSize().height + okItem->getContentSize().height));
    Menu* menu = Menu::createWithItem(okItem);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kGameTouchPriority);
    addChild(menu, 1);
    return true;
}

EgyptMatchBonusIntro::~EgyptMatchBonusIntro() {
    // The popup and the button go with this layer's children.
    popup = nullptr;
    okItem = nullptr;
}

void EgyptMatchBonusIntro::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeSprite(popup);
    resources->removeMenuItem(okItem);
    popup = nullptr;
}

void EgyptMatchBonusIntro::onStart(Ref*) {
    auto* game = dynamic_cast<EgyptMatchBonusLayer*>(getParent());
    // The popup is done with, not a game that ends: leaving the screen must not switch the promotion
    // popups back on while the game under it plays.
    m_bClosed = true;
    RefPtr<EgyptMatchBonusIntro> keep(this);
    removeFromParentAndCleanup(true);
    if (game) game->notifyIntroRemoval();
}
