// BaseStage: the announcement of a level-up. Coin machines show the level-up popup, which blocks the machine
// and pays the level-up bonus when it closes; machines betting gems or black diamonds, and coin machines
// while the always-minimised setting is on, show the tooltip under the level label and pay at once. Level
// 250 always shows the popup.
//
// The bonus is paid once per level-up: removeLevelComplete pays only for the popup that is up, so a second
// call (a layer inside the popup that closes without a responder after the popup has gone, or a tooltip
// level-up that was already paid) pays nothing.

#include <string>

#include "actions/ActionEase.h"
#include "actions/ActionsColor.h"
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/ResourceManager.h"
#include "data/SmartLogger.h"
#include "labels/LabelBMFont.h"
#include "menus/Menu.h"
#include "menus/MenuItemImage.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/LevelComplete.h"
#include "stage/LevelUpTooltipArt.h"
#include "stage/SpinOptionsLayer.h"
#include "tools/ModalLayer.h"
#include "tools/PopupEntrance.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"
#if __has_include("stage/ThemeUnlockedLayer.h")
#include "stage/ThemeUnlockedLayer.h"
#define QX_HAS_THEME_UNLOCKED_LAYER 1
#endif

using namespace qx;

namespace {

// The level-up popup's place on the machine: over the win screens (21), under the stores (23) and offers (28).
constexpr int kLevelCompleteZOrder = 22;

constexpr int kVipLevel = 250;

std::string commas(double value) {
    return ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(value);
}

// The pictures of the card announcing the machine the level unlocks, as the machine is now.
void preloadThemeUnlockedTooltipPictures() {
#ifdef QX_HAS_THEME_UNLOCKED_LAYER
    if (LevelComplete::didUnlockedThemes()) ThemeUnlockedLayer::preloadTooltipPictures();
#endif
}

}  // namespace

Node* BaseStage::levelLabelForTooltip() {
    return m_pLevelLabel;
}

void BaseStage::dispLevelComplete() {
    runDeferredSpinStartWork();
    const double bonus = Tools::getLevelUpBonusAmount();
    SmartLogger::log("Level completed! with bonus, %f coins", bonus);
    SmartLogger::log("[ User level: %d - Balance: %.2f - Gems: %d - Black Diamonds: %lld]", g_nLevel, g_rMyBalance,
                     static_cast<int>(g_rMyGems), static_cast<long long>(g_rMyBlackDiamonds));
    if (g_nLevel == 50) AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);

    if (g_nLevel != kVipLevel &&
        (m_eBetCurrencyType != CURRENCY_COINS || AppSettings::getIsLevelupPopupAlwaysShownMinimized())) {
        m_bLevelUpShownMinimized = true;
        NotificationCenter::getInstance()->postNotification("BASESTAGE_LEVEL_COMPLETE_TOOLTIP_SHOWN");
        addToBalanceAndSave(bonus, "BaseStage::dispLevelComplete level-up bonus");
        // The coin table on every machine: the last index of the run of entries equal to the level.
        bool isNewBet = false;
        int index = 0;
        for (int i = 0; i < kCoinBetCount; ++i) {
            if (nLevelRaiseBetArray[i] != g_nLevel) continue;
            isNewBet = true;
            index = i;
            while (index + 1 < kCoinBetCount && nLevelRaiseBetArray[index + 1] == g_nLevel) ++index;
            break;
        }
        const double newBet = static_cast<double>(nBetArray[index]) * m_nNumberOfBetLines;
        if (isNewBet) m_nPrevMaxBetIndex = m_nMaxBetIndex;
        dispLevelCompleteWithTooltipAndLevelCompleteBonus(bonus, isNewBet, newBet);
        m_pLevelComplete = nullptr;
        return;
    }

    NotificationCenter::getInstance()->postNotification("BASESTAGE_LEVEL_COMPLETE_LAYER_ADDED");
    calcMinBetIdx();
    calcMaxBetIdx();
    LevelCompletePopupContent& content = m_levelCompletePopup;
    content.bonus = commas(bonus);
    content.unlockBet.clear();
    if (m_nPrevMaxBetIndex < m_nMaxBetIndex && m_bShouldCheckForNewBetUnlock) {
        // Through the one level-up stop, which a machine whose own run drives the auto spin ignores.
        if (isDuringAutoSpin()) stopAutoSpinOnLevelUp();
        const int maxIndex = m_nMaxBetIndex >= 0 && m_nMaxBetIndex < kCoinBetCount ? m_nMaxBetIndex : 0;
        content.unlockBet = commas(static_cast<double>(nBetArray[maxIndex]) * m_nNumberOfBetLines);
        m_nPrevMaxBetIndex = m_nMaxBetIndex;
        if (m_eBetCurrencyType == CURRENCY_COINS && !m_bFreeSpinMode) {
            if (m_nMaxBetIndex < m_nMinBetIndex) m_nMaxBetIndex = m_nMinBetIndex;
            if (m_nBetIndex < m_nMaxBetIndex) m_nBetIndex = m_nMaxBetIndex;
        }
    }
    content.level = g_nLevel;
    content.allowOpenTheme = m_nFreeSpinsLeft <= 0 && !m_bWillDispFreeSpinsWon && !m_bDisableMoveToNewMachineOnLevelUp;
    setTouchEnabled(false);
    m_bLevelCompleteDisplayed = true;
    m_pLevelComplete = nullptr;
    if (!m_bLevelCompleteBuildDeferred) {
        buildLevelCompletePopup();
        return;
    }
    // Built in the next frame as a screen opens, with the touches held meanwhile: a tap in between (a store's
    // button) would otherwise open its screen under the popup, which, newer, would take its taps.
    openScreenWhenDecoded(this, {}, [this] { buildLevelCompletePopup(); });
}

void BaseStage::buildLevelCompletePopup() {
    // Closed (and paid) before its frame came, or already built.
    if (!m_bLevelCompleteDisplayed || m_pLevelComplete) return;
    // A popup over its place (a store the player opened while the reels turned): the level-up popup, newer,
    // would take that popup's taps from under it. It comes once that popup has closed; the machine waits.
    if (ModalLayer::isShownAbove(this, kLevelCompleteZOrder)) {
        Director::getInstance()->getScheduler()->schedule([this](float) { buildLevelCompletePopup(); }, this, 0.f, 0,
                                                          0.f, !isRunning(), "BaseStage::buildLevelCompletePopup");
        return;
    }
    LevelComplete* popup = LevelComplete::create();
    m_pLevelComplete = popup;
    if (!popup) {
        // Without a popup the player still gets the bonus, as a tooltip level-up would pay it.
        SmartLogger::log("BaseStage::buildLevelCompletePopup - no level-up popup: the bonus is paid at once");
        removeLevelComplete();
        return;
    }
    const LevelCompletePopupContent& content = m_levelCompletePopup;
    PopupEntrance::run(popup);
    popup->setLevelUpBonus(content.bonus);
    popup->setUnlockBet(content.unlockBet);
    if (content.unlockBet.empty()) popup->unlockSpriteVisible(false);
    popup->setLevelString(content.level);
    popup->setPositionX(Tools::getLeftMargin());
    addChild(popup, kLevelCompleteZOrder);
    popup->setShouldAllowToOpenTheme(content.allowOpenTheme);
}

Vec2 BaseStage::getLevelupTooltipWorldPosition() {
    if (Node* label = levelLabelForTooltip()) {
        if (m_pUpBar) return m_pUpBar->convertToWorldSpace(Vec2(label->getPositionX(), 0.93f * label->getPositionY()));
    }
    const Size window = Director::getInstance()->getWinSize();
    return Vec2(0.2f * window.width, 0.9f * window.height);
}

void BaseStage::dispLevelCompleteWithTooltipAndLevelCompleteBonus(double bonus, bool isNewBet, double newBet) {
    if (m_pLevelupTooltip) {
        m_pLevelupTooltip->stopAllActions();
        m_pLevelupTooltip->removeFromParentAndCleanup(true);
        m_pLevelupTooltip = nullptr;
        m_pLevelupTooltipMaximizedMark = nullptr;
        m_pLevelupTooltipExpandButton = nullptr;
    }
    m_pLevelupTooltip =
        Sprite::create(LevelUpTooltipArt::tooltipImage(isNewBet ? "levelup_tooltip_big" : "levelup_tooltip_small"));
    if (!m_pLevelupTooltip) {
        SmartLogger::log("BaseStage::dispLevelCompleteWithTooltipAndLevelCompleteBonus - no tooltip image");
        return;
    }
    Sprite* tooltip = m_pLevelupTooltip;
    const Size size = tooltip->getContentSize();
    const std::string expand = LevelUpTooltipArt::tooltipImage("levelup_tooltip_expand_button");
    MenuItemImage* button =
        MenuItemImage::create(expand, expand, this, menu_selector(BaseStage::toggleIsLevelupShownMinimized));
    m_pLevelupTooltipExpandButton = button;
    if (isNewBet) {
        if (LabelBMFont* bet = LevelUpTooltipArt::tooltipLabel(commas(newBet))) {
            bet->setAnchorPoint(Vec2(0.f, 0.5f));
            bet->setPosition(Vec2(0.65f * size.width, 0.295f * size.height));
            bet->setScale(LevelUpTooltipArt::unlockBetScale(bet->getString().size()));
            tooltip->addChild(bet, 1);
        }
    }
    if (button) button->setPosition(Vec2(0.95f * size.width, (isNewBet ? 0.78f : 0.73f) * size.height));
    tooltip->setAnchorPoint(Vec2(0.5f, 1.f));
    tooltip->setPosition(getLevelupTooltipWorldPosition());
    tooltip->setOpacity(0);
    tooltip->setScale(0.f);
    if (button) {
        if (Menu* menu = Menu::create(button, nullptr)) {
            menu->setPosition(Vec2(0.f, 0.f));
            menu->setHandlerPriority(-259);
            tooltip->addChild(menu, 3);
        }
        if (m_eBetCurrencyType != CURRENCY_COINS) {
            button->setEnabled(false);
            button->setVisible(false);
        }
    }
    if (LabelBMFont* level = LevelUpTooltipArt::tooltipLabel(std::to_string(g_nLevel))) {
        level->setAnchorPoint(Vec2(0.f, 0.5f));
        level->setPosition(Vec2(0.7f * size.width, (isNewBet ? 0.66f : 0.59f) * size.height));
        level->setScale(0.85f);
        tooltip->addChild(level, 1);
    }
    if (LabelBMFont* amount = LevelUpTooltipArt::tooltipLabel(commas(bonus))) {
        amount->setAnchorPoint(Vec2(0.f, 0.5f));
        amount->setPosition(Vec2(0.65f * size.width, (isNewBet ? 0.47f : 0.36f) * size.height));
        amount->setScale(Tools::getLabelScaleByContainerMaxWidth(0.285f * size.width, amount, false));
        tooltip->addChild(amount, 1);
    }
    addChild(tooltip, 16);
    m_levelupTooltipPictures.letGo();
    m_levelupTooltipPictures.decode({LevelUpTooltipArt::tooltipImage("levelup_tooltip_maximized")});
    // The unlocked machine's card follows this tooltip (onLevelupTooltipEnded).
    preloadThemeUnlockedTooltipPictures();
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonClickSound();
    tooltip->runAction(FadeIn::create(0.2f));
    // The card's machine may get its banner or its unlock in the tooltip's seconds (a download, a server's
    // reply): its pictures are asked for again as the tooltip starts to go, frames before the card shows.
    tooltip->runAction(Sequence::create(
        EaseBackOut::create(ScaleTo::create(0.4f, 1.f)), DelayTime::create(4.0f),
        CallFunc::create([] { preloadThemeUnlockedTooltipPictures(); }), EaseBackIn::create(ScaleTo::create(0.2f, 0.f)),
        CallFunc::create(this, callfunc_selector(BaseStage::onLevelupTooltipEnded)), nullptr));
}

void BaseStage::onLevelupTooltipEnded() {
    if (m_pLevelupTooltipExpandButton) m_pLevelupTooltipExpandButton->setEnabled(false);
    const Vec2 point = getLevelupTooltipWorldPosition();
    if (m_pLevelupTooltip) m_pLevelupTooltip->removeFromParentAndCleanup(true);
    m_pLevelupTooltip = nullptr;
    m_pLevelupTooltipMaximizedMark = nullptr;
    m_pLevelupTooltipExpandButton = nullptr;
    m_levelupTooltipPictures.letGo();
    if (LevelComplete::didUnlockedThemes()) dispThemeUnlockedLayerAsTooltipWithPosition(point);
}

void BaseStage::toggleIsLevelupShownMinimized(Ref*) {
    const bool minimized = !AppSettings::getIsLevelupPopupAlwaysShownMinimized();
    AppSettings::setIsLevelupPopupAlwaysShownMinimized(minimized);
    if (!m_pLevelupTooltip) return;
    if (minimized) {
        if (m_pLevelupTooltipMaximizedMark) m_pLevelupTooltipMaximizedMark->removeFromParentAndCleanup(true);
        m_pLevelupTooltipMaximizedMark = nullptr;
    } else if (!m_pLevelupTooltipMaximizedMark) {
        m_pLevelupTooltipMaximizedMark = Sprite::create(LevelUpTooltipArt::tooltipImage("levelup_tooltip_maximized"));
        if (m_pLevelupTooltipMaximizedMark) {
            const Size size = m_pLevelupTooltip->getContentSize();
            m_pLevelupTooltipMaximizedMark->setAnchorPoint(Vec2(0.5f, 1.f));
            m_pLevelupTooltipMaximizedMark->setPosition(Vec2(0.5f * size.width, size.height));
            m_pLevelupTooltip->addChild(m_pLevelupTooltipMaximizedMark, 2);
        }
    }
}

void BaseStage::dispThemeUnlockedLayerAsTooltipWithPosition(const Vec2& point) {
#ifdef QX_HAS_THEME_UNLOCKED_LAYER
    onThemeUnlockedLayerTooltipClosed();
    ThemeUnlockedLayer* layer = ThemeUnlockedLayer::create();
    if (!layer) return;
    layer->retain();
    m_pThemeUnlockedTooltip = layer;
    layer->registerResponder(this, callfunc_selector(BaseStage::onThemeUnlockedLayerTooltipClosed));
    const bool openMachine = m_nFreeSpinsLeft <= 0 && !m_bWillDispFreeSpinsWon &&
                             !m_bDisableMoveToNewMachineOnLevelUp && m_sThemeTag != "lady_claus";
    layer->loadAsTooltipWithOpenMachineOption(openMachine, point);
    addChild(layer, 16);
#else
    (void)point;
#endif
}

void BaseStage::onThemeUnlockedLayerTooltipClosed() {
    if (!m_pThemeUnlockedTooltip) return;
    Node* layer = m_pThemeUnlockedTooltip;
    m_pThemeUnlockedTooltip = nullptr;
    layer->removeFromParentAndCleanup(true);
    layer->release();
}

void BaseStage::removeLevelComplete() {
    // Only the popup that is up is paid for, once.
    if (!m_bLevelCompleteDisplayed) {
        SmartLogger::log("BaseStage::removeLevelComplete - no level-up popup is up: nothing more is paid");
        return;
    }
    NotificationCenter::getInstance()->postNotification("BASESTAGE_LEVEL_COMPLETE_LAYER_REMOVED");
    if (m_pLevelComplete) m_pLevelComplete->removeFromParentAndCleanup(true);
    m_pLevelComplete = nullptr;
    if (!m_bFreeSpinWonDisplayed) {
        setTouchEnabled(true);
        setBtnEnabled(true);
    }
    m_bLevelCompleteDisplayed = false;
    const double bonus = Tools::getLevelUpBonusAmount();
    addToBalanceAndSave(bonus, "BaseStage::removeLevelComplete level-up bonus");
    if (m_eBetCurrencyType == CURRENCY_COINS || m_eBetCurrencyType == CURRENCY_GEMS) addToCurrentWin(bonus);
    if (!isContinueFreeSpin()) return;
    if (m_bWillDispFreeSpinsWon && !m_bFreeSpinWonDisplayed && !m_bScatterIsDisplayed && !m_fBigWin) {
        processFreeWonSpin();
    }
    if (!m_bWinningSpin) scheduleOnce(schedule_selector(BaseStage::onDelayNonMatch), getNoWinLongDelay());
}
