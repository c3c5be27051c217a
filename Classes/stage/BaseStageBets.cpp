// Bets, lines and bet currencies of the stage.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "actions/Actions.h"
#include "base/NotificationCenter.h"
#include "data/AppServices.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Node.h"
#include "particles/ParticleSystemQuad.h"
#include "renderer/ScreenOpening.h"
#include "sprites/Animate.h"
#include "sprites/Sprite.h"
#include "stage/BaseStage.h"
#include "stage/StageHooks.h"
#include "tools/AnalyticX.h"
#include "tools/SoundHelper.h"
#include "tools/Tools.h"

using namespace qx;

// Turns a bet index into a bet: the index picks a value from the table of the current currency,
// calcBet puts it in m_dBet, and calculateTotalBet derives m_dTotalBet from that. The plus, minus
// and max handlers move m_nBetIndex within m_nMinBetIndex and m_nMaxBetIndex, recompute the bet,
// refresh the labels and post the bet-changed notification. calcMaxBetIdx lifts the maximum to the
// minimum, so calcMinBetIdx has to run before it. The line handlers change m_nNumberOfBetLines,
// which scales the total except in gems. The remaining code plays the max-bet effects and the
// sliding lines message.
const float nBetArray[kCoinBetCount] = {1,      2,       5,       10,       20,        50,          100,
                                        200,    500,     1000,    2000,     10000,     50000,       100000,
                                        500000, 1000000, 5000000, 50000000, 500000000, 5000000000.f};
const float nGemBetArray[kGemBetCount] = {1, 3, 5, 10, 15, 20, 30, 40, 50, 75, 100, 1000, 10000, 100000};
const float nBlackDiamondBetArray[kBlackDiamondBetCount] = {1, 3, 5, 10, 15, 20, 30, 40, 50, 75, 100};
// Player level needed for the coin bet at the same index. The values must not descend, because
// calcMaxBetIdx takes the last entry the level reaches.
const int nLevelRaiseBetArray[kCoinBetCount] = {1,  2,  2,  3,  4,   5,   7,   9,   13,  16,
                                                30, 40, 50, 70, 100, 150, 200, 250, 300, 400};

// An unknown currency gives nullptr with count 0, so a caller has to test the pointer or the count
// before it reads the table.
const float* betTable(int currency, int& count) {
    switch (currency) {
        case CURRENCY_COINS:
            count = kCoinBetCount;
            return nBetArray;
        case CURRENCY_GEMS:
            count = kGemBetCount;
            return nGemBetArray;
        case CURRENCY_BLACK_DIAMONDS:
            count = kBlackDiamondBetCount;
            return nBlackDiamondBetArray;
        default:
            count = 0;
            return nullptr;
    }
}

namespace {

// The message strip of the machine screen (BaseStageScreen.cpp makes it).
constexpr int kMessageStripTag = 89629456;
// The max-bet button's glow while it runs.
constexpr int kMaxBetFlourishTag = 230320173;
const char* const kMaxBetFrames = "Others/GenericUI/maxBetAnimation/";
constexpr int kMaxBetGlowFrames = 36;
constexpr int kMaxBetShineFrames = 22;

std::string maxBetShineName() {
    return std::string(kMaxBetFrames) + "generic_ui_bet_shine";
}

std::string maxBetGlowName(bool vip) {
    return std::string(kMaxBetFrames) + (vip ? "generic_ui_btn_maxbet_vip" : "generic_ui_btn_maxbet");
}

// name_1 .. name_count, as Tools::createFrameAnimation reads them.
std::vector<std::string> maxBetFramePictures(const std::string& name, int count) {
    std::vector<std::string> pictures;
    // Frame numbers start at 1, not 0, and go up to and including count.
    for (int n = 1; n <= count; ++n) pictures.push_back(Tools::imageNameForName(name + "_" + std::to_string(n)));
    return pictures;
}

// Accepts null, so a screen that has set only some of the bet buttons can still switch the twins.
void showNode(Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

void postBetChanged() {
    NotificationCenter::getInstance()->postNotification("BASESTAGE_CHANGED_BET_EVENT");
}

}  // namespace

// Reads the coin table whatever the current bet currency is. An index outside it is logged and
// gives 0.
float BaseStage::getBetForIndex(int index) {
    if (index < 0 || index >= kCoinBetCount) {
        SmartLogger::log("BaseStage::getBetForIndex - index %d outside the coin bets", index);
        return 0.f;
    }
    return nBetArray[index];
}

float BaseStage::getGemBetForIndex(int index) {
    if (index < 0 || index >= kGemBetCount) {
        SmartLogger::log("BaseStage::getGemBetForIndex - index %d outside the gem bets", index);
        return 0.f;
    }
    return nGemBetArray[index];
}

// Returns a copy of the current currency's table, empty when the currency has none.
std::vector<float> BaseStage::getBetArray() {
    int count = 0;
    const float* table = betTable(m_eBetCurrencyType, count);
    return table ? std::vector<float>(table, table + count) : std::vector<float>();
}

// Has to run after each change of m_nBetIndex, since m_dBet and m_dTotalBet do not follow the
// index by themselves. With an index outside the table both keep their last values.
void BaseStage::calcBet() {
    int count = 0;
    const float* table = betTable(m_eBetCurrencyType, count);
    if (!table || m_nBetIndex < 0 || m_nBetIndex >= count) {
        SmartLogger::log("BaseStage::calcBet - bet index %d outside the table of currency %d", m_nBetIndex,
                         m_eBetCurrencyType);
        return;
    }
    m_dBet = table[m_nBetIndex];
    // The total is derived from m_dBet, so it comes after the assignment above and before
    // followNoMoneyChance.
    calculateTotalBet();
    followNoMoneyChance();
}

// In coins or black diamonds a bet of 100 on 20 lines makes a total of 2000. In gems the lines do
// not count: a bet of 5 makes 50000.
void BaseStage::calculateTotalBet() {
    if (m_eBetCurrencyType == CURRENCY_GEMS) {
        // The coin value of the gem bet, for the win tiers and the level progress.
        m_dTotalBet = m_dBet * 10000.0;
    } else {
        m_dTotalBet = m_dBet * m_nNumberOfBetLines;
    }
}

// The amount in the currency that is actually bet, which can be compared with
// getBalanceByCurrency. For gems that is m_dBet, because m_dTotalBet holds a coin value there. An
// unknown currency gives -1.
double BaseStage::getTotalBetByCurrency() {
    switch (m_eBetCurrencyType) {
        case CURRENCY_COINS:
        case CURRENCY_BLACK_DIAMONDS:
            return m_dTotalBet;
        case CURRENCY_GEMS:
            return m_dBet;
        default:
            return -1.0;
    }
}

double BaseStage::getBalanceByCurrency() {
    return Wallet::balanceOf(m_eBetCurrencyType);
}

// For gems the coin value is spread over the lines: 5 gems on 25 lines give 50000 / 25 = 2000 a
// line. Zero lines give 0 instead of a division by zero. The bonus win is priced with this value.
double BaseStage::getLineBetInCurrentCurrency() {
    if (m_eBetCurrencyType == CURRENCY_GEMS) {
        return m_nNumberOfBetLines > 0 ? m_dBet * 10000.0 / m_nNumberOfBetLines : 0.0;
    }
    return m_dBet;
}

// The value must equal a table entry exactly. Any other value leaves the index and the bet as they
// are, but the notification is posted in either case.
void BaseStage::setBet(float value) {
    int count = 0;
    const float* table = betTable(m_eBetCurrencyType, count);
    for (int i = 0; table && i < count; ++i) {
        if (table[i] == value) {
            m_nBetIndex = i;
            calcBet();
            dispLabelInfo();
        }
    }
    postBetChanged();
}

bool BaseStage::hasBetInTable(float value) const {
    int count = 0;
    const float* table = betTable(m_eBetCurrencyType, count);
    return table && std::find(table, table + count, value) != table + count;
}

// Checks the index against the table only, not against the minimum and maximum bet index. An index
// outside the table changes nothing.
void BaseStage::setBetIndexWithouNotification(int index) {
    int count = 0;
    const float* table = betTable(m_eBetCurrencyType, count);
    if (!table || index < 0 || index >= count) return;
    m_nBetIndex = index;
    calcBet();
    dispLabelInfo();
}

// Posts the notification even when the index was rejected, so observers should read the current
// bet and not assume that it moved.
void BaseStage::setBetIndex(int index) {
    setBetIndexWithouNotification(index);
    postBetChanged();
}

// Stores the currency in the stage and in the global, nothing else. The limits, the index and
// m_dBet still belong to the old currency until they are calculated again.
void BaseStage::setCurrentBetCurrencyType(int currency) {
    m_eBetCurrencyType = currency;
    g_eBetCurrencyType = currency;
}

// The strictest of three minimums wins: with 3 from the machine, 2 from the server and 5 from a
// challenge the result is 5. Each candidate is first checked against the size of the current
// currency's table.
void BaseStage::calcMinBetIdx() {
    int limit = 0;
    betTable(m_eBetCurrencyType, limit);

    // The machine's own minimum: the definition's "MinBetIndex", else the stored minimum of the machine.
    const int stored = machineMinBetIndexFromSettings();
    int machine = stored;
    int fromDefinition = 0;
    if (getMinBetIndexFromDefinition(fromDefinition)) machine = fromDefinition;
    // An index the definition gives outside the table is dropped in favour of the stored one.
    if (machine >= limit || machine < 0) {
        SmartLogger::log("minBetStageIndex %d is invalid!!!", machine);
        machine = stored;
    }

    int challenge = 0;
    // Outside a challenge the value stays 0, which has no effect on the maximum taken below.
    if (g_isInChallenge) {
        challenge = challengeMinBetIndex();
        if (challenge >= limit || challenge < 0) {
            SmartLogger::log("minBetChallengeIndex '%d' is invalid!!!", challenge);
            challenge = 0;
        }
    }

    int server = minBetIndexFromServer();
    // A server value outside the table counts as no minimum. As this and the challenge value are
    // never negative, the result is not negative either.
    if (server >= limit || server < 0) server = 0;

    m_nMinBetIndex = std::max(machine, std::max(server, challenge));
}

// Gems and black diamonds are open to the end of their tables; only coin bets depend on the level.
// An unknown currency keeps the previous maximum.
void BaseStage::calcMaxBetIdx() {
    switch (m_eBetCurrencyType) {
        case CURRENCY_BLACK_DIAMONDS:
            m_nMaxBetIndex = kBlackDiamondBetCount - 1;
            break;
        case CURRENCY_GEMS:
            m_nMaxBetIndex = kGemBetCount - 1;
            break;
        case CURRENCY_COINS: {
            int highest = 0;
            for (int i = 0; i < kCoinBetCount; ++i) {
                // The scan does not stop early, so the last reachable index stays. At level 10
                // that is index 7, which needs level 9, while index 8 needs 13; the highest bet is
                // then 200.
                if (nLevelRaiseBetArray[i] <= g_nLevel) highest = i;
            }
            m_nMaxBetIndex = highest;
            break;
        }
        default:
            break;
    }
    // The minimum outranks the level: a machine whose minimum lies above the level's bets gets
    // exactly one allowed index.
    if (m_nMaxBetIndex < m_nMinBetIndex) m_nMaxBetIndex = m_nMinBetIndex;
    NotificationCenter::getInstance()->postNotification("BASESTAGE_CALCULATED_MAX_BET_INDEX_EVENT");
}

void BaseStage::calcLevelPointTh() {
    const float needed = AppServices::get().getNeededScoreForNextLevel();
    // Falls back to 200 when no positive score is given, so the threshold is always above zero.
    m_fLevelPointTh = needed > 0.f ? needed : 200.f;
}

// Lifts the level limit on coin bets. The minimum can only go up: with a minimum of 2, a minIndex
// of 4 and a current index of 3, both the minimum and the index become 4.
void BaseStage::setAllBetsOpenWithMinBetIndex(int minIndex) {
    m_nMaxBetIndex = kCoinBetCount - 1;
    const int wanted = std::max(minIndex, 0);
    m_nMinBetIndex = std::max(m_nMinBetIndex, wanted);
    if (m_nBetIndex < m_nMinBetIndex) m_nBetIndex = m_nMinBetIndex;
    calcBet();
    dispLabelInfo();
}

// Each button is a pair of nodes of which one is shown at a time. Either node may be null.
void BaseStage::setBetButtons(Node* plus, Node* plusLocked, Node* minus, Node* minusDisabled) {
    m_pBetPlusButton = plus;
    m_pBetPlusButtonLocked = plusLocked;
    m_pBetMinusButton = minus;
    m_pBetMinusButtonInactive = minusDisabled;
}

void BaseStage::showBetPlusTwin(bool locked) {
    // The flag is kept apart from the nodes, so the state is known even when no button was set.
    m_bBetPlusLockedShown = locked;
    showNode(m_pBetPlusButton, !locked);
    showNode(m_pBetPlusButtonLocked, locked);
}

void BaseStage::showBetMinusTwin(bool disabled) {
    m_bBetMinusDisabledShown = disabled;
    showNode(m_pBetMinusButton, !disabled);
    showNode(m_pBetMinusButtonInactive, disabled);
}

// A press at the maximum changes no bet: it restores the index, shows the locked twin and returns
// before the sound and the notification. With a maximum of 7, a press at 6 moves to 7 and a press
// at 7 shows the lock.
void BaseStage::onBetPlus(Ref*) {
    if (!isContinueProcess()) return;
    const int old = m_nBetIndex;
    ++m_nBetIndex;
    if (m_nMaxBetIndex < m_nMinBetIndex) m_nMaxBetIndex = m_nMinBetIndex;
    // Tests the index from before the increment, so the step that reaches the maximum still counts
    // as a change.
    if (old >= m_nMaxBetIndex) {
        m_nBetIndex = m_nMaxBetIndex;
        showBetPlusTwin(true);
        return;
    }
    showBetPlusTwin(false);
    calcBet();
    dispLabelInfo();
    SmartLogger::log("User clicked btnBetPlus, Bet changed to %.1f", m_dBet);
    postBetChanged();
    playButtonSound(true);
    animateLinesMessage();
    processJackpotEligiblity();
}

// Mirror of onBetPlus: a press at the minimum only restores the index and shows the disabled twin.
// A real step down unlocks plus, since there is a higher bet to return to.
void BaseStage::onBetMinus(Ref*) {
    if (!isContinueProcess()) return;
    const int old = m_nBetIndex;
    --m_nBetIndex;
    if (old <= m_nMinBetIndex) {
        m_nBetIndex = m_nMinBetIndex;
        showBetMinusTwin(true);
        return;
    }
    showBetPlusTwin(false);
    calcBet();
    dispLabelInfo();
    SmartLogger::log("User clicked btnBetMinus, Bet changed to %.1f", m_dBet);
    postBetChanged();
    playButtonSound(false);
    animateLinesMessage();
    processJackpotEligiblity();
}

void BaseStage::onMaxBet() {
    if (!isContinueProcess()) return;
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(currencyName(m_eBetCurrencyType)), "bet_currency_type");
    char original[64];
    // Taken before the index moves, so the report carries the bet the player had before the press.
    std::snprintf(original, sizeof original, "%.0f", getTotalBetByCurrency());
    parameters->setObject(String::create(original), "original_bet");
    AnalyticX::reportQXEvent("MAXBET_PRESS", getCurrentOddsID(), "parameters", parameters);

    showBetPlusTwin(true);
    m_nBetIndex = m_nMaxBetIndex;
    calcBet();
    dispLabelInfo();
    // The highest bet the balance pays, never below the minimum.
    while (getBalanceByCurrency() < getTotalBetByCurrency() && m_nBetIndex > m_nMinBetIndex) {
        --m_nBetIndex;
        // The loop condition reads the totals, so they must be recalculated for each lower index.
        // With 20 lines, a balance of 3000 and a start at index 7, the total of 4000 is too high
        // and index 6 with 2000 ends the loop.
        calcBet();
        dispLabelInfo();
    }
    if (m_nBetIndex >= 1) showBetMinusTwin(false);
    SmartLogger::log("User clicked btnMaxBet, Bet changed to %.1f", m_dBet);
    postBetChanged();
    NotificationCenter::getInstance()->postNotification("BASESTAGE_MAX_BET_BUTTON_PRESSED_EVENT");
    processJackpotEligiblity();
    playMaxBetFlourish();
}

std::vector<std::string> BaseStage::maxBetFlourishPictures(bool vip) {
    std::vector<std::string> pictures = maxBetFramePictures(maxBetGlowName(vip), kMaxBetGlowFrames);
    const std::vector<std::string> shine = maxBetFramePictures(maxBetShineName(), kMaxBetShineFrames);
    pictures.insert(pictures.end(), shine.begin(), shine.end());
    return pictures;
}

void BaseStage::playMaxBetFlourish() {
    // The tagged glow marks a running flourish, so a new press during it starts neither a second
    // one nor its sound.
    if (!m_pDownBar || m_pDownBar->getChildByTag(kMaxBetFlourishTag)) return;
    if (SoundHelper* sound = getSharedSoundHelper()) sound->playButtonMaxBetEffect();
    // The glow's and the shine's 58 frames are decoded on the workers first: the flourish plays the frame after.
    const std::string glowName = maxBetGlowName(m_bIsVipLoungeTheme);
    // The name is captured by value because the callback can run after this method has returned.
    openScreenWhenDecoded(this, maxBetFlourishPictures(m_bIsVipLoungeTheme), [this, glowName] {
        // Checked again because the bar may have gone, or another press may have started its glow,
        // while the pictures were being decoded.
        if (!m_pDownBar || m_pDownBar->getChildByTag(kMaxBetFlourishTag)) return;
        if (m_pMaxBetButton && m_pMaxBetButton->getParent()) {
            Animate* frames = Tools::createFrameAnimation(glowName, 1, kMaxBetGlowFrames, 1.f, true);
            Sprite* glow = frames ? Sprite::create(Tools::imageNameForName(glowName + "_1")) : nullptr;
            if (glow) {
                // The button sits in the bar's menu; the glow goes on the bar itself, over the button.
                const Vec2 world = m_pMaxBetButton->getParent()->convertToWorldSpace(m_pMaxBetButton->getPosition());
                glow->setPosition(m_pDownBar->convertToNodeSpace(world));
                m_pDownBar->addChild(glow, m_pMaxBetButton->getZOrder() + 1, kMaxBetFlourishTag);
                // Removing the glow at the end also frees its tag, which lets the next press play
                // the flourish again.
                glow->runAction(Sequence::create(frames, RemoveSelf::create(), nullptr));
            }
        }

        // The shine and the sparks go into the label's own parent, so the label's position fits
        // them without conversion.
        Node* labelParent = m_pTotalBetLabel ? m_pTotalBetLabel->getParent() : nullptr;
        if (!labelParent) return;
        const Vec2 at = m_pTotalBetLabel->getPosition();
        const int z = m_pTotalBetLabel->getZOrder() + 1;
        const std::string shineName = maxBetShineName();
        Animate* shineFrames = Tools::createFrameAnimation(shineName, 1, kMaxBetShineFrames, 0.5f, false);
        Sprite* shine = shineFrames ? Sprite::create(Tools::imageNameForName(shineName + "_1")) : nullptr;
        if (shine) {
            shine->setPosition(at);
            labelParent->addChild(shine, z);
            shine->runAction(Sequence::create(shineFrames, RemoveSelf::create(), nullptr));
        }
        if (ParticleSystemQuad* sparks = Tools::emitterForName("bet_label_sparks")) {
            // No action removes the emitter, so it has to take itself off the parent when its
            // particles are done.
            sparks->setAutoRemoveOnFinish(true);
            sparks->setPosition(at);
            labelParent->addChild(sparks, z);
        } else {
            SmartLogger::log("BaseStage::playMaxBetFlourish - no bet_label_sparks effect");
        }
    });
}

// One button that cycles through the bets: past the maximum it wraps to the minimum, so with
// limits 2 and 7 a press at 7 gives 2. It does nothing in the VIP lounge theme.
void BaseStage::onBet(Ref*) {
    if (!isContinueProcess() || m_bIsVipLoungeTheme) return;
    const int old = m_nBetIndex;
    ++m_nBetIndex;
    if (old >= m_nMaxBetIndex) m_nBetIndex = m_nMinBetIndex;
    calcBet();
    dispLabelInfo();
    char text[64];
    std::snprintf(text, sizeof text, "Bet changed to %.1f", m_dBet);
    Tools::logEvent(text);
    playButtonSound(true);
    processJackpotEligiblity();
}

void BaseStage::updateButtonsBetState() {
    updateBetMinusButtonState();
    updateBetPlusButtonState();
}

// Plus shows as locked both at the maximum and while the stage cannot continue, so this has to be
// called again when either changes.
void BaseStage::updateBetPlusButtonState() {
    showBetPlusTwin(!(isContinueProcess() && m_nBetIndex < m_nMaxBetIndex));
}

void BaseStage::updateBetMinusButtonState() {
    showBetMinusTwin(!(isContinueProcess() && m_nBetIndex > m_nMinBetIndex));
}

bool BaseStage::isBetPlusLockShouldAppear() {
    if (m_nMaxBetIndex < m_nMinBetIndex) return m_eBetCurrencyType == CURRENCY_GEMS && m_nBetIndex < kCoinBetCount - 1;
    // The lock means that a higher coin bet exists but is not open yet. At the last entry of the
    // table nothing is left to unlock, so it stays away.
    return m_eBetCurrencyType == CURRENCY_COINS && m_nBetIndex == m_nMaxBetIndex && m_nBetIndex < kCoinBetCount - 1;
}

// Common end of the line buttons. The caller must pass a count already kept between 1 and
// getMaxLinesForBets. m_dBet does not depend on the lines, so only the total is recalculated, and
// that before the labels are drawn.
void BaseStage::changeLinesTo(int lines, bool withLog) {
    // The wins of the last spin were for the old lines: their display ends here.
    unschedule(schedule_selector(BaseStage::onMatchDisp));
    m_nNumberOfBetLines = lines;
    if (withLog) {
        char text[64];
        std::snprintf(text, sizeof text, "Lines changed to %i", lines);
        Tools::logEvent(text);
    }
    calculateTotalBet();
    nonVisibleLineSys();
    dispLineSysInfo(lines);
    dispLabelInfo();
    dispLineInfos();
}

void BaseStage::onLinePlus(Ref*) {
    if (!isContinueProcess() || getMaxLinesForBets() < 1) return;
    const int lines = std::min(m_nNumberOfBetLines + 1, getMaxLinesForBets());
    playButtonSound(lines != 1);
    changeLinesTo(lines, false);
}

// Stops at one line. Arriving at one or staying there makes no sound, but the line display is
// refreshed either way.
void BaseStage::onLineMinus(Ref*) {
    if (!isContinueProcess() || getMaxLinesForBets() < 1) return;
    const int lines = std::max(m_nNumberOfBetLines - 1, 1);
    if (lines > 1) playButtonSound(false);
    changeLinesTo(lines, false);
}

void BaseStage::onLine(Ref*) {
    if (!isContinueProcess() || m_bLinesLocked || getMaxLinesForBets() < 1) return;
    int lines = m_nNumberOfBetLines + 1;
    // Wraps to a single line after the last one: with 25 lines allowed, a press at 25 gives 1 and
    // plays the decrease sound.
    if (lines > getMaxLinesForBets()) lines = 1;
    playButtonSound(lines != 1);
    changeLinesTo(lines, true);
}

void BaseStage::onMaxLine(Ref*) {
    if (!isContinueProcess() || getMaxLinesForBets() < 1) return;
    Tools::logEvent("max lines pressed");
    // The count and the total must be set before onSpin, as the spin starts in this same call.
    m_nNumberOfBetLines = getMaxLinesForBets();
    calculateTotalBet();
    dispLabelInfo();
    dispLineInfos();
    onSpin(nullptr);
}

// ---- lines message and side-bet indicator ---------------------------------------------------------------

void BaseStage::animateLinesMessage() {
    // The flag blocks a second run until coolDownLineMessage clears it. Bet presses in between
    // would otherwise move a strip that is already raised and take its height from the wrong
    // place.
    if (m_bLinesMessageShowing || !m_pLinesMessageLabel) return;
    m_pLinesMessageLabel->setVisible(true);
    m_bLinesMessageShowing = true;

    Node* strip = getChildByTag(kMessageStripTag);
    const float stripHeight = strip ? strip->getContentSize().height : 0.f;
    const float y = strip ? strip->getPositionY() + stripHeight : 0.f;
    FiniteTimeAction* end = CallFunc::create(this, callfunc_selector(BaseStage::coolDownLineMessage));
    if (strip) {
        // The strip rises by its own height, waits and comes back in 0.4 + 3.6 + 0.4 = 4.4
        // seconds. The end callback comes last, so the strip is back in place before a new message
        // may start.
        strip->runAction(Sequence::create(MoveBy::create(0.4f, Vec2(0.f, stripHeight)), DelayTime::create(3.6f),
                                          MoveBy::create(0.4f, Vec2(0.f, -stripHeight)), end, nullptr));
    } else {
        // Without the strip the message still ends when the strip would have come down.
        runAction(Sequence::create(DelayTime::create(4.4f), end, nullptr));
    }
    // The label's move ends after 4.6 seconds, 0.2 later than the strip. A message started in that
    // gap would otherwise have two moves pulling at the same label.
    m_pLinesMessageLabel->stopAllActions();
    m_pLinesMessageLabel->setPosition(Vec2(1.25f * m_sizeWindow.width, y));
    // Crosses from right to left, beginning and ending outside the window. For a width of 1000 it
    // goes from 1250 to -250 and is at about -182 when the callback hides it.
    m_pLinesMessageLabel->runAction(
        Sequence::create(DelayTime::create(0.2f), MoveTo::create(4.4f, Vec2(-0.25f * m_sizeWindow.width, y)), nullptr));
}

void BaseStage::coolDownLineMessage() {
    if (m_pLinesMessageLabel) m_pLinesMessageLabel->setVisible(false);
    m_bLinesMessageShowing = false;
}

void BaseStage::setSideBetIndicatorMessage(const std::string& message) {
    if (!m_pSideBetIndicationLabel) return;
    m_pSideBetIndicationLabel->setString(message);
    const Size plus = m_pBetPlusButton ? m_pBetPlusButton->getContentSize() : Size();
    const float width = (m_bIsVipLoungeTheme ? 2.f : 1.5f) * plus.width;
    const float height = (m_bIsVipLoungeTheme ? 0.6f : 0.3f) * plus.height;
    // The text is set first because the scale is worked out from the label itself. The allowed box
    // follows the plus button: 100 by 100 gives 150 by 30, or 200 by 60 in the VIP lounge.
    m_pSideBetIndicationLabel->setScale(
        Tools::getLabelScaleByContainerMaxWidth(width, height, m_pSideBetIndicationLabel, false));
}

// ---- where the minimum bet comes from ----------------------------------------------------------------------

int BaseStage::machineMinBetIndexFromSettings() {
    return AppSettings::getMinBetIdxByStage(m_sThemeTag);
}

// Returns false only when the definition has no such entry. An entry that cannot be read still
// returns true, with an index past the coin table, so that calcMinBetIdx rejects it and uses the
// stored minimum.
bool BaseStage::getMinBetIndexFromDefinition(int& index) {
    Dictionary* info = getMachineInfo();
    Ref* value = info ? info->objectForKey("MinBetIndex") : nullptr;
    if (!value) return false;
    if (auto* number = dynamic_cast<Integer*>(value)) {
        index = number->getValue();
        return true;
    }
    if (auto* text = dynamic_cast<String*>(value)) {
        const std::string& s = text->getString();
        int parsed = 0;
        auto result = std::from_chars(s.data(), s.data() + s.size(), parsed);
        // The whole text must be a number. For "3a" the parser stops after the 3, so the end
        // pointer does not match; an empty text or a leading space fails as well.
        if (result.ec != std::errc() || result.ptr != s.data() + s.size()) {
            SmartLogger::log("minBetStageIndex '%s' is not a number", s.c_str());
            // Not below any table's size: rejected by the caller with its log line.
            index = kCoinBetCount;
            return true;
        }
        index = parsed;
        return true;
    }
    // An entry that is neither an integer nor a string is rejected in the same way as unreadable
    // text.
    index = kCoinBetCount;
    return true;
}

int BaseStage::minBetIndexFromServer() {
    return Tools::getMinBetIndexFromServer(m_eBetCurrencyType);
}

int BaseStage::challengeMinBetIndex() {
    return StageHooks::get().challengeMinBetIndex();
}

void BaseStage::playButtonSound(bool increase) {
    SoundHelper* sound = getSharedSoundHelper();
    if (!sound) return;
    sound->playEffect(increase ? "Sound/AllSound/button_increase.mp3" : "Sound/AllSound/button_decrease.mp3");
}
