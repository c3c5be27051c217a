#include "machines/grid/GridRoundPrize.h"

#include "data/OwedPrizes.h"
#include "data/SmartLogger.h"

void GridRoundPrize::open(const std::string& theme) {
    m_sId = OwedPrizes::freshId("gridRound." + theme);
    m_bOwing = false;
    m_bPaidAtLaunch = false;
}

bool GridRoundPrize::queue(double owed, bool blackDiamonds, const char* who) {
    if (m_sId.empty()) return false;
    if (m_bOwing && !OwedPrizes::isOwed(m_sId)) {
        // A launch after a stop has paid what the round owed: the rest of it owes and pays nothing.
        SmartLogger::log("%s - the round's win was paid at the launch", who);
        m_sId.clear();
        m_bPaidAtLaunch = true;
        return false;
    }
    Wallet::Credit credit;
    if (!Wallet::winCredit(owed, blackDiamonds, credit)) {
        SmartLogger::log("%s - a win of %f is no amount: what was owed stays", who, owed);
        return false;
    }
    if (!OwedPrizes::oweTotal(m_sId, credit, who)) return false;
    m_bOwing = credit.coins > 0.0 || credit.blackDiamonds > 0;
    return true;
}

void GridRoundPrize::pay(const char* source) {
    const std::string id = m_sId;
    close();
    // Nothing is paid for a prize no longer owed (a launch paid it).
    if (!id.empty()) OwedPrizes::pay(id, source);
}

void GridRoundPrize::payUnrecorded(double win, bool blackDiamonds, const char* source) {
    close();
    Wallet::Credit credit;
    if (!(win > 0.0) || !Wallet::winCredit(win, blackDiamonds, credit)) return;
    if (credit.blackDiamonds > 0) {
        Wallet::addToBlackDiamonds(credit.blackDiamonds, source);
    } else if (credit.coins > 0.0) {
        Wallet::addToBalance(credit.coins, source);
    }
}

void GridRoundPrize::close() {
    m_sId.clear();
    m_bOwing = false;
    m_bPaidAtLaunch = false;
}
