// The info button's paytable: the paged info screen, or the single picture of the machines that have one,
// and the carousel of extra info pages that features fill.

#include <algorithm>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/EditableInfoScreen.h"
#include "stage/InfoScreenLayer.h"
#include "stage/RotatingEventsService.h"
#include "stage/StageHooks.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/PictureButton.h"
#include "tools/PopupEntrance.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The entries are compared with the theme tag as whole, case-sensitive strings. A machine listed
// here gets one picture from its own package instead of the paged info screen.
const char* const kSinglePicturePaytableMachines[] = {
    "latino",        "medusa",          "dxball",          "mad_scatter",      "mermaids_tale",    "christmas2016",
    "sushi_machine", "leopards_secret", "spin_of_fortune", "frozen_christmas", "luxurious_ladies", "underwater_mystery",
};

// The machine of the rotating mini jackpot lays its instructions over the paged info screen.
bool showsMiniJackpotInstructionsOnInfo() {
    // Without the events service the theme tag stays empty and the answer is false. The empty
    // check also keeps an unset tag from matching an empty g_sCurrentTheme.
    RotatingEventsService* events = RotatingEventsService::sharedRotatingEventsService();
    const std::string miniJackpotTheme = events ? events->getMiniJackpotThemeTag() : std::string();
    return !miniJackpotTheme.empty() && miniJackpotTheme == g_sCurrentTheme &&
           !AppSettings::isRotatingJackpotDisable(miniJackpotTheme);
}

}  // namespace

// std::find compares each C string with the std::string by content, not by pointer, so a theme
// built at run time still matches.
bool BaseStage::hasSinglePicturePaytable(const std::string& theme) {
    return std::find(std::begin(kSinglePicturePaytableMachines), std::end(kSinglePicturePaytableMachines), theme) !=
           std::end(kSinglePicturePaytableMachines);
}

void BaseStage::dispSymbolLayer() {
    // Both branches post the same notification, but at different moments: here just before the
    // picture is laid, in the paged branch after the screen has been opened.
    if (hasSinglePicturePaytable(g_sCurrentTheme)) {
        openSpecialPaytableScreen(
            [] { NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_INFO_PRESSED"); });
        return;
    }
    // The paged screen opens the frame after its pictures are decoded (the pages features lay on it too); the
    // press's other effects come with it.
    openScreenWhenDecoded(this, infoScreenPictures(), [this] {
        openInfoScreen();
        // Tested again when the screen opens, so the answer can differ from the one
        // infoScreenPictures got when it collected the names.
        if (showsMiniJackpotInstructionsOnInfo()) dispRotatingJackpotPopupWithPaytable(true);
        NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_INFO_PRESSED");
    });
}

// Gathers what openInfoScreen and the pages laid over it will draw. The mini jackpot pictures join
// under the same test that dispSymbolLayer uses to show the instructions; a page added to one
// place belongs in the other too.
std::vector<std::string> BaseStage::infoScreenPictures() {
    std::vector<std::string> names = InfoScreenLayer::pictures(this);
    StageHooks& hooks = StageHooks::get();
    if (showsMiniJackpotInstructionsOnInfo()) {
        for (const std::string& name : hooks.miniJackpotInstructionsPictures(true)) names.push_back(name);
    }
    for (const std::string& name : hooks.vipSuitsInfoPagePictures()) names.push_back(name);
    return names;
}

void BaseStage::openInfoScreen() {
    // One screen at a time: a second press while it is up would leave the first one unreachable.
    if (m_pInfoScreenLayer) return;
    InfoScreenLayer* screen = InfoScreenLayer::create(this);
    // On failure the pointer stays null and touches and buttons stay enabled, so the next press
    // simply tries again.
    if (!screen) {
        SmartLogger::log("BaseStage::openInfoScreen - the info screen cannot be built");
        return;
    }
    m_pInfoScreenLayer = screen;
    PopupEntrance::run(screen);
    screen->setPositionX(Tools::getLeftMargin());
    addChild(screen, 21);
    Tools::fadeRecursivelyFrom(screen, 0.25f, 120.f, 0.f);
    // From here the stage takes no touches or button presses; removeSymbolLayer undoes these three
    // settings, so the two methods have to change together.
    m_bIsInfoScreenDisp = true;
    setTouchEnabled(false);
    setBtnEnabled(false);
}

// Does nothing when no screen is up, so a repeated close cannot enable the buttons out of turn.
// The pointer must be cleared along with the removal, because openInfoScreen refuses to open while
// it is set.
void BaseStage::removeSymbolLayer(Ref*) {
    if (!m_pInfoScreenLayer) return;
    SmartLogger::log("user closed info page in machine");
    m_pInfoScreenLayer->removeFromParentAndCleanup(true);
    setTouchEnabled(true);
    m_bIsInfoScreenDisp = false;
    m_pInfoScreenLayer = nullptr;
    setBtnEnabled(true);
}

// These are the names dispSpecialPaytableScreen builds its sprites from. A picture added there has
// to be listed here to be decoded before the screen opens.
std::vector<std::string> BaseStage::specialPaytablePictures() {
    return {Tools::imageNameByStageWithStage("paytable_screen", g_sCurrentTheme),
            Tools::imageNameByStage("close_button_static"), Tools::imageNameByStage("close_button_pressed")};
}

std::vector<std::string> BaseStage::stagePictures(std::initializer_list<const char*> names) {
    std::vector<std::string> pictures;
    for (const char* name : names) pictures.push_back(Tools::imageNameByStage(name));
    return pictures;
}

void BaseStage::openSpecialPaytableScreen(std::function<void()> first) {
    // The lambda keeps its own copy of the callback because it may run after this method has
    // returned. An empty callback is allowed and skipped.
    openScreenWhenDecoded(this, specialPaytablePictures(), [this, first] {
        if (first) first();
        dispSpecialPaytableScreen();
    });
}

void BaseStage::dispSpecialPaytableScreen() {
    // One paytable at a time; onSpecialPaytableClosed clears the pointer and so allows the next
    // one.
    if (m_pSpecialPaytableLayer) return;
    ModalLayer* layer = ModalLayer::createWithoutPopupNotify();
    if (!layer) {
        SmartLogger::log("BaseStage::dispSpecialPaytableScreen - the paytable cannot be built");
        return;
    }
    m_pSpecialPaytableLayer = layer;
    layer->setAnchorPoint(Vec2(0.f, 0.f));
    layer->setPosition(Vec2(0.f, 0.f));
    addChild(layer, 21);

    const Size window = Director::getInstance()->getWinSize();
    Tools::initOpaqueBGEffect(layer, 0.2f, 200.f, true);
    // A missing picture leaves the dimmed layer without it, and the code still goes on to the
    // close button.
    if (Sprite* picture = Sprite::create(Tools::imageNameByStageWithStage("paytable_screen", g_sCurrentTheme))) {
        picture->setPosition(Vec2(window.width / 2.f, window.height / 2.f));
        layer->addChild(picture);
    }
    // The close button stays (a stand-in) while the machine's package is not on the device: the window's
    // only way out.
    MenuItem* close = PictureButton::create(
        Tools::imageNameByStage("close_button_static"), Tools::imageNameByStage("close_button_pressed"), this,
        menu_selector(BaseStage::onSpecialPaytableClosed), PictureButton::fingerSize(), "BaseStage");
    if (close) {
        const Size size = close->getContentSize();
        // Offsets are in multiples of the button's own size, so they follow the art. A button 100
        // wide and 80 high is placed 160 left of the window's right edge and 48 below its top.
        close->setPosition(Vec2(window.width - 1.6f * size.width, window.height - 0.6f * size.height));
        Menu* menu = Menu::create(close, nullptr);
        if (menu) {
            menu->setTouchPriority(-259);
            menu->setAnchorPoint(Vec2(0.f, 0.f));
            menu->setPosition(Vec2(0.f, 0.f));
            layer->addChild(menu);
        }
    }
}

void BaseStage::onSpecialPaytableClosed(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    // The click sounds even if the layer is already gone; only the removal depends on the pointer.
    if (!m_pSpecialPaytableLayer) return;
    m_pSpecialPaytableLayer->removeFromParentAndCleanup(true);
    m_pSpecialPaytableLayer = nullptr;
}

void BaseStage::addEditableInfoScreen() {
    // Features may ask for the carousel repeatedly; the later calls keep the existing one and its
    // pages. It lies at 22, one above the info screen and the paytable at 21.
    if (m_pEditableInfoScreen) return;
    EditableInfoScreen* carousel = EditableInfoScreen::create();
    if (!carousel) return;
    m_pEditableInfoScreen = carousel;
    addChild(carousel, 22);
}

void BaseStage::addInfoScreenPage(Node* page) {
    // The cast of a null pointer yields null, so a page pushed before addEditableInfoScreen or
    // after removeEditableInfoScreen is ignored. Call addEditableInfoScreen first.
    if (auto* carousel = dynamic_cast<EditableInfoScreen*>(m_pEditableInfoScreen)) carousel->pushInfoScreen(page);
}

void BaseStage::removeEditableInfoScreen() {
    if (!m_pEditableInfoScreen) return;
    m_pEditableInfoScreen->removeFromParentAndCleanup(true);
    m_pEditableInfoScreen = nullptr;
}
