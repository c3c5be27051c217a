/*
 * Runs two modal popups over the stage, the info popup and a theme-drawn pay table, and adjusts a
 * few inherited stage steps. The first-visit flag decides which buttons the info popup gets; every
 * way out of it goes through onInfoPlayNow and removeBetDependentInfo, which turn the stage's
 * buttons back on. The pay table button closes the popup first and then lets dispSymbolLayer
 * choose between the theme's own screen and the base one. Neither popup can be stacked: the info
 * popup is guarded by m_pBetDependentInfoLayer, the pay table by its tag.
 */
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "machines/reels/BetDependentBarStage.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/ProgressTimer.h"
#include "sprites/Sprite.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// How far below the background's centre the info popup's button sits, in background heights.
float infoButtonDrop(const std::string& theme, bool playButton) {
    // The result is multiplied by the background's height and subtracted from the centre: 0.4 on a
    // picture 500 high puts the button 200 below the middle. The playButton argument matters on
    // "spooky_treats" alone, where the play button sits at 0.37 and the pay table button at 0.4.
    if (theme == "zombie") return 0.29f;
    if (theme == "cats" || theme == "auction") return 0.43f;
    if (playButton && theme == "spooky_treats") return 0.37f;
    return 0.4f;
}

bool hasOwnPaytable(const std::string& theme) {
    return theme == "ultras_fantastic" || theme == "floating_islands" || theme == "football_fever" ||
           theme == "golden_totem";
}

// Puts one item in a menu of its own. The menu sits at the parent's origin so that the item's
// position can be given in the layer's coordinates, and z 2 keeps it above the picture at z 1. A
// null parent or item gives null, so a button that could not be made is simply left out.
Menu* addButtonMenu(Node* parent, MenuItem* item) {
    if (!parent || !item) return nullptr;
    Menu* menu = Menu::create(item, nullptr);
    if (!menu) return nullptr;
    menu->setPosition(Vec2::ZERO);
    menu->setTouchPriority(ModalLayer::kTouchPriority);
    parent->addChild(menu, 2);
    return menu;
}

}  // namespace

// Themes other than "zombie" and "jolly_easter" share one flag: once the popup has been shown on
// "cats", "auction" counts as visited too. setDidEnterMachine must branch on the same themes, or a
// machine would set one flag and read another.
bool BetDependentBarStage::didEnterMachine() {
    if (m_sThemeTag == "zombie") return AppSettings::getDidEnterZombieHalloweenStage();
    if (m_sThemeTag == "jolly_easter") return AppSettings::getDidEnterJollyEasterStage();
    return AppSettings::getDidEnterBetDependentStage();
}

void BetDependentBarStage::setDidEnterMachine() {
    if (m_sThemeTag == "zombie") {
        AppSettings::setDidEnterZombieHalloweenStage(true);
    } else if (m_sThemeTag == "jolly_easter") {
        AppSettings::setDidEnterJollyEasterStage(true);
    } else {
        AppSettings::setDidEnterBetDependentStage(true);
    }
}

// Builds the popup from what is available: a missing picture or button is skipped and the rest
// still appears. The call does nothing while a popup is open.
void BetDependentBarStage::displayBetDependentInfo() {
    if (m_pBetDependentInfoLayer) return;
    ModalLayer* layer = ModalLayer::create();
    if (!layer) return;
    layer->setAnchorPoint(Vec2::ZERO);
    addChild(layer, kInfoZOrder);
    m_pBetDependentInfoLayer = layer;
    // Paired with the setBtnStates(true) in removeBetDependentInfo; closing the layer in another
    // way would leave the stage's buttons off.
    setBtnStates(false);
    const Size window = Director::getInstance()->getWinSize();
    Vec2 centre(0.5f * window.width, 0.5f * window.height);
    float height = 0.5f * window.height;
    if (Sprite* background =
            themePicture(Tools::imageNameByStage("info_bg"), Size(900.f, 560.f), "BetDependentBarStage")) {
        background->setPosition(centre);
        layer->addChild(background, 1);
        height = background->getContentSize().height;
    } else {
        SmartLogger::log("BetDependentBarStage::displayBetDependentInfo - no picture %s",
                         Tools::imageNameByStage("info_bg").c_str());
    }
    // Read before setDidEnterMachine at the end raises the flag; the other way round, the
    // first-visit version with the play button would never show.
    const bool seen = didEnterMachine();
    const Size finger = PictureButton::fingerSize();
    if (seen) {
        MenuItem* close =
            themeButton(Tools::imageNameByStage("info_x_btn"), Tools::imageNameByStage("info_x_btn_on"), this,
                        menu_selector(BetDependentBarStage::onInfoPlayNow), finger, "BetDependentBarStage");
        if (close) {
            const Size size = close->getContentSize();
            // Placed from the window's top right corner, not from the background, and moved in by
            // the margin so that it stays clear of the screen's edge.
            close->setPosition(
                Vec2(window.width - Tools::getLeftMargin() - 0.3f * size.width, window.height - 0.8f * size.height));
            addButtonMenu(layer, close);
        }
        MenuItem* paytable = themeButton(Tools::imageBonusNameByStage("pay_table_button_1_" + m_sThemeTag),
                                         Tools::imageBonusNameByStage("pay_table_button_2_" + m_sThemeTag), this,
                                         menu_selector(BetDependentBarStage::displayPayTable), Size(260.f, 90.f),
                                         "BetDependentBarStage");
        if (paytable) {
            paytable->setPosition(centre - Vec2(0.f, infoButtonDrop(m_sThemeTag, false) * height));
            addButtonMenu(layer, paytable);
        }
    } else {
        MenuItem* play =
            themeButton(Tools::imageNameByStage("info_play_btn"), Tools::imageNameByStage("info_play_btn_on"), this,
                        menu_selector(BetDependentBarStage::onInfoPlayNow), Size(260.f, 90.f), "BetDependentBarStage");
        if (play) {
            play->setPosition(centre - Vec2(0.f, infoButtonDrop(m_sThemeTag, true) * height));
            addButtonMenu(layer, play);
        }
    }
    setDidEnterMachine();
}

// Ignores the press unless isContinueProcess() allows it. displayBetDependentInfo itself has no
// such check, so a direct caller has to decide that for itself.
void BetDependentBarStage::onInfo(Ref*) {
    if (isContinueProcess()) displayBetDependentInfo();
}

// Clearing the pointer is what lets the popup open again. Without a popup the call returns early
// and leaves the button states alone.
void BetDependentBarStage::removeBetDependentInfo() {
    if (!m_pBetDependentInfoLayer) return;
    m_pBetDependentInfoLayer->removeFromParentAndCleanup(true);
    m_pBetDependentInfoLayer = nullptr;
    setBtnStates(true);
}

void BetDependentBarStage::onInfoPlayNow(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    removeBetDependentInfo();
}

// The popup has to go first: the pay table of onPaytablePressed uses the same z order, and
// removing the popup also gives the stage its buttons back.
void BetDependentBarStage::displayPayTable(Ref* sender) {
    onInfoPlayNow(sender);
    dispSymbolLayer();
}

void BetDependentBarStage::dispSymbolLayer() {
    if (hasOwnPaytable(m_sThemeTag)) {
        onPaytablePressed();
    } else {
        BaseStage::dispSymbolLayer();
    }
}

// The layer is not kept in a member; the tag is the only handle, used here to refuse a second copy
// and in onPaytableClosed to remove it. Unlike the info popup, this one leaves the button states
// as they are.
void BetDependentBarStage::onPaytablePressed() {
    if (getChildByTag(kPaytableTag)) return;
    ModalLayer* layer = ModalLayer::create();
    if (!layer) return;
    layer->setAnchorPoint(Vec2::ZERO);
    layer->setPosition(Vec2::ZERO);
    layer->setTag(kPaytableTag);
    addChild(layer, kInfoZOrder);
    Tools::initOpaqueBGEffect(layer, 0.2f, 200.f, true);
    const Size window = Director::getInstance()->getWinSize();
    if (Sprite* screen = themePicture(Tools::imageNameByStageWithStage("paytable_screen", m_sThemeTag), window,
                                      "BetDependentBarStage")) {
        screen->setPosition(Vec2(0.5f * window.width, 0.5f * window.height));
        layer->addChild(screen, 1);
    }
    MenuItem* close = themeButton(
        Tools::imageNameByStage("close_button_static"), Tools::imageNameByStage("close_button_pressed"), this,
        menu_selector(BetDependentBarStage::onPaytableClosed), PictureButton::fingerSize(), "BetDependentBarStage");
    if (close) {
        const Size size = close->getContentSize();
        close->setPosition(Vec2(window.width - 1.6f * size.width, window.height - 0.6f * size.height));
        addButtonMenu(layer, close);
    }
    // Posted once the layer is in place, even if its picture or close button could not be made; a
    // press refused by the tag check posts nothing.
    NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_INFO_PRESSED");
}

void BetDependentBarStage::onPaytableClosed(Ref*) {
    removeChildByTag(kPaytableTag, true);
}

// ---- other overrides --------------------------------------------------------------------------------------

void BetDependentBarStage::processFlyingSack() {
    // No flying sack this close to the goal.
    if (m_nBarSymbolsCollected + 15 < m_nBarSymbolsGoal) BaseStage::processFlyingSack();
}

// Wraps the base step in music calls: the fade before it, the resume as soon as it returns.
// Without a sound helper the genie still appears.
void BetDependentBarStage::dispGenie() {
    SoundHelper* sound = getSharedSoundHelper();
    if (sound) sound->fadeInMusic(this);
    BaseStage::dispGenie();
    if (sound) sound->resumeBackgroundMusic();
}

// The path is ignored, so a stopping scatter sounds like an ordinary wheel stop here.
void BetDependentBarStage::playScatterStopEffect(const std::string&) {
    playWheelStopSound();
}

// The two zombie sprites are handed to the resource manager before their pointers are cleared,
// since it needs the pointers.
void BetDependentBarStage::removeSceneCache() {
    if (m_sThemeTag == "zombie") {
        ResourceManager* resources = ResourceManager::sharedResourceManager();
        resources->removeSprite(m_pZombieBrainSprite);
        resources->removeSprite(m_pZombieSprite);
        m_pZombieBrainSprite = nullptr;
        m_pZombieSprite = nullptr;
    }
    // These pointers are only forgotten, not removed from their parents, and that happens before
    // the base class clears its own part.
    m_pTankLevelNode = nullptr;
    m_pBarSymbolsNeededLabel = nullptr;
    m_pPrizeLabel = nullptr;
    BarStage::removeSceneCache();
}
