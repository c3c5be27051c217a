// The video-poker level: the progress bar in the top bar and the level-up on this screen (the level rises, the
// bet maximum follows, the bonus is paid once, a full popup or a minimised tooltip announces it and a
// machine-unlocked tooltip may follow).

#include <cmath>
#include <cstdio>

#include "actions/Actions.h"
#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "casino_games/video_poker/VideoPokerLayer.h"
#include "data/AppSettings.h"
#include "data/Dictionary.h"
#include "data/ResourceManager.h"
#include "data/ShellGlobals.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "machines/grid/GridMachineRewards.h"
#include "machines/grid/GridMachineScreen.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "nodes/ProgressTimer.h"
#include "particles/ParticleSystemQuad.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/LevelComplete.h"
#include "store/promotions/PromotionsManager.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/SpecialTimedEventManager.h"
#include "tools/Tools.h"
#include "vip/ComponentPlayer.h"

using namespace qx;

// Builds the bar, sets it to the current progress, then hands all nodes to levelDisplay, through
// which the later updates, tooltips and particle stops go. Without a bar, levelDisplay still gets
// the two labels, with null for bar and particle.
void VideoPokerLayer::initLevelProgress() {
    levelProgressSprite = GridMachineScreen::sharedSprite("Others/GenericUI/generic_ui_score_progressbar",
                                                          Size(122.f, 31.f), "VideoPokerLayer");
    levelProgressBar = ProgressTimer::create(levelProgressSprite);
    if (!levelProgressBar) {
        SmartLogger::log("VideoPokerLayer::initLevelProgress - no progress bar: the level shows as text only");
        levelDisplay.setNodes(this, levelLabel, levelProgressLabel, nullptr, nullptr);
        return;
    }
    levelProgressBar->setAnchorPoint(Vec2(0.f, 1.f));
    const Size sprite = levelProgressSprite->getContentSize();
    // The bar is placed relative to the progress label. Without that label, a point at mid-screen,
    // 0.425 of the sprite height below the top edge, stands in for it.
    const Vec2 label = levelProgressLabel ? levelProgressLabel->getPosition()
                                          : Vec2(winSize.width / 2.f, winSize.height - 0.425f * sprite.height);
    // The anchor is the bar's top left corner, so this is where that corner goes. For a 122 x 31
    // sprite and a label at (200, 300) it is (142.66, 316.74).
    levelProgressBar->setPosition(Vec2(label.x - 0.47f * sprite.width, label.y + 0.54f * sprite.height));
    levelProgressBar->setType(ProgressTimer::Type::BAR);
    // A midpoint at x 0 and a change rate on x only make the bar fill from left to right at full
    // height.
    levelProgressBar->setMidpoint(Vec2(0.f, 0.f));
    levelProgressBar->setBarChangeRate(Vec2(1.f, 0.f));
    addChild(levelProgressBar, 10);

    // Stays 0 without a balance component, so the bar starts empty.
    float progress = 0.f;
    if (balanceComponent) {
        balanceComponent->dispScoreLabel();
        progress = balanceComponent->getLevelProgress();
    }
    levelProgressBar->setPercentage(100.f * progress);

    levelProgressParticle = Tools::emitterForName("levelProgressParticle");
    if (levelProgressParticle) {
        levelProgressParticle->stopSystem();
        levelProgressParticle->setAnchorPoint(Vec2(0.f, 1.f));
        const Size bar = levelProgressBar->getContentSize();
        // The particle sits at the filled end of the bar, halfway down its height: at progress 0.4
        // a bar 122 wide puts it 48.8 to the right of the left edge.
        levelProgressParticle->setPosition(Vec2(levelProgressBar->getPositionX() + bar.width * progress,
                                                levelProgressBar->getPositionY() - 0.5f * bar.height));
        addChild(levelProgressParticle, 10);
    }
    levelDisplay.setNodes(this, levelLabel, levelProgressLabel, levelProgressBar, levelProgressParticle);
}

void VideoPokerLayer::stopLevelProgressSystem() {
    levelDisplay.stopParticle();
}

// Adds the current bet, times the event multiplier, to the running total: a bet of 50 at
// multiplier 2 adds 100. The total grows even without a balance component; only the display is
// skipped then.
void VideoPokerLayer::updateLevelProgress() {
    const double multiplier =
        SpecialTimedEventManager::sharedManager()->levelProgressMultiplier("VideoPokerLayer::updateLevelProgress");
    g_rSumTotalBet += multiplier * static_cast<double>(currentBet);
    if (!balanceComponent) return;
    balanceComponent->dispScoreLabel();
    // Progress beyond the level's end is capped, so 1.3 is shown as 1.0.
    const double fraction = std::fmin(1.0, static_cast<double>(balanceComponent->getLevelProgress()));
    // The level-up popup comes at the hand's end: its pictures are decoded on the workers meanwhile.
    if (fraction >= 1.0) LevelComplete::preloadPictures();
    levelDisplay.showProgress(fraction);
}

// Runs once per pending level-up: the flag is cleared below, so a further call returns at once.
// The level must rise and the maximum bet index be recalculated before dispLevelComplete, which
// compares both with the bet tables and the last announced index.
void VideoPokerLayer::processlevelComplete() {
    if (!levelCompletePending) return;
    SmartLogger::log("level up");
    ++g_nLevel;
    calculateMaxBetIndex();
    refreshBetLabelWithCurrentBetIndexValue();
    // Must come before updateLevelProgress below, which adds the current bet to the total again.
    // At a bet of 50 and multiplier 1 the new level therefore starts from 50, not from 0.
    g_rSumTotalBet = 0.0;
    if (PromotionsManager* promotions = PromotionsManager::getPromotionsManager()) {
        promotions->getPromoByPlacement("level_up");
    }
    if (SoundHelper* sound = getSharedSoundHelper()) {
        // A result of -1 counts as not played for the current theme; the same sound is then played
        // without a theme.
        if (sound->playStageEffect("Sound/AllSound/levelup.mp3", g_sCurrentTheme) == static_cast<unsigned>(-1)) {
            sound->playEffect("Sound/AllSound/levelup.mp3");
        }
    }
    dispLevelComplete();
    updateLevelProgress();
    levelCompletePending = false;
    // dispLevelComplete may have raised betIndex to the new maximum, so the bet is worked out and
    // its label refreshed once more after it.
    calcBet();
    refreshBetLabelWithCurrentBetIndexValue();
    // This amount goes into the report only. The payment is made in dispLevelComplete or, when the
    // popup is shown, in removeLevelComplete.
    const double reward = Tools::getLevelUpBonusAmount();
    GridMachineRewards::reportLevelUp("VIDEO_POKER_STAGE", g_nLevel, &reward);
    saveHistoryVariables();
}

// The one place where the bonus reaches the balance. NaN, infinite, zero and negative amounts are
// logged and dropped, and source names the caller in both the log and the wallet call.
void VideoPokerLayer::payLevelUpBonus(double bonus, const char* source) {
    if (!std::isfinite(bonus) || bonus <= 0.0) {
        SmartLogger::log("%s - no level-up bonus to pay (%f)", source, bonus);
        return;
    }
    // Through the wallet, which stores it; the win label shows it with the hand's win.
    Wallet::addToBalance(bonus, source);
    addToCurrentWin(bonus);
}

void VideoPokerLayer::addToCurrentWin(double amount) {
    // The cast drops the fraction of the sum: a win of 100 plus 25.7 becomes 125.
    currentWin = static_cast<int64_t>(static_cast<double>(currentWin) + amount);
    refreshWinLabelWithWinSum(false);
}

// Chooses between tooltip and full popup. The tooltip path pays at once; the popup path only marks
// the bonus as due and leaves the payment to removeLevelComplete.
void VideoPokerLayer::dispLevelComplete() {
    const double bonus = Tools::getLevelUpBonusAmount();
    SmartLogger::log("Level completed! with bonus, %f coins", bonus);
    SmartLogger::log("[ User level: %d - Balance: %.2f - Gems: %d - Black Diamonds: %lld]", g_nLevel, g_rMyBalance,
                     static_cast<int>(g_rMyGems), static_cast<long long>(g_rMyBlackDiamonds));
    // Set before the check below, so that level 50 itself already comes out minimised. Level 250
    // gets the full popup whatever the setting.
    if (g_nLevel == 50) AppSettings::setIsLevelupPopupAlwaysShownMinimized(true);

    if (AppSettings::getIsLevelupPopupAlwaysShownMinimized() && g_nLevel != 250) {
        NotificationCenter::getInstance()->postNotification("BASESTAGE_LEVEL_COMPLETE_TOOLTIP_SHOWN");
        payLevelUpBonus(bonus, "VideoPokerLayer::dispLevelComplete level-up bonus");
        bool found = false;
        // The lowest bet stands in when this level unlocks none. Only an exact match of the level
        // counts, and the first matching bet wins.
        int bet = pokerBetArray[0];
        for (int i = 0; i < kPokerBetCount; ++i) {
            if (pokerLevelRaiseBetArray[i] != g_nLevel) continue;
            found = true;
            bet = pokerBetArray[i];
            break;
        }
        dispLevelCompleteWithTooltipAndLevelCompleteBonus(bonus, found, bet);
        return;
    }

    LevelComplete* popup = LevelComplete::create();
    if (!popup) {
        // No popup to close: the bonus is paid now, not lost.
        SmartLogger::log("VideoPokerLayer::dispLevelComplete - the level-up popup cannot be built: bonus paid now");
        payLevelUpBonus(bonus, "VideoPokerLayer::dispLevelComplete level-up bonus");
        return;
    }
    levelCompletePopup = popup;
    popup->setScale(0.7f);
    popup->setPositionX(Tools::getLeftMargin());

    // The pay table uses the same member for its own blocker, so one left over from either is
    // removed before a new one is stored.
    if (touchBlockerMenu) touchBlockerMenu->removeFromParentAndCleanup(true);
    // A screen-sized item with an empty callback takes the touches that would otherwise reach the
    // table behind the popup.
    MenuItem* blocker = MenuItem::create([](Ref*) {});
    blocker->setContentSize(winSize);
    touchBlockerMenu = Menu::create(blocker, nullptr);
    touchBlockerMenu->setPosition(Vec2(winSize.width / 2.f, winSize.height / 2.f));
    addChild(touchBlockerMenu, kTouchBlockerZOrder);

    popup->setLevelUpBonus(ResourceManager::sharedResourceManager()->returnDoubleThousandCommaStringNoPoint(bonus));
    // A bet is announced only if the maximum has risen since the last announcement. With the index
    // going from 3 to 4, the text is the bet at place 4 with one decimal, such as "50.0".
    if (previousMaxBetIndex < maxBetIndex) {
        char text[32];
        std::snprintf(text, sizeof(text), "%.1f", static_cast<double>(pokerBetArray[maxBetIndex]));
        popup->setUnlockBet(text);
        previousMaxBetIndex = maxBetIndex;
        // The bet rises to the new top bet.
        if (betIndex < maxBetIndex) betIndex = maxBetIndex;
    } else {
        popup->setUnlockBet("");
        popup->unlockSpriteVisible(false);
    }
    // Comes after the change of betIndex above, so that the buttons match the raised bet.
    updatePlusMinusButtonsStates();
    popup->setLevelString(g_nLevel);
    // removeLevelComplete finds the popup by this tag, not by the stored pointer.
    popup->setTag(kLevelCompletePopupTag);
    popup->registerResponder(this, callfunc_selector(VideoPokerLayer::removeLevelComplete));
    popup->setShouldAllowToOpenTheme(false);
    addChild(popup, kLevelCompletePopupZOrder);
    popup->runAction(ScaleTo::create(0.15f, 1.f));
    // From here the bonus is owed and the table takes no touches until the popup's responder runs.
    levelUpBonusDue = true;
    setTouchEnabled(false);
}

// Touches come back before the bonus check, so a repeated call still leaves the table usable. The
// blocker is only hidden; the next popup or pay table replaces it.
void VideoPokerLayer::removeLevelComplete() {
    if (Node* popup = getChildByTag(kLevelCompletePopupTag)) popup->removeFromParentAndCleanup(true);
    levelCompletePopup = nullptr;
    if (touchBlockerMenu) touchBlockerMenu->setVisible(false);
    setTouchEnabled(true);
    // One bonus per level-up: a second call of the responder (a double close) pays nothing.
    if (!levelUpBonusDue) {
        SmartLogger::log("VideoPokerLayer::removeLevelComplete - the level-up bonus was paid already");
        return;
    }
    // Cleared before paying, so that a call arriving during the payment cannot pay again.
    levelUpBonusDue = false;
    // Computed now: an event multiplier that changed while the popup was open counts.
    payLevelUpBonus(Tools::getLevelUpBonusAmount(), "VideoPokerLayer::removeLevelComplete level-up bonus");
}

// Only shows the bonus and pays nothing: the caller must have paid it. The callback holds a bare
// this, so the layer has to outlive the tooltip.
void VideoPokerLayer::dispLevelCompleteWithTooltipAndLevelCompleteBonus(double bonus, bool unlockedBet, int bet) {
    GridLevelDisplay::TooltipLook look;
    look.big = unlockedBet;
    look.unlockBet = bet;
    look.fitBonus = true;
    look.coins = true;
    look.zOrder = kLevelUpTooltipZOrder;
    levelDisplay.showTooltip(this, g_nLevel, bonus, look, this,
                             menu_selector(VideoPokerLayer::toggleIsLevelupShownMinimized), [this](const Vec2& point) {
                                 if (LevelComplete::didUnlockedThemes()) {
                                     dispThemeUnlockedLayerAsTooltipWithPosition(point);
                                 }
                             });
}

// Shows the tooltip for the current level without paying. The bet lookup is the same as in
// dispLevelComplete, and the two must stay alike.
void VideoPokerLayer::handleMinimizedLevelupPopup() {
    int bet = pokerBetArray[0];
    bool found = false;
    for (int i = 0; i < kPokerBetCount; ++i) {
        if (pokerLevelRaiseBetArray[i] != g_nLevel) continue;
        found = true;
        bet = pokerBetArray[i];
        break;
    }
    dispLevelCompleteWithTooltipAndLevelCompleteBonus(Tools::getLevelUpBonusAmount(), found, bet);
}

void VideoPokerLayer::toggleIsLevelupShownMinimized(Ref*) {
    levelDisplay.switchChoice();
}

// Reached only from the level-up tooltip's callback, which supplies the point; closing it leads to
// onThemeUnlockedLayerTooltipClosed.
void VideoPokerLayer::dispThemeUnlockedLayerAsTooltipWithPosition(const Vec2& point) {
    levelDisplay.showThemeUnlocked(this, point, kLevelUpTooltipZOrder, this,
                                   callfunc_selector(VideoPokerLayer::onThemeUnlockedLayerTooltipClosed));
}

void VideoPokerLayer::onThemeUnlockedLayerTooltipClosed() {
    levelDisplay.closeThemeUnlocked();
}
