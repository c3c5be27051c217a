/*
 * Builds the introduction in init() and ends it in onStart(). pictures() resolves the same three
 * names that init() uses through the same stage lookup, so both agree while the stage stays the
 * same. The start button takes the layer off its parent, then tells that parent, if it is a
 * FallingGifts, to go on through removeIntro().
 */
#include "events/christmas/FallingGiftsIntroLayer.h"

#include <new>

#include "data/SmartLogger.h"
#include "events/christmas/FallingGifts.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "sprites/Sprite.h"
#include "tools/PictureButton.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {
constexpr const char* kOwner = "FallingGiftsIntroLayer";
constexpr const char* kPicture = "falling_gifts_catch";
constexpr const char* kGo = "falling_gifts_go";
constexpr const char* kGoPressed = "falling_gifts_go_pressed";
}  // namespace

std::vector<std::string> FallingGiftsIntroLayer::pictures() {
    std::vector<std::string> names;
    for (const char* name : {kPicture, kGo, kGoPressed}) names.push_back(Tools::imageBonusNameByStage(name));
    return names;
}

FallingGiftsIntroLayer* FallingGiftsIntroLayer::create() {
    return createWith(new (std::nothrow) FallingGiftsIntroLayer());
}

FallingGiftsIntroLayer::~FallingGiftsIntroLayer() = default;

bool FallingGiftsIntroLayer::init() {
    if (!ModalLayer::init()) return false;
    const Size size = getContentSize();
    m_pPicture = StandInPicture::create(Tools::imageBonusNameByStage(kPicture), Size(600.f, 260.f), kOwner);
    if (m_pPicture) {
        // Raised by half its own height: with a centred anchor, a 260 high picture sits 130 above
        // the middle, its lower edge on it.
        m_pPicture->setPosition(Vec2(size.width / 2.f, size.height / 2.f + m_pPicture->getContentSize().height / 2.f));
        addChild(m_pPicture);
    }
    m_pStartButton =
        PictureButton::create(Tools::imageBonusNameByStage(kGo), Tools::imageBonusNameByStage(kGoPressed), this,
                              menu_selector(FallingGiftsIntroLayer::onStart), Size(220.f, 90.f), kOwner);
    if (m_pStartButton) {
        m_pStartButton->setTag(kStartButtonTag);
        // A full button height below the middle, so a 90 high button leaves a gap of 45 under the
        // picture.
        m_pStartButton->setPosition(
            Vec2(size.width / 2.f, size.height / 2.f - m_pStartButton->getContentSize().height));
        if (Menu* menu = Menu::create(m_pStartButton, nullptr)) {
            menu->setTouchPriority(FallingGifts::kTouchPriority);
            menu->setAnchorPoint(Vec2::ZERO);
            menu->setPosition(Vec2::ZERO);
            addChild(menu, 1);
        }
    }
    return true;
}

void FallingGiftsIntroLayer::onStart(Ref*) {
    // Removal may drop the last reference to this layer; keep holds it until the method returns.
    // The parent is read first, because after removal there is none to ask.
    RefPtr<FallingGiftsIntroLayer> keep(this);
    auto* game = dynamic_cast<FallingGifts*>(getParent());
    removeFromParentAndCleanup(true);
    if (game) {
        game->removeIntro();
    } else {
        SmartLogger::log("FallingGiftsIntroLayer::onStart - not on a falling-gifts game");
    }
}
