// Prizes of features outside the reels that look and count like the machine's own: free spins, a mystery
// box, a bonus game or coins, each reported with the feature that named itself as the win's source.

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>

#include "base/NotificationCenter.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "labels/LabelBMFont.h"
#include "menus/MenuItem.h"
#include "stage/BaseStage.h"
#include "stage/RemaininFreeSpinLayer.h"
#include "stage/SymbolRatesService.h"
#include "tools/AnalyticX.h"
#include "tools/RandomSource.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// Pays prizes from outside the reels through the stage's own counters, layers and balance calls,
// and reports free spins and coins to analytics and to listeners of the notification center. A
// feature first names itself with setCurrentlyReportedWinSource, then calls a simulate method,
// which puts that name into its report. The name stays until it is reset, and processSpin and
// processStopSpin reset it too, so it has to be set right before the prize. worldPosition supplies
// the start and end points of flying coins.
Vec2 worldPosition(Node* node) {
    if (!node) return Vec2();
    Node* parent = node->getParent();
    return parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
}

}  // namespace

// A null or a source of another type fails the cast; it is logged and the former source stays in
// force, so the next report carries that name.
void BaseStage::setCurrentlyReportedWinSource(Ref* source) {
    String* text = dynamic_cast<String*>(source);
    if (!text) {
        SmartLogger::log("BaseStage::setCurrentlyReportedWinSource - the source is not a text");
        return;
    }
    m_sCurrentlyReportedWinSource = text->getCString();
}

void BaseStage::resetCurrentlyReportedWinSource() {
    m_sCurrentlyReportedWinSource = "BASESTAGE_WIN_SOURCE";
}

void BaseStage::simulateFreeSpinsWin(int freeSpins) {
    const int old = m_nFreeSpinsLeft;
    // As for won free spins: the spin that starts a run is not counted off unless a run's reels have already
    // turned, so only then does the run need one spin more to pay for it (else the player got one extra).
    const bool countsOffNow = m_bFreeSpinMode && m_bFreeSpinReelsStarted;
    // New spins add to a running count: 3 left and 10 won make 13. With none left and no reels
    // turned yet, 10 won stay 10, since processFreeSpin does not count before the first free spin
    // has started.
    m_nFreeSpinsLeft = old + freeSpins;
    m_bFreeSpinMode = true;

    if (m_bRemainFreeSpinLayerShown) {
        if (auto* banner = dynamic_cast<RemaininFreeSpinLayer*>(m_pRemainFreeSpinLayer)) {
            banner->setRemainSpinNum(m_nFreeSpinsLeft);
        }
    } else {
        dispRemainFreeSpinLayer();
    }

    // The first source of a run: with no free spins running, one more is given (the spin that starts them).
    if (m_spin.freeSpinSources.empty()) {
        if (old == 0 && countsOffNow) ++m_nFreeSpinsLeft;
        addFreeSpinSource(this);
    }

    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("freeSpins");
    writer.Int(freeSpins);
    writer.Key("winSource");
    writer.String(m_sCurrentlyReportedWinSource.c_str(),
                  static_cast<rapidjson::SizeType>(m_sCurrentlyReportedWinSource.size()));
    writer.Key("bet");
    writer.Double(getBet());
    writer.Key("total_bet");
    writer.Double(getTotalBet());
    writer.EndObject();
    AnalyticX::reportQXEvent("SCATTER", getCurrentOddsID(), std::string("parameters=") + buffer.GetString());

    NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_SIMULATE_FREE_SPINS_WIN");
}

// Keeps a node from being listed twice, however often it gives spins. The list belongs to the spin
// state, so clearLastSpin empties it at the next spin.
void BaseStage::addFreeSpinSource(Node* node) {
    if (std::find(m_spin.freeSpinSources.begin(), m_spin.freeSpinSources.end(), node) != m_spin.freeSpinSources.end())
        return;
    m_spin.freeSpinSources.push_back(node);
}

void BaseStage::simulateMysteryBoxWin() {
    const int value = m_pSymbolRatesService
                          ? m_pSymbolRatesService->returnMysteryValue(static_cast<int>(RandomSource::nextModulo(4)))
                          : 0;
    const int factor = static_cast<int>(RandomSource::nextModulo(3)) + 1;
    // A total bet of 100, a value of 5 and a factor of 2 make 1000. Without the rates service the
    // value is 0 and so is the prize. It is set before the layer opens.
    m_fMysteryPrize = m_dTotalBet * value * factor;
    dispMysteryLayer();
}

void BaseStage::simulateBonusWin() {
    m_nBonusCount = 3;
    dispBonusBoxedLayer();
}

// The flight of coins is decoration: the balance and the current win grow at once, with or without
// it. The report takes whole coins, so a win of 12.9 adds 12.9 to the balance and is reported as
// 12.
void BaseStage::simulateCoinsWin(double coins, bool shoot) {
    SmartLogger::log("user won %.2f coins", coins);
    if (shoot) {
        Vec2 to = worldPosition(m_pBalanceLabel);
        to.x += Tools::getLeftMargin();
        Tools::shootCoins(worldPosition(m_pSpinButton), to, 30, this, 9, Tools::imageNameForUniAssetSizeName("Coin"));
    }
    addToBalanceAndSave(coins, "BaseStage::simulateCoinsWin");
    addToCurrentWin(coins);
    reportSimulatedCoinsWinToBalance(static_cast<int64_t>(coins));
}

// Reports and notifies, but adds nothing to the balance; simulateCoinsWin has done that before.
void BaseStage::reportSimulatedCoinsWinToBalance(int64_t amount) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("winAmount");
    writer.Int64(amount);
    writer.Key("winSource");
    writer.String(m_sCurrentlyReportedWinSource.c_str(),
                  static_cast<rapidjson::SizeType>(m_sCurrentlyReportedWinSource.size()));
    writer.EndObject();
    AnalyticX::reportQXEvent("QXANALYTIC_FREE_COINS_WIN", getCurrentOddsID(),
                             std::string("parameters=") + buffer.GetString());
    NotificationCenter::getInstance()->postNotification("BASESTAGE_ON_SIMULATE_FREE_COINS_WIN");
}

// Moves pictures, not money: the balances are the caller's business. Each chosen currency gets its
// own flight with the same callback, so two flags hand it over twice, and with no flag set it is
// handed to nobody.
void BaseStage::shootCurrencyToBalanceFromPosition(const Vec2& from, SEL_CallFunc callback, bool coins, bool gems,
                                                   bool blackDiamonds) {
    if (coins) {
        Tools::shootCoins(from, worldPosition(m_pBalanceLabel), 20, this, 12,
                          Tools::imageNameForUniAssetSizeName("Coin"), this, callback);
    }
    if (gems) {
        Tools::shootCoins(from, worldPosition(m_pGemsLabel), 20, this, 12,
                          Tools::imageNameForName("Others/CurrencySymbols/gem"), this, callback);
    }
    if (blackDiamonds) {
        Tools::shootCoins(from, worldPosition(m_pBlackDiamondsLabel), 20, this, 12,
                          Tools::imageNameForName("Others/CurrencySymbols/black_diamonds"), this, callback);
    }
}
