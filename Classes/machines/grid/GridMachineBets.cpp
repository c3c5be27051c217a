/*
 * Turns a currency and a table index into a bet, its total and its stake, and moves gems and coins
 * through the wallet. The functions hold no state of their own: index, bet and currency come in as
 * arguments, while the player's holdings are read from shared globals and written through Wallet.
 * An index is first bounded by maxBetIndexForLevel, then betAt reads the bet, and totalBetFor
 * derives the total that the affordability and stake functions take. The remaining functions are
 * per-frame counting steps and label helpers.
 */
#include "machines/grid/GridMachineBets.h"

#include <cmath>

#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/CurrencyType.h"
#include "data/Dictionary.h"
#include "data/SmartLogger.h"
#include "data/Values.h"
#include "data/Wallet.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "nodes/Node.h"
#include "stage/BaseStage.h"
#include "tools/Tools.h"

using namespace qx;

int GridMachineBets::currencyCap(int currency) {
    int count = 0;
    // The 0 for an unknown currency is also a valid index, so it cannot serve as an error sign;
    // betAt is what reports the failure.
    return betTable(currency, count) ? count - 1 : 0;
}

bool GridMachineBets::maxBetIndexForLevel(int currency, int level, int& index) {
    if (currency == CURRENCY_GEMS || currency == CURRENCY_BLACK_DIAMONDS) {
        index = currencyCap(currency);
        return true;
    }
    if (currency != CURRENCY_COINS) return false;
    const int top = kCoinBetCount - 1;
    if (level >= nLevelRaiseBetArray[top]) {
        index = top;
        return true;
    }
    // Relies on level entries that ascend: the first entry above the level ends the search, and
    // the index before it is the highest one open. A level below entry 1 gives index 0, whatever
    // entry 0 holds.
    for (int i = 1; i < top; ++i) {
        if (level < nLevelRaiseBetArray[i]) {
            index = i - 1;
            return true;
        }
    }
    // Every entry below the top is reached but the top itself is not.
    index = top - 1;
    return true;
}

bool GridMachineBets::betAt(int currency, int index, double& bet) {
    int count = 0;
    const float* table = betTable(currency, count);
    // On failure the caller's bet keeps its previous value.
    if (!table || index < 0 || index >= count) return false;
    bet = static_cast<double>(table[index]);
    return true;
}

int GridMachineBets::indexOfBet(int currency, double bet) {
    int count = 0;
    const float* table = betTable(currency, count);
    for (int i = 0; table && i < count; ++i) {
        // Exact equality works for bets that came from betAt, since both sides are the same float
        // widened. A double such as 0.1 would not match a float entry of 0.1.
        if (static_cast<double>(table[i]) == bet) return i;
    }
    return -1;
}

double GridMachineBets::totalBetFor(int currency, double bet, int lines) {
    return currency == CURRENCY_GEMS ? bet * kGemCoinValue : bet * lines;
}

double GridMachineBets::betInCoins(int currency, double bet, int lines) {
    if (currency != CURRENCY_GEMS) return bet;
    // For example, 3 gems on 9 lines are 30000 / 9 = 3333.33, so 3333 coins a line.
    return lines > 0 ? std::floor(bet * kGemCoinValue / lines) : 0.0;
}

Dictionary* GridMachineBets::betChangeInfo(bool gems, bool blackDiamonds, double bet, double totalBet, bool withBet) {
    Dictionary* info = Dictionary::create();
    info->setObject(Bool::create(gems), "is_bet_with_gems");
    if (withBet) {
        info->setObject(Bool::create(blackDiamonds), "is_bet_with_black_diamonds");
        info->setObject(Double::create(bet), "bet");
    }
    info->setObject(Double::create(totalBet), "total_bet");
    return info;
}

void GridMachineBets::setBetButtons(MenuItem* minus, MenuItem* plus, bool touch, int index, int bottom, int top) {
    if (minus) minus->setEnabled(touch && index > bottom);
    if (plus) plus->setEnabled(touch && index < top);
}

bool GridMachineBets::isBetPlusLockShown(int currency, bool betPlusEnabled, int index, int maxIndex) {
    return currency == CURRENCY_COINS && !betPlusEnabled && index == maxIndex && index < kCoinBetCount - 1;
}

bool GridMachineBets::isBetUnaffordable(int currency, double bet, double totalBet) {
    switch (currency) {
        case CURRENCY_COINS:
            return g_rMyBalance < totalBet;
        case CURRENCY_GEMS:
            return bet > static_cast<double>(g_rMyGems);
        case CURRENCY_BLACK_DIAMONDS:
            return bet > static_cast<double>(g_rMyBlackDiamonds);
        default:
            return false;
    }
}

int64_t GridMachineBets::betByCurrency(int currency, double bet, double totalBet) {
    switch (currency) {
        case CURRENCY_COINS:
        case CURRENCY_BLACK_DIAMONDS:
            return static_cast<int64_t>(totalBet);
        case CURRENCY_GEMS:
            return static_cast<int64_t>(bet);
        default:
            return -1;
    }
}

void GridMachineBets::addGemsAndSave(double amount, const char* source) {
    // Checking the sum rather than the amount catches NaN and both infinities before the integer
    // cast.
    const double sum = static_cast<double>(g_rMyGems) + amount;
    if (!std::isfinite(sum)) {
        SmartLogger::log("GridMachineBets::addGemsAndSave - %f gems from %s is no amount", amount, source);
        return;
    }
    // Past the wallet's range either way the wallet's step clamps it; the cast must stay in range.
    const double limit = static_cast<double>(AppSettings::kMaxWalletAmount) + 1.0;
    // One past each end is kept so that the wallet still sees an out-of-range value. Within the
    // range the cast drops the fraction: 10 gems plus 2.7 stores 12.
    const double held = sum < -1.0 ? -1.0 : (sum > limit ? limit : sum);
    Wallet::putGems(static_cast<int64_t>(held), source);
}

double GridMachineBets::takeFromBalance(double amount, const char* source) {
    if (!std::isfinite(amount)) {
        SmartLogger::log("GridMachineBets::takeFromBalance - %f coins from %s is no amount", amount, source);
        return g_rMyBalance;
    }
    const double left = g_rMyBalance - amount;
    Wallet::putBalance(left > 0.0 ? left : 0.0, source);
    // Read again after the wallet's step, so the result is what the wallet holds, not the local
    // difference.
    return g_rMyBalance;
}

double GridMachineBets::nextDisplayedBalance(double displayed, double balance, bool floatSnap) {
    if (displayed == balance) return displayed;
    const double step = (balance - displayed) / 30.0;
    // Without the snap the shrinking steps would only creep towards the balance. From 100 to 400
    // the step is 10, and a gap under 0.3 snaps. A step of exactly 0.01 is slightly smaller as a
    // float, so it snaps only with floatSnap.
    const double compared = floatSnap ? static_cast<double>(static_cast<float>(step)) : step;
    if ((compared > 0.0 && compared < 0.01) || (compared < 0.0 && compared > -0.01)) return balance;
    return displayed + step;
}

int64_t GridMachineBets::nextShownCount(int64_t shown, int64_t real) {
    if (shown == real) return shown;
    const int64_t step = (real - shown) / 30;
    // Integer division gives 0 for gaps under 30, hence the single unit that lets the count
    // finish. A gap of 300 moves 10, a gap of 29 moves 1, and neither direction overshoots.
    if (real < shown) return step < 0 ? shown + step : shown - 1;
    return step >= 1 ? shown + step : shown + 1;
}

float GridMachineBets::scaleByValue(double value, std::initializer_list<ScaleStep> steps, float otherwise) {
    // Steps must be listed with ascending limits, as the first match wins. A value equal to a
    // limit goes on to the next step.
    for (const ScaleStep& step : steps) {
        if (value < step.below) return step.scale;
    }
    return otherwise;
}

void GridMachineBets::fitLabel(LabelBMFont* label, const Node* bar, float widthShare, float heightShare,
                               bool allowGrowth) {
    if (!label || !bar) return;
    const Size size = bar->getContentSize();
    label->setScale(Tools::getLabelScaleByContainerMaxWidth(size.width * widthShare, size.height * heightShare, label,
                                                            allowGrowth));
}

void GridMachineBets::colourBetLabel(LabelBMFont* label, bool red) {
    if (label) label->setColor(red ? Color3B(255, 0, 0) : Color3B(255, 255, 255));
}

double GridMachineBets::jackpotFactor(double totalBet) {
    const double smallest = static_cast<double>(nBetArray[0]);
    const double largest = static_cast<double>(nBetArray[kCoinBetCount - 1]);
    // The smallest bet gives 0.5 here, which the floor below lifts to 1; 100 times the largest
    // gives 100000 x 0.5 = 50000. Nothing caps larger totals.
    const double factor = ((totalBet - smallest) / (100.0 * largest - smallest) * 99999.0 + 1.0) * 0.5;
    return factor > 1.0 ? factor : 1.0;
}
