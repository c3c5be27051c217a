// BaseStage: the hand-off to bonus games. Three or more bonus symbols open the chooser; the picked kind
// becomes a game object with the stage as its responder; the score it returns is priced by the bonus
// symbols and the line bet, shown in the bonus win popup and paid when the popup closes; then free spins
// won in the same spin may start.

#include <cmath>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

#include "actions/ActionsInterval.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/OwedPrizes.h"
#include "data/PromotionsHook.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "net/TaskManager.h"
#include "social/Appirater.h"
#include "stage/BaseStage.h"
#include "stage/StageHooks.h"
#include "stage/StageScreens.h"
#include "tools/AnalyticX.h"
#include "tools/PopupEntrance.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

constexpr int kRoyalJackpotBonusKind = 24;

bool isMachineSpecificKind(int kind) {
    return (kind >= 15 && kind <= 22) || kind > 28;
}

// The machine's own game of a machine-specific kind; nullptr on a machine without one.
Node* createThemedBonus(const std::string& theme) {
    return StageHooks::get().createThemedBonus(theme);
}

void playEffect(const char* path) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playEffect(path);
}

}  // namespace

Node* BaseStage::getBonusGame(int kind) const {
    if (isMachineSpecificKind(kind)) return kind == 22 && m_pThemeMatchBonus ? m_pThemeMatchBonus : m_pThemedBonus;
    return kind >= 0 && kind < kBonusKindSlots ? m_pBonusGames[kind] : nullptr;
}

void BaseStage::dispBonusBoxedLayer() {
    NotificationCenter::getInstance()->postNotification("BASESTAGE_BONUS_START");
    SmartLogger::log("user won Bonus");
    if (m_bBonusIsDisplayed) return;
    setTouchEnabled(false);
    setBtnEnabled(false);
    setSpeedButtonState(false);
    const bool loungeChest = AppSettings::isVipLoungeTheme(m_sThemeTag);
    const bool themed =
        loungeChest || AppSettings::isVipTheme(m_sThemeTag) || AppSettings::hasThemeSpecificBonus(m_sThemeTag);
    Node* chooser = StageHooks::get().createBonusChooser(themed, loungeChest ? "vip_lounge" : m_sThemeTag);
    m_pBonusChooser = chooser;
    if (chooser) {
        PopupEntrance::run(chooser);
        addChild(chooser, 21);
    } else {
        SmartLogger::log("BaseStage::dispBonusBoxedLayer - no bonus chooser");
    }
    setBonusIsDiplayed(true);
    m_bBonusPending = false;
    // The bonus total opens when the game ends; asked for once the chooser holds its own pictures.
    preloadForThisSpin(preloadBonusTotalPictures);
}

void BaseStage::removeBonusBoxedLayer(int kind) {
    if (m_pBonusChooser) m_pBonusChooser->removeFromParentAndCleanup(true);
    m_pBonusChooser = nullptr;
    m_nBonusKind = kind;
    dispBonusLayer();
}

void BaseStage::startBonus(int kind) {
    setTouchEnabled(false);
    setBtnEnabled(false);
    m_nBonusKind = kind;
    dispBonusLayer();
}

std::string BaseStage::getBonusReportName(int kind) {
    static const char* const kNames[] = {
        "BONUS_BUBBLES", "BONUS_WHEEL",      "BONUS_BALL",      "BONUS_VAULT",          "BONUS_GEM",
        "BONUS_MONEY",   "BONUS_CUTTHEROPE", "BONUS_COINFLOW",  "BONUS_DIAMONDSCUTTER", "BONUS_MONEY_COUNT",
        "BONUS_TNT",     "BONUS_SACK_HUNT",  "CATCH_THE_DWARF", "VELLORA_BLOCKS",       "BONUS_WISHING_WELL"};
    if (kind >= 0 && kind <= 14) return kNames[kind];
    switch (kind) {
        case 15: {
            const std::string tag = AppSettings::getThemeSpecificBonusTag(m_sThemeTag);
            // A machine the tag map does not list still reports a name: the machine's own tag.
            return tag.empty() ? m_sThemeTag : tag;
        }
        case 22:
            return "BONUS_THEME_MATCH_BONUS";
        case 23:
            return "KRONOS_FIRE";
        case 24:
            return "BONUS_ROYAL_JACKPOT_BONUS";
        case 25:
            return "BONUS_BUBBLES_CANNON";
        case 26:
            return "BONUS_HILO";
        case 27:
            return "BONUS_DIVING_UNDERWATER";
        case 28:
            return "BONUS_HOME_WORLD_PORTAL";
        default:
            return std::to_string(kind);
    }
}

Node* BaseStage::createBonusGame(int kind) {
    if (isMachineSpecificKind(kind)) return createThemedBonus(m_sThemeTag);
    // The two games with an opening sound of their own.
    if (kind == 0) playEffect("Sound/AllSound/opening_bonus_game.mp3");
    if (kind == 1) playEffect("Sound/opening_bonus_wheel.mp3");
    return StageHooks::get().createBonusGame(kind, this);
}

void BaseStage::dispBonusLayer() {
    TaskManager::getTaskManager()->reportGeneralEvent("Got Bonus");
    Tools::logEvent("Got Bonus");
    SmartLogger::log("Bonus game has started");
    const int kind = m_nBonusKind;
    Node* game = createBonusGame(kind);
    if (isMachineSpecificKind(kind)) {
        m_pThemedBonus = game;
    } else if (kind >= 0 && kind < kBonusKindSlots) {
        m_pBonusGames[kind] = game;
    }
    if (kind == 12 && game) {
        if (m_pCatchTheDwarfBonus) m_pCatchTheDwarfBonus->release();
        game->retain();
        m_pCatchTheDwarfBonus = game;
    }
    BonusGame* bonus = BonusGame::of(game);
    if (!bonus) {
        // A kind no game answers for would leave the machine waiting for a score forever: it ends as a
        // bonus that scored nothing.
        SmartLogger::log("BaseStage::dispBonusLayer - no bonus game of kind %d on %s", kind, m_sThemeTag.c_str());
        removeBonusLayer(0.0);
        return;
    }
    bonus->registerResponder(this, callfuncO_selector(BaseStage::onBonusEnded));
    addChild(game, 21);
    // A game started without the chooser: the bonus total's pictures come while it is played.
    preloadForThisSpin(preloadBonusTotalPictures);
}

void BaseStage::preloadBonusTotalPictures() {
    StageHooks::get().preloadBonusTotalPictures();
}

void BaseStage::releaseCatchTheDwarfBonus() {
    // The extra reference dispBonusLayer took: let go once the game is off the machine.
    if (!m_pCatchTheDwarfBonus) return;
    Ref* game = m_pCatchTheDwarfBonus;
    m_pCatchTheDwarfBonus = nullptr;
    if (m_pBonusGames[12] == game) m_pBonusGames[12] = nullptr;
    game->release();
}

void BaseStage::forgetBonusGame(const Node* game) {
    // The scene graph may have freed the game by now: the slots are compared by address only.
    if (!game) return;
    for (Node*& slot : m_pBonusGames) {
        if (slot == game) slot = nullptr;
    }
    if (m_pThemedBonus == game) m_pThemedBonus = nullptr;
    if (m_pThemeMatchBonus == game) m_pThemeMatchBonus = nullptr;
}

void BaseStage::onBonusEnded(Ref* score) {
    double value = 0.0;
    if (auto* d = dynamic_cast<Double*>(score)) {
        value = d->getValue();
    } else if (auto* f = dynamic_cast<Float*>(score)) {
        value = f->getValue();
    } else if (auto* i = dynamic_cast<Integer*>(score)) {
        value = i->getValue();
    } else {
        SmartLogger::log("BaseStage::onBonusEnded - the bonus returned no number: score 0");
    }
    removeBonusLayer(value);
}

void BaseStage::removeBonusLayer(double score) {
    const int kind = m_nBonusKind;
    Node* game = nullptr;
    if ((kind >= 0 && kind <= 14) || (kind >= 23 && kind <= 28)) {
        game = m_pBonusGames[kind];
    } else if (kind == 22 && m_pThemeMatchBonus) {
        game = m_pThemeMatchBonus;
    } else if (isMachineSpecificKind(kind)) {
        // Every machine-specific kind this stage opened itself went to m_pThemedBonus: a game left on
        // screen after its close would hold every touch.
        game = m_pThemedBonus;
    }
    if (game && game->getParent() == this) removeChild(game, true);
    forgetBonusGame(game);
    releaseCatchTheDwarfBonus();
    SmartLogger::log("user won on bonus: %.1f coins", score);
    dispBonusWinLayer(score);
    Appirater::userDidSignificantEvent();
}

#ifdef QX_DEBUG_TOOLS
void BaseStage::debugBlock(Ref*) {
    if (SoundHelper* sound = getSharedSoundHelper()) sound->fadeOutMusic(this);
    NotificationCenter::getInstance()->postNotification("BASESTAGE_SKIP_BONUS_CLICKED", this);
    if (m_pBonusChooser) {
        m_pBonusChooser->removeFromParentAndCleanup(true);
        m_pBonusChooser = nullptr;
    }
    removeBonusLayer(200.0);
}
#endif

void BaseStage::oweBonusScore(double score) {
    if (!std::isfinite(score) || score < 0.0) {
        SmartLogger::log("BaseStage::oweBonusScore - a score of %f is no prize: nothing owed", score);
        return;
    }
    if (m_sBonusPrizeId.empty() || !OwedPrizes::isOwed(m_sBonusPrizeId))
        m_sBonusPrizeId = OwedPrizes::freshId("bonusWin." + m_sThemeTag);
    oweWin(m_sBonusPrizeId, getBonusWinForScore(score), "BaseStage::oweBonusScore bonus score");
}

double BaseStage::getBonusWinForScore(double score) {
    double win = score;
    if (m_nBonusKind != kRoyalJackpotBonusKind) {
        const double lineBet = getLineBetInCurrentCurrency();
        const double factor = m_nBonusCount >= 5 ? 3.0 : (m_nBonusCount == 4 ? 2.0 : 1.0);
        win = score * lineBet * factor;
    }
    return win * getExternalWinMultiplier();
}

void BaseStage::dispBonusWinLayer(double score) {
    setBtnEnabled(false);
    setTouchEnabled(false);
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playBonusWinAmountEffect();
    m_dBonusScore = score;
    m_bBonusWinOpen = true;
    BonusWinScreen* screen = StageHooks::get().createBonusWinLayer(m_nBonusKind);
    Node* popup = screen ? screen->asNode() : nullptr;
    m_pBonusWinLayer = popup;
    m_dSpinWin = getBonusWinForScore(score);
    // Owed from the popup that shows it, if the game did not owe it already: a stop before its OK pays it at
    // the next launch.
    if (m_sBonusPrizeId.empty() || !OwedPrizes::isOwed(m_sBonusPrizeId))
        m_sBonusPrizeId = OwedPrizes::freshId("bonusWin." + m_sThemeTag);
    oweWin(m_sBonusPrizeId, m_dSpinWin, "BaseStage::dispBonusWinLayer bonus win");

    // Whole numbers in fixed notation: the JSON writer gets them as integers.
    auto whole = [](double value) { return static_cast<int64_t>(std::llround(std::isfinite(value) ? value : 0.0)); };
    nlohmann::json report = {{"bonusWin", whole(m_dSpinWin)},
                             {"bonusSymbols", m_nBonusCount},
                             {"bonusScore", whole(score)},
                             {"bonusName", getBonusReportName(m_nBonusKind)},
                             {"winSource", m_sCurrentlyReportedWinSource},
                             {"bet", whole(getBet())},
                             {"total_bet", whole(getTotalBet())}};
    AnalyticX::reportQXEvent("BONUS_RESULT", getCurrentOddsID(), "parameters=" + report.dump());

    if (popup) {
        PopupEntrance::run(popup);
        popup->setPositionX(Tools::getLeftMargin());
        screen->setLabel(m_dSpinWin);
        addChild(popup, 21);
    } else {
        SmartLogger::log("BaseStage::dispBonusWinLayer - no bonus win popup: the win is paid at once");
        removeBonusWinLayer();
    }
}

void BaseStage::removeBonusWinLayer() {
    if (m_pBonusWinLayer) m_pBonusWinLayer->removeFromParentAndCleanup(true);
    m_pBonusWinLayer = nullptr;
    // A second removal (a second close of the popup, the no-popup path) settles nothing again: no second
    // payment, no second end of the bonus for its observers, no second resume of free spins.
    if (!m_bBonusWinOpen) {
        SmartLogger::log("BaseStage::removeBonusWinLayer - no bonus win open");
        return;
    }
    m_bBonusWinOpen = false;
    NotificationCenter::getInstance()->postNotification("BASESTAGE_BONUS_END");
    setTouchEnabled(true);
    setBtnEnabled(true);
    setSpeedButtonState(true);
    const double score = m_dBonusScore;
    m_dBonusScore = 0.0;
    if (score == 0.0) {
        setBonusIsDiplayed(false);
        if (isContinueFreeSpin() && m_bWillDispFreeSpinsWon && !m_bFreeSpinWonDisplayed) processFreeWonSpin();
        return;
    }
    const double win = getBonusWinForScore(score);
    m_dSpinWin = win;
    payOwedWin(m_sBonusPrizeId, "BaseStage::removeBonusWinLayer bonus win");
    m_sBonusPrizeId.clear();
    addToCurrentWin(win);
    PromotionsHook::get().getPromoByPlacement("bonus_completed");
    scheduleOnce(schedule_selector(BaseStage::onBonusDelay), getTimeInterval());
}

void BaseStage::onBonusDelay(float) {
    setBonusIsDiplayed(false);
    if (!isContinueFreeSpin()) return;
    if (m_bWillDispFreeSpinsWon && !m_bFreeSpinWonDisplayed && !m_bScatterIsDisplayed) processFreeWonSpin();
    NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_BONUS_WIN_LAYER_REMOVE");
}
