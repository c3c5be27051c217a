/*
 * Builds the popup shown for a locked VIP lounge and takes it down again. create runs initLoad,
 * which hangs the progress bar, star, level text and button menu on one message picture, so they
 * are placed as fractions of its size and leave the screen with it. The progress is computed once
 * from the global player level and then drives both the bar's percentage and the star's place. A
 * missing message or button picture fails the build, while a missing bar, star or label is left
 * out. Both buttons end in close, which removes the popup before it asks for the promotion.
 */
#include "vip/VIPLockedMessageLayer.h"

#include <algorithm>
#include <cstdio>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "base/Director.h"
#include "data/AppSettings.h"
#include "data/LobbyScreen.h"
#include "data/SmartLogger.h"
#include "labels/BMFontConfiguration.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/ProgressTimer.h"
#include "sprites/Sprite.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

std::string picture(const std::string& name) {
    return Tools::imageNameForName("Stage/Vip_Lounge/" + name);
}

// The font of the player's level on the star.
std::string levelFont() {
    return Tools::fontNameForName("Stage/Vip_Lounge/level_vip_locked_popup_vip_lounge");
}

}  // namespace

VIPLockedMessageLayer* VIPLockedMessageLayer::create(int unlockLevel) {
    auto* layer = new (std::nothrow) VIPLockedMessageLayer(unlockLevel);
    if (layer && layer->initLoad(unlockLevel)) {
        layer->autorelease();
        return layer;
    }
    // Not yet autoreleased when initLoad fails, so the half-built layer has to be deleted here;
    // the caller only sees nullptr.
    delete layer;
    return nullptr;
}

VIPLockedMessageLayer::~VIPLockedMessageLayer() = default;

std::vector<std::string> VIPLockedMessageLayer::pictures() {
    std::vector<std::string> names = {picture("locked_message_vip_lounge"),
                                      picture("level_status_bar_vip_lounge"),
                                      picture("level_progress_vip_lounge"),
                                      picture("level_star_vip_lounge"),
                                      picture("btn_keep_spinning_static_vip_lounge"),
                                      picture("btn_keep_spinning_pressed_vip_lounge"),
                                      picture("btn_x_static_vip_lounge"),
                                      picture("btn_x_pressed_vip_lounge")};
    // The level's digits are drawn from the font's own page pictures, so these belong to the list
    // to decode as well.
    BMFontConfiguration::addPagePicturesOf(names, levelFont());
    return names;
}

float VIPLockedMessageLayer::progressFor(int playerLevel, int unlockLevel) {
    // The opener hands in the level of the lounge's unlock; one of 0 or less is taken as reached.
    if (unlockLevel <= 0) return 1.f;
    // Divided as floats: level 100 of 250 gives 0.4, where whole numbers would give 0.
    return static_cast<float>(playerLevel) / static_cast<float>(unlockLevel);
}

bool VIPLockedMessageLayer::initLoad(int unlockLevel) {
    if (!ModalLayer::init()) return false;
    level = unlockLevel;
    const float f = progressFor(g_nLevel, unlockLevel);
    const Size window = Director::getInstance()->getWinSize();

    message = Sprite::create(picture("locked_message_vip_lounge"));
    if (!message) {
        SmartLogger::log("VIPLockedMessageLayer - missing picture %s", picture("locked_message_vip_lounge").c_str());
        return false;
    }
    message->setPosition(Vec2(window.width / 2.f - Tools::getLeftMargin(), window.height / 2.f));
    addChild(message, 1);
    // Everything below sits on the message in fractions of this size, so the layout follows the
    // picture's resolution.
    const Size size = message->getContentSize();

    statusBar = Sprite::create(picture("level_status_bar_vip_lounge"));
    if (statusBar) {
        statusBar->setPosition(Vec2(0.5f * size.width, 0.765f * size.height));
        message->addChild(statusBar, 2);
    }
    Sprite* fill = Sprite::create(picture("level_progress_vip_lounge"));
    fillBar = fill ? Tools::createProgressBar(Tools::PROGRESS_BAR_HORIZONTAL, fill) : nullptr;
    if (fillBar) {
        // The midpoint at the left edge and a change rate on x alone make the bar grow from left
        // to right at full height.
        fillBar->setMidpoint(Vec2(0.f, 0.f));
        fillBar->setBarChangeRate(Vec2(1.f, 0.f));
        fillBar->setPosition(Vec2(0.495f * size.width, 0.76f * size.height));
        fillBar->setPercentage(f * 100.f);
        message->addChild(fillBar, 3);

        star = Sprite::create(picture("level_star_vip_lounge"));
        if (star) {
            const Size bar = fillBar->getContentSize();
            // Only the star is held between the two limits, the fill is not. On a bar 500 wide,
            // level 10 of 250 (0.04) puts the star at 75 instead of 20, 0.4 puts it at 200, and a
            // full bar at 398.5 instead of 500.
            const float g = std::clamp(f, kStarLowest, kStarHighest);
            star->setPosition(Vec2(g * bar.width, 0.45f * bar.height));
            fillBar->addChild(star);
            char text[16];
            std::snprintf(text, sizeof(text), "%d", g_nLevel);
            levelLabel = LabelBMFont::create(text, levelFont());
            if (levelLabel) {
                const Size starSize = star->getContentSize();
                levelLabel->setPosition(Vec2(0.485f * starSize.width, 0.525f * starSize.height));
                star->addChild(levelLabel);
            }
        }
    }

    keepSpinningButton = MenuItemImage::create(picture("btn_keep_spinning_static_vip_lounge"),
                                               picture("btn_keep_spinning_pressed_vip_lounge"), this,
                                               menu_selector(VIPLockedMessageLayer::close));
    closeButton = MenuItemImage::create(picture("btn_x_static_vip_lounge"), picture("btn_x_pressed_vip_lounge"), this,
                                        menu_selector(VIPLockedMessageLayer::close));
    // Checked before the menu is made, because Menu::create reads its items up to the first
    // nullptr.
    if (!keepSpinningButton || !closeButton) {
        // A popup that cannot be closed would hold the lobby for good.
        SmartLogger::log("VIPLockedMessageLayer - missing a button, the message is not shown");
        return false;
    }
    keepSpinningButton->setTag(kKeepSpinningButtonTag);
    keepSpinningButton->setPosition(Vec2(0.497f * size.width, 0.078f * size.height));
    closeButton->setTag(kCloseButtonTag);
    closeButton->setPosition(Vec2(0.953f * size.width, 0.947f * size.height));
    Menu* menu = Menu::create(keepSpinningButton, closeButton, nullptr);
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(kTouchPriority);
    message->addChild(menu, 101);
    return true;
}

void VIPLockedMessageLayer::close(Ref*) {
    // Taken down below: kept alive to the end of its own button's call.
    RefPtr<VIPLockedMessageLayer> keep(this);
    // The lobby gets the first try, as it also restores its own state; the parent check after it
    // finds out whether the popup is still up.
    if (LobbyScreen* lobby = LobbyScreen::current()) lobby->removeVIPLockedLayer();
    // Opened elsewhere than on the lobby, or no lobby at all: it takes itself down.
    if (getParent()) removeFromParentAndCleanup(true);
    // Asked for last, so that an offer opens over a lobby that no longer holds this message.
    if (PromotionsManager* promotions = PromotionsManager::getPromotionsManager())
        promotions->getPromoByPlacement(kClosePlacement);
}
