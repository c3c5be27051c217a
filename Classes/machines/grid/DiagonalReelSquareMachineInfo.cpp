// The diagonal machine's rules: the paytable the info button opens over the machine.

#include <string>
#include <vector>

#include "data/SmartLogger.h"
#include "machines/grid/DiagonalReelSquareMachine.h"
#include "machines/grid/GridMachineRewards.h"
#include "machines/grid/GridMachineScreen.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Sprite.h"
#include "tools/ModalLayer.h"
#include "tools/PopupEntrance.h"
#include "tools/StandInPicture.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr const char* kOwner = "DiagonalReelSquareMachine";

}  // namespace

void DiagonalReelSquareMachine::onInfo(Ref*) {
    openScreenWhenDecoded(this, paytablePictures(), [this] { showPaytable(); });
}

std::vector<std::string> DiagonalReelSquareMachine::paytablePictures() {
    return {Tools::imageNameByStageWithStage("paytable", g_sCurrentTheme), Tools::imageNameByStage("btn_close_static"),
            Tools::imageNameByStage("btn_close_pressed")};
}

void DiagonalReelSquareMachine::showPaytable() {
    // A paytable shown already goes first: the machine keeps one, and one close must take it all away.
    if (m_pPaytableLayer) GridMachineRewards::removePopup(m_pPaytableLayer.get(), true);
    m_pPaytableLayer = nullptr;
    // The play buttons only: the black-diamond store button and the hot areas stay on.
    disableTouch();
    ModalLayer* popup = ModalLayer::create();
    if (!popup) {
        SmartLogger::log("DiagonalReelSquareMachine::onInfo - the paytable cannot be built");
        enableTouch();
        return;
    }
    popup->setAnchorPoint(Vec2(0.f, 0.f));
    popup->setPosition(Vec2(0.f, 0.f));
    addChild(popup, kPaytableZOrder);
    m_pPaytableLayer = popup;
    const float W = m_windowSize.width;
    const float H = m_windowSize.height;
    Sprite* table = StandInPicture::create(Tools::imageNameByStageWithStage("paytable", g_sCurrentTheme),
                                           Size(1100.f, 600.f), kOwner);
    if (table) {
        table->setPosition(Vec2(W / 2.f, H / 2.f));
        popup->addChild(table);
    }
    MenuItem* close = GridMachineScreen::button(
        Tools::imageNameByStage("btn_close_static"), Tools::imageNameByStage("btn_close_pressed"), std::string(),
        GridMachineScreen::call(this, &DiagonalReelSquareMachine::onPaytableClosed), kOwner);
    if (!close) {
        // A paytable nobody could close would hold the machine for good.
        SmartLogger::log("DiagonalReelSquareMachine::onInfo - the paytable has no close button");
        onPaytableClosed(nullptr);
        return;
    }
    close->setTag(kPaytableCloseButtonTag);
    close->setPosition(Vec2((table ? table->getPositionX() : W / 2.f) + 0.45f * W, 0.94f * H));
    if (Menu* menu = Menu::create()) {
        menu->addChild(close);
        menu->setAnchorPoint(Vec2(0.f, 0.f));
        menu->setPosition(Vec2(0.f, 0.f));
        // Under the popup's own blocker (at -259) a menu of the default priority would never be touched.
        menu->setTouchPriority(GridMachineScreen::kMenuTouchPriority);
        popup->addChild(menu);
    }
    PopupEntrance::run(popup);
}

void DiagonalReelSquareMachine::onPaytableClosed(Ref*) {
    if (m_pPaytableLayer && m_pPaytableLayer->getParent()) {
        GridMachineRewards::removePopup(m_pPaytableLayer.get(), true);
    } else if (m_bSpinInProgress) {
        // A late close with nothing shown must not give the buttons back under a running spin.
        SmartLogger::log("DiagonalReelSquareMachine::onPaytableClosed - no paytable is shown");
        return;
    }
    m_pPaytableLayer = nullptr;
    enableTouch();
}
