// BaseStage: free spins won by scatters: the popup that announces them, the start of the run once every
// other celebration of the spin has closed, the counter of the spins left, and the screen that sums a run.
//
// The count m_nFreeSpinsLeft holds the spins still to play, the one in progress included; processFreeSpin
// (the spin cycle) counts a spin off when the next one starts, and only once the run's reels have turned.

#include <cstdio>
#include <string>

#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/SymbolType.h"
#include "data/Values.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "nodes/LayerColor.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/FreeSpinWonLayer.h"
#include "stage/RemaininFreeSpinLayer.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/SymbolInfo.h"
#include "stage/WinInfo.h"
#include "tools/AnalyticX.h"
#include "tools/CShadowLayer.h"
#include "tools/ModalLayer.h"
#include "tools/PopupEntrance.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

void logFreeSpinsEvent(int count) {
    char text[64];
    std::snprintf(text, sizeof text, "Got %d free spins", count);
    Tools::logEvent(text);
}

}  // namespace

int BaseStage::reportFreeSpins(int n) {
    logFreeSpinsEvent(n);
    return n;
}

void BaseStage::dispFreeSpinWonLayer(int scatterCount) {
    if (m_bFreeSpinWonDisplayed) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playScatterWinEffect();
    int count = 0;
    if (scatterCount >= 3 && scatterCount <= 5) {
        count = getNumberOfFreeSpinsFromMatchNumber(scatterCount);
        logFreeSpinsEvent(count);
    } else {
        count = reportFreeSpins(scatterCount) + m_nExternalFreeSpinsAddition;
    }
    FreeSpinWonLayer* popup = FreeSpinWonLayer::create();
    m_pFreeSpinWonLayer = popup;
    if (popup) {
        popup->setLabel(count);
        popup->show();
        addChild(popup, 21);
    } else {
        SmartLogger::log("BaseStage::dispFreeSpinWonLayer - no popup for %d free spins", count);
    }
    NotificationCenter::getInstance()->postNotification("BASESTAGE_FREE_SPINS_WON_LAYER_ADDED", this);
    m_bFreeSpinWonDisplayed = true;
    setScatterIsDisplayed(false);
    // Without a popup nothing would ever close it: the run goes on as if it had been closed at once.
    if (!popup) removeFreeSpinWonLayer();
}

void BaseStage::removeFreeSpinWonLayer() {
    if (m_pFreeSpinWonLayer) m_pFreeSpinWonLayer->removeFromParentAndCleanup(true);
    NotificationCenter* centre = NotificationCenter::getInstance();
    centre->postNotification("BASESTAGE_FREE_SPINS_WON_LAYER_REMOVED", this);
    centre->postNotification("BASESTAGE_FREE_SPINS_START_START_EVENT", this);
    m_pFreeSpinWonLayer = nullptr;
    if (isContinueFreeSpin()) {
        processFreeWonSpin();
    } else if (m_bBigWinPending) {
        // The free spins start when the win layer closes.
        dispBigWinLayer(m_dSpinWin);
    }
    m_bFreeSpinWonDisplayed = false;
}

void BaseStage::processFreeWonSpin() {
    m_bFreeSpinWonDisplayed = false;
    m_bFreeSpinMode = true;
    processRemainFreeSpin();
    processSpin();
}

void BaseStage::processRemainFreeSpin() {
    WinInfo* scatter = nullptr;
    if (m_pWinInfoArray) {
        for (Ref* object : *m_pWinInfoArray) {
            WinInfo* win = dynamic_cast<WinInfo*>(object);
            if (win && win->getSymInfo() && win->getSymInfo()->getNType() == SCATTER_SYMBOL) {
                scatter = win;
                break;
            }
        }
    }
    int won = 5;
    if (scatter) {
        const int n = scatter->getNMatchNum();
        won = getNumberOfFreeSpinsFromMatchNumber(n);
        auto parameters = [&] {
            Dictionary* dictionary = Dictionary::create();
            dictionary->setObject(Integer::create(won), "freeSpins");
            dictionary->setObject(String::create(m_sCurrentlyReportedWinSource), "winSource");
            dictionary->setObject(Double::create(m_dBet), "bet");
            dictionary->setObject(Double::create(m_dTotalBet), "total_bet");
            return dictionary;
        };
        const std::string odds = getCurrentOddsID();
        if (n < 3 || n > 5) {
            Dictionary* error = parameters();
            error->setObject(
                String::create("Error in scatter event - the number of matching symbols is " + std::to_string(n)),
                "errormessage");
            AnalyticX::reportQXEvent("SCATTER_ERROR", odds, "parameters", error);
        }
        AnalyticX::reportQXEvent("SCATTER", odds, "parameters", parameters());
    }

    const int before = m_nFreeSpinsLeft;
    // The spin about to start is counted off below (processFreeSpin) once the run's reels have turned; the
    // first spin of a run from a paid spin is not, so it needs no extra spin to pay for it.
    const bool countsOffNow = m_bFreeSpinMode && m_bFreeSpinReelsStarted;
    int extra = 1;
    if (AppSettings::shouldAddExtraFreeSpinForRegularSpinOnly(m_sThemeTag) && before != 0) extra = 0;
    if (!countsOffNow) extra = 0;
    m_nFreeSpinsLeft = before + won + extra - static_cast<int>(m_spin.freeSpinSources.size());
    if (m_bShouldCalcFreeSpinsWinSum) m_nFreeSpinsInWinSum += won + 1;
    if (m_bFreeSpinMode) processFreeSpin();
    if (!m_bRemainFreeSpinLayerShown) {
        dispRemainFreeSpinLayer();
    } else if (auto* counter = dynamic_cast<RemaininFreeSpinLayer*>(m_pRemainFreeSpinLayer)) {
        counter->setRemainSpinNum(m_nFreeSpinsLeft);
    }
}

void BaseStage::dispRemainFreeSpinLayer() {
    if (m_bRemainFreeSpinLayerShown) return;
    SmartLogger::log("user got %d free spins", m_nFreeSpinsLeft);
    RemaininFreeSpinLayer* counter = RemaininFreeSpinLayer::create();
    m_pRemainFreeSpinLayer = counter;
    if (counter) {
        PopupEntrance::run(counter);
        counter->setRemainSpinNum(m_nFreeSpinsLeft);
        addChild(counter, 17);
    }
    m_bRemainFreeSpinLayerShown = true;
}

void BaseStage::displayFreeSpinsWinSumLayer() {
    ModalLayer* layer = ModalLayer::createWithoutPopupNotify();
    if (!layer) return;
    layer->enableAndNotifyModalLayer();
    m_pFreeSpinsWinSumLayer = layer;
    addChild(layer, 22);
    const Size window = Director::getInstance()->getWinSize();
    const Size size = layer->getContentSize();
    m_pSurpriseDarkLayer = Tools::initOpaqueBGEffect(layer, 1.0f, 150.f, true);
    if (m_pSurpriseDarkLayer) {
        m_pSurpriseDarkLayer->setZOrder(1);
    }
    Sprite* popup =
        Sprite::create(Tools::imageNameByStageWithStage("rotating_santa_total_win_screen_popup", "vip_lounge"));
    if (popup) {
        popup->setPosition(Vec2(window.width * 0.5f, window.height * 0.5f));
        layer->addChild(popup, 2);
    }
    ResourceManager* resources = ResourceManager::sharedResourceManager();
    if (LabelBMFont* sum = LabelBMFont::create(resources->returnDoubleThousandCommaStringNoPoint(m_dFreeSpinsWinSum),
                                               Tools::fontNameForName("LobbyFontBig"))) {
        sum->setPosition(Vec2(0.485f * size.width, 0.65f * size.height));
        if (popup) {
            const Size image = popup->getContentSize();
            sum->setScale(
                Tools::getLabelScaleByContainerMaxWidth(0.39f * image.width, 0.1f * image.height, sum, false));
        }
        layer->addChild(sum, 3);
    }
    if (LabelBMFont* spins =
            LabelBMFont::create(std::to_string(m_nFreeSpinsInWinSum), Tools::fontNameForName("LobbyFontBig"))) {
        spins->setPosition(Vec2(0.485f * size.width, 0.38f * size.height));
        layer->addChild(spins, 3);
    }
    MenuItemImage* ok =
        MenuItemImage::create(Tools::imageNameForUniAssetSizeName("btn_unlock_machine_with_gems_ok_static"),
                              Tools::imageNameForUniAssetSizeName("btn_unlock_machine_with_gems_ok_pressed"), this,
                              menu_selector(BaseStage::closeFreeSpinsWinSumLayer));
    if (ok) {
        ok->setPosition(Vec2(0.5f * size.width, 0.1f * size.height));
        if (Menu* menu = Menu::create(ok, nullptr)) {
            menu->setPosition(Vec2(0.f, 0.f));
            menu->setHandlerPriority(ModalLayer::kTouchPriority);
            layer->addChild(menu, 3);
        }
    }
}

void BaseStage::closeFreeSpinsWinSumLayer(Ref*) {
    if (!m_pFreeSpinsWinSumLayer) return;
    if (m_pSurpriseDarkLayer) m_pSurpriseDarkLayer->removeFromParentAndCleanup(true);
    m_pSurpriseDarkLayer = nullptr;
    m_pFreeSpinsWinSumLayer->removeFromParentAndCleanup(true);
    m_pFreeSpinsWinSumLayer = nullptr;
    stopWaiting();
    continueStopSpin();
}

void BaseStage::resumeRefusedAutoSpin(float) {
    if (!m_bSpinFlag && isAutoSpinHeld()) return;
    unschedule(schedule_selector(BaseStage::resumeRefusedAutoSpin));
    if (!m_bSpinFlag) processAutoSpin();
}

// processFreeSpin clears m_bRemainFreeSpinLayerShown.
void BaseStage::removeRemainFreeSpinLayer() {
    if (m_pRemainFreeSpinLayer) m_pRemainFreeSpinLayer->removeFromParentAndCleanup(true);
    m_pRemainFreeSpinLayer = nullptr;
    NotificationCenter::getInstance()->postNotification("BASESTAGE_FREE_SPINS_START_END_EVENT", this);
    m_bShouldCalcFreeSpinsWinSum = false;
    m_dFreeSpinsWinSum = 0.0;
}

bool BaseStage::isAutoSpinHeld() const {
    return m_fBigWin || m_bRemainFreeSpinLayerShown || m_bFreeSpinMode || m_bBonusIsDisplayed || m_bBonusPending ||
           m_bScatterIsDisplayed || m_bJackpotWinPending || m_bJackpotIsDisplayed || m_bMysteryWinPending ||
           m_bMysteryBoxIsDisplayed || m_bNoMoneyLayerShown || m_bFlyingSackDisplayed || m_bFlyingDiamondDisplayed ||
           m_bLevelCompleteDisplayed || m_bGenieDisplayed || m_bBehindReelsDisplayed || m_nWaitCount > 0;
}

void BaseStage::processAutoSpin() {
    // Nothing that is running or shown may be overtaken by the next automatic spin.
    if (m_bSpinFlag) return;
    const bool autoSpinsLeft = m_pSpinOptionsLayer && m_pSpinOptionsLayer->areAutoSpinsLeft();
    if (isAutoSpinHeld()) {
        // Not every popup that can open mid-run asks for the run again when it closes (one that opened after
        // the win display was done has nobody to ask): the stage asks for it itself.
        if (autoSpinsLeft && !isScheduled(schedule_selector(BaseStage::resumeRefusedAutoSpin))) {
            schedule(schedule_selector(BaseStage::resumeRefusedAutoSpin), 0.f);
        }
        return;
    }
    if (autoSpinsLeft) {
        m_pSpinOptionsLayer->closeSlider();
        processSpin();
    } else {
        setBtnStates(true);
    }
}
