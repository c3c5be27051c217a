/*
 * Runs a series of re-spins, from the triggering stop to the single payment of its total. The
 * start sticks copies of the first reel's visible symbols. Each handled re-spin stop then passes
 * through processAutoSpin, which sticks matching symbols on the other reels and hands over to
 * continueReSpinRun for another spin or the ending. Wins gather in one running total, recorded as
 * owed while the run lasts. Both the normal ending and leaving the stage pay it, and a shared paid
 * flag lets just one of them do so.
 */
#include "actions/ActionsComposite.h"
#include "actions/ActionsInstant.h"
#include "actions/ActionsInterval.h"
#include "data/Dictionary.h"
#include "data/Number.h"
#include "data/OwedPrizes.h"
#include "data/SmartLogger.h"
#include "machines/reels/ReSpinEffectsTable.h"
#include "machines/reels/ReSpinMachine.h"
#include "sprites/Sprite.h"
#include "stage/SpinOptionsLayer.h"
#include "stage/SymbolInfo.h"
#include "stage/SymbolRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"

using namespace qx;

namespace {

// Seconds the run waits after a stop that stuck something new; a stop without a new sticky symbol
// goes on at once.
constexpr float kDelayAfterNewStickySymbol = 1.5f;

// A missing symbol and one without a record both give -1, so callers can compare types without
// null checks.
int typeOf(SymbolSprite* symbol) {
    SymbolInfo* info = symbol ? symbol->getSymbolInfo() : nullptr;
    return info ? info->getNType() : -1;
}

// Row 0 of the screen is list entry 2 of a stopped reel, row 2 entry 0.
int entryOfRow(int row) {
    return 2 - row;
}

}  // namespace

// The list stays empty until the first symbol sticks, so a position past its end simply means
// nothing is stuck there.
SymbolSprite* ReSpinMachine::getStickySymbol(int position) const {
    if (position < 0 || position >= static_cast<int>(m_vStickySymbols.size())) return nullptr;
    return m_vStickySymbols[position].get();
}

bool ReSpinMachine::isThereStickySymbolsOnReels() const {
    for (const RefPtr<SymbolSprite>& stuck : m_vStickySymbols) {
        if (stuck) return true;
    }
    return false;
}

// Positions run row by row across five reels. Position 7 is reel 2 (7 % 5), row 1 (7 / 5), hence
// list entry 1; position 12 is the same reel's row 2, entry 0. A reel too short to hold the entry
// gives null.
SymbolSprite* ReSpinMachine::getVisibleSymbolAtPosition(int position) {
    if (position < 0 || position >= kStickyPositions) return nullptr;
    const int reel = position % 5;
    const int entry = entryOfRow(position / 5);
    if (entry >= m_nReelLength[reel]) return nullptr;
    return m_pReelSymbols[reel][entry];
}

// Compares addresses, not types, so two equal symbols on screen keep their own positions.
int ReSpinMachine::getSymbolRealIndexFrom(SymbolSprite* symbol) {
    if (!symbol) return 10;
    for (int position = 0; position < kStickyPositions; ++position) {
        if (getVisibleSymbolAtPosition(position) == symbol) return position;
    }
    return 10;
}

void ReSpinMachine::startReSpinExperience(int reSpins) {
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(Number::createWithInt(reSpins), "reSpins");
    parameters->setObject(Number::create(getBet()), "bet");
    parameters->setObject(Number::create(getTotalBet()), "total_bet");
    AnalyticX::reportQXEvent("RESPINS_WON", m_pSymbolRatesService ? m_pSymbolRatesService->getOddsID() : std::string(),
                             "parameters", parameters);

    m_bInReSpin = true;
    preloadAwardScreen();
    setBtnEnabled(false);
    m_dReSpinTotal = 0.0;
    m_bReSpinTotalPaid = false;
    m_bFirstReSpinPending = true;
    m_bHoldBigWinLayer = true;
    // Must be read before the next line switches auto-spin on; processReSpinEnd puts this
    // remembered state back.
    m_bAutoSpinWasOn = m_pSpinOptionsLayer && m_pSpinOptionsLayer->areAutoSpinsLeft();
    if (m_pSpinOptionsLayer) m_pSpinOptionsLayer->setAutoSpin(true);
    m_nReSpinsLeft = reSpins;
    // The trigger's stop has had its sticking: the first reel, here.
    m_bReSpinStopHandled = true;
    SmartLogger::log("ReSpinMachine::startReSpinExperience - %d re-spins", reSpins);

    // Entries 0 to 2 are the visible rows. All of them stick whatever their type, unlike on the
    // later reels, where the type must match.
    for (int entry = 0; entry < 3 && entry < m_nReelLength[0]; ++entry) stickCurrentSymbol(m_pReelSymbols[0][entry]);
    // Its end evaluates the triggering stop, whose win goes into the run's total.
    playReSpinAwardPresentation();
}

// Sticks a copy rather than the symbol itself, so the reel keeps its own entry. A position already
// taken is left alone and does not raise the new-symbol flag, so it causes no extra pause.
void ReSpinMachine::stickCurrentSymbol(SymbolSprite* symbol) {
    if (!symbol || !symbol->getSymbolInfo()) return;
    const int position = getSymbolRealIndexFrom(symbol);
    if (getStickySymbol(position)) return;
    if (m_vStickySymbols.size() < static_cast<size_t>(kStickyPositions)) m_vStickySymbols.resize(kStickyPositions);
    SymbolSprite* stuck = SymbolSprite::create(symbol->getSymbolInfo());
    if (!stuck) {
        SmartLogger::log("ReSpinMachine::stickCurrentSymbol - no copy of the symbol at %d", position);
        return;
    }
    stuck->setM_anchorPt(symbol->getM_anchorPt());
    stuck->setM_pt(symbol->getM_pt());
    stuck->setM_fVisible(true);
    if (Sprite* picture = stuck->getM_sprite()) {
        picture->setAnchorPoint(symbol->getM_anchorPt());
        picture->setPosition(symbol->getM_pt());
        // The copy's picture becomes a child of the machine, not of the reel symbol's picture;
        // processReSpinEnd later moves it there.
        addChild(picture, kStuckZOrder);
    }
    m_vStickySymbols[position] = stuck;
    // The list's reference is the one create gave.
    stuck->release();
    m_bNewStickySymbol = true;
    playOnStickyEventForSymbol(symbol);
}

void ReSpinMachine::stickAllSymbolsOnReel(int reel, int type) {
    if (reel < 0 || reel >= kReelCount) return;
    for (int entry = 0; entry < 3 && entry < m_nReelLength[reel]; ++entry) {
        SymbolSprite* symbol = m_pReelSymbols[reel][entry];
        if (typeOf(symbol) == type) stickCurrentSymbol(symbol);
    }
}

// The bottom entry of the first reel sets the type to look for, and the search starts at reel 1
// because the first reel was stuck at the start. Themes without an entry in the effects table
// stick nothing here.
void ReSpinMachine::processStickySymbolsOnReSpin() {
    if (!ReSpinEffectsTable::forTheme(m_sThemeTag) || m_nReelLength[0] <= 0) return;
    const int type = typeOf(m_pReelSymbols[0][0]);
    for (int reel = 1; reel < kReelCount; ++reel) stickAllSymbolsOnReel(reel, type);
}

// Gives each reel symbol under a sticky one the sticky symbol's record, so the stopped reels agree
// with what is shown on top of them.
void ReSpinMachine::replaceResultSymbolsWithStickySymbols() {
    for (int position = 0; position < static_cast<int>(m_vStickySymbols.size()); ++position) {
        SymbolSprite* stuck = m_vStickySymbols[position].get();
        SymbolSprite* below = stuck ? getVisibleSymbolAtPosition(position) : nullptr;
        if (below && stuck->getSymbolInfo()) below->setSymbolInfo(stuck->getSymbolInfo());
    }
}

void ReSpinMachine::processAutoSpin() {
    if (!m_bInReSpin || m_bFirstReSpinPending) {
        BaseStage::processAutoSpin();
        return;
    }
    // The stop of a re-spin and its presentation are done (a stage may ask again once a popup closes).
    if (m_bSpinFlag || isScheduled(schedule_selector(ReSpinMachine::continueReSpinRun))) return;
    // The flag limits sticking to once per stop: a repeated call for the same stop skips this
    // block and goes straight to continuing.
    if (!m_bReSpinStopHandled) {
        m_bReSpinStopHandled = true;
        unschedule(schedule_selector(BaseStage::onMatchDisp));
        processStickySymbolsOnReSpin();
        if (m_bNewStickySymbol) {
            // While this is scheduled, the check above turns repeated calls away, so the run
            // cannot continue twice for one stop.
            scheduleOnce(schedule_selector(ReSpinMachine::continueReSpinRun), kDelayAfterNewStickySymbol);
            return;
        }
    }
    continueReSpinRun();
}

void ReSpinMachine::continueReSpinRun(float) {
    // Checked again because the run may have been paid and closed by leaving during the delay.
    if (!m_bInReSpin || m_bSpinFlag) return;
    if (m_nReSpinsLeft > 0) {
        BaseStage::processAutoSpin();
        return;
    }
    // As the stage does when its last free spin ends.
    m_nScatterMusicState = 1;
    if (m_dReSpinTotal > 0) {
        // The total may open a win screen once the award screen is collected: its pictures are decoded
        // meanwhile.
        preloadForThisSpin(preloadWinScreenPictures);
        // A repeated call while the award screen is open must not open a second one.
        if (!getAwardScreen()) showReSpinAwardWonExperience();
    } else {
        processReSpinEnd();
    }
}

// Pays first, then shows the result and hands the sticky pictures back to the reels. The paid flag
// makes a second call return at once.
void ReSpinMachine::processReSpinEnd() {
    if (m_bReSpinTotalPaid) return;
    m_bReSpinTotalPaid = true;
    const double total = m_dReSpinTotal;
    m_bInReSpin = false;
    releaseAwardScreenPreloads();
    m_bHoldBigWinLayer = false;
    m_bReSpinsEnded = true;
    m_bFirstReSpinPending = false;
    m_nReSpinsLeft = 0;

    m_dLastReSpinRunPaid = payReSpinTotal("ReSpinMachine::processReSpinEnd re-spin total");
    SmartLogger::log("ReSpinMachine::processReSpinEnd - paid %.2f", m_dLastReSpinRunPaid);

    const double lineBet = getLineBetInCurrentCurrency();
    // The threshold is measured in line bets. With a factor of 1 and a line bet of 0.5, a total of
    // 100 gives 200 and just qualifies. The check for a positive line bet also guards the
    // division.
    if (lineBet > 0.0 && total / lineBet >= 200.0 * m_fBigWinFactor) {
        m_bBigWinBalanceHold = true;
        dispBigWinLayer(total);
        m_bBigWinPending = true;
    } else {
        setTouchEnabled(true);
        setBtnEnabled(true);
    }
    m_dReSpinTotal = 0.0;

    const bool reSpinTheme = ReSpinEffectsTable::forTheme(m_sThemeTag) != nullptr;
    for (int position = 0; position < static_cast<int>(m_vStickySymbols.size()); ++position) {
        // This local reference keeps the symbol alive after its list slot is cleared, while its
        // picture is still being moved.
        RefPtr<SymbolSprite> stuck = m_vStickySymbols[position];
        m_vStickySymbols[position].reset();
        Sprite* picture = stuck ? stuck->getM_sprite() : nullptr;
        if (!picture) continue;
        SymbolSprite* below = getVisibleSymbolAtPosition(position);
        Sprite* belowPicture = below ? below->getM_sprite() : nullptr;
        if (reSpinTheme) picture->removeChildByTag(kStickyEffectTag, true);
        // Taken without clean-up: the picture keeps what it runs and moves away with the reel below it.
        picture->setTag(0);
        picture->removeFromParentAndCleanup(false);
        if (!belowPicture) continue;
        const Size size = belowPicture->getContentSize();
        // Centres the copy on its new parent, whose size sets the coordinates: a 100 by 80 picture
        // puts it at (50, 40).
        picture->setAnchorPoint(Vec2(0.5f, 0.5f));
        picture->setPosition(Vec2(0.5f * size.width, 0.5f * size.height));
        belowPicture->addChild(picture, 0);
    }

    if (reSpinTheme && m_nReelLength[0] >= 3) {
        Node* huge = getHugeSymbol();
        Sprite* middle = m_pReelSymbols[0][1] ? m_pReelSymbols[0][1]->getM_sprite() : nullptr;
        if (huge && middle && huge->getParent()) {
            // Where it shows on screen stays: its world position, taken into the middle row's space.
            const Vec2 world = huge->getParent()->convertToWorldSpace(huge->getPosition());
            // Removal from the parent may drop the last reference, so this one holds the node
            // until the middle picture has taken it.
            RefPtr<Node> kept(huge);
            huge->removeFromParentAndCleanup(false);
            huge->setPosition(middle->convertToNodeSpace(world));
            middle->addChild(huge);
        }
        if (m_pFrameContainer) {
            m_pFrameContainer->removeFromParentAndCleanup(true);
            m_pFrameContainer.reset();
        }
        // Just the middle row's picture remains, carrying the huge symbol. Sticky copies attached
        // to the top and bottom pictures above go away with them.
        for (int entry : {2, 0}) {
            SymbolSprite* row = m_pReelSymbols[0][entry];
            if (Sprite* picture = row ? row->getM_sprite() : nullptr) picture->removeFromParentAndCleanup(true);
        }
    }

    // The player's own auto-spin state has to be back before the stage's processAutoSpin runs
    // below.
    if (m_pSpinOptionsLayer) m_pSpinOptionsLayer->setAutoSpin(m_bAutoSpinWasOn);
    setBtnStates(true);
    setBtnEnabled(true);
    BaseStage::processAutoSpin();
}

// Pays an unfinished run without any presentation. Both stageCleanup and onExit call it; whichever
// comes first clears the run flag, so the other finds nothing to do.
void ReSpinMachine::payReSpinTotalOnLeave() {
    if (!m_bInReSpin || m_bReSpinTotalPaid) return;
    m_bReSpinTotalPaid = true;
    m_bInReSpin = false;
    m_bHoldBigWinLayer = false;
    m_nReSpinsLeft = 0;
    m_dLastReSpinRunPaid = payReSpinTotal("ReSpinMachine::leave re-spin total");
    m_dReSpinTotal = 0.0;
    SmartLogger::log("ReSpinMachine::payReSpinTotalOnLeave - paid %.2f of a run left unfinished", m_dLastReSpinRunPaid);
}

// Passes the whole running total under one id, not the single win: wins of 10 and then 15 are
// recorded as 10 and then 25. The id is made at the first win and kept until payment.
void ReSpinMachine::addToReSpinTotal(double amount) {
    m_dReSpinTotal += amount;
    if (m_sReSpinPrizeId.empty()) m_sReSpinPrizeId = OwedPrizes::freshId("reSpinRun." + m_sThemeTag);
    oweWin(m_sReSpinPrizeId, m_dReSpinTotal, "ReSpinMachine re-spin total");
}

// The id is cleared before paying, so the next run's first win makes a fresh one; the copy is what
// the payment uses.
double ReSpinMachine::payReSpinTotal(const char* source) {
    const std::string id = m_sReSpinPrizeId;
    m_sReSpinPrizeId.clear();
    return payOwedWin(id, source);
}

void ReSpinMachine::stageCleanup() {
    // Comes before the base clean-up, so the payment still runs on an intact stage.
    payReSpinTotalOnLeave();
    BaseStage::stageCleanup();
}

void ReSpinMachine::onExit() {
    payReSpinTotalOnLeave();
    releaseAwardScreenPreloads();
    BaseStage::onExit();
}
