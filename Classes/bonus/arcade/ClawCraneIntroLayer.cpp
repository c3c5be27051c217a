/*
 * Builds a popup from a picture and a go button, and on the button's press hands over to the game.
 * create() gives an autoreleased layer, or nullptr when init fails at one of its steps; the
 * destructor then runs with one or both member pointers still null.
 */
#include "bonus/arcade/ClawCraneIntroLayer.h"

#include <new>

#include "bonus/arcade/ClawCrane.h"
#include "bonus/common/BonusArt.h"
#include "bonus/common/BonusIntro.h"
#include "data/ResourceManager.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

const Size kCollectStandIn(700.f, 300.f);
const Size kGoStandIn(240.f, 90.f);

}  // namespace

ClawCraneIntroLayer* ClawCraneIntroLayer::create() {
    auto* intro = new (std::nothrow) ClawCraneIntroLayer();
    if (intro && intro->init()) {
        intro->autorelease();
        return intro;
    }
    delete intro;
    return nullptr;
}

ClawCraneIntroLayer::~ClawCraneIntroLayer() {
    removeSceneCache();
}

void ClawCraneIntroLayer::removeSceneCache() {
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    resources->removeSprite(m_pCollect);
    resources->removeMenuItem(m_pStartButton);
    // Cleared so that a second call, such as the destructor's after an earlier one, does not hand
    // over stale pointers.
    m_pCollect = nullptr;
    m_pStartButton = nullptr;
}

bool ClawCraneIntroLayer::init() {
    if (!ModalLayer::init()) return false;
    const Size size = getContentSize();
    m_pCollect = BonusArt::spriteOrStandIn(Tools::imageBonusNameByStage("Collect-the-cupcakes"),
                                           "ClawCraneIntroLayer::init", "Collect-the-cupcakes", kCollectStandIn);
    if (!m_pCollect) return false;
    m_pCollect->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    addChild(m_pCollect, 1);

    MenuItem* go = PictureButton::create(
        Tools::imageBonusNameByStage("clawcrane-go-1"), Tools::imageBonusNameByStage("clawcrane-go-2"), this,
        menu_selector(ClawCraneIntroLayer::onStart), kGoStandIn, "ClawCraneIntroLayer::init");
    if (!go) return false;
    m_pStartButton = go;
    go->setTag(ClawCrane::kStartButtonTag);
    const Vec2 box = m_pCollect->getPosition();
    const float boxHeight = m_pCollect->getContentSize().height;
    // Sits in the picture's lower part: with a picture 300 high and a button 90 high, 150 down and
    // 112.5 up again, so 37.5 points below the picture's position.
    go->setPosition(Vec2(box.x, box.y - boxHeight / 2.f + go->getContentSize().height * 1.25f));
    Menu* menu = Menu::create(go, nullptr);
    if (!menu) return false;
    // With the menu at the origin, the button's position above, worked out in the layer's
    // coordinates, holds unchanged inside the menu.
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kMenuTouchPriority);
    addChild(menu, 2);
    return true;
}

void ClawCraneIntroLayer::onStart(Ref*) {
    leaveIntroForGame<ClawCrane>(this);
}
