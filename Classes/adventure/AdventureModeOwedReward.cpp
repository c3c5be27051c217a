/*
 * Keeps a running debt of coins as text in the key-value store and settles it through the wallet.
 * owe() adds to the stored sum, and pay() reads the same two keys and gives the wallet the credit
 * together with their emptied values. The store is the only state here, so a debt outlives the
 * process and payAtLaunch() can settle it in the next one.
 */
#include "adventure/AdventureModeOwedReward.h"

#include <cmath>
#include <cstdlib>

#include "data/Wallet.h"
#include "net/SmartLogger.h"
#include "platform/KeyValueStore.h"

void AdventureModeOwedReward::owe(double reward, const std::string& uuid) {
    if (!std::isfinite(reward) || reward <= 0.0) {
        SmartLogger::log("AdventureModeOwedReward::owe - %s owes no reward (%f)", uuid.c_str(), reward);
        return;
    }
    // Amounts add up but the UUID is replaced: 500 still owed plus a new 200 stores "700.000000"
    // under the newer challenge's UUID alone.
    const double owed = getOwedAmount() + reward;
    qx::KeyValueStore* store = qx::KeyValueStore::getInstance();
    store->setStringForKey(kAmountKey, std::to_string(owed));
    store->setStringForKey(kChallengeKey, uuid);
    store->flush();
    SmartLogger::log("AdventureModeOwedReward::owe - %s owes %.0f coins (%.0f in all)", uuid.c_str(), reward, owed);
}

double AdventureModeOwedReward::getOwedAmount() {
    const std::string text = qx::KeyValueStore::getInstance()->getStringForKey(kAmountKey, "");
    if (text.empty()) return 0.0;
    char* end = nullptr;
    const double amount = std::strtod(text.c_str(), &end);
    // The whole text must be a number: "500abc" stops strtod at the "a" and reads as 0, not 500.
    if (end == text.c_str() || *end != '\0' || !std::isfinite(amount) || amount < 0.0) {
        SmartLogger::log("AdventureModeOwedReward::getOwedAmount - unusable owed reward '%s', read as 0", text.c_str());
        return 0.0;
    }
    return amount;
}

std::string AdventureModeOwedReward::getOwedChallenge() {
    return qx::KeyValueStore::getInstance()->getStringForKey(kChallengeKey, "");
}

bool AdventureModeOwedReward::pay(const char* source) {
    const double owed = getOwedAmount();
    const std::string uuid = getOwedChallenge();
    const Wallet::Records cleared = {{kAmountKey, std::string()}, {kChallengeKey, std::string()}};
    if (owed <= 0.0) {
        // A damaged text is cleared too, so it is not read again at every launch.
        if (!qx::KeyValueStore::getInstance()->getStringForKey(kAmountKey, "").empty()) {
            Wallet::creditWithRecords(Wallet::Credit(), cleared, source);
        }
        // False even when a damaged text was just cleared, because no coins were credited.
        return false;
    }
    Wallet::Credit credit;
    credit.coins = owed;
    if (!Wallet::creditWithRecords(credit, cleared, source)) return false;
    SmartLogger::log("AdventureModeOwedReward::pay - %.0f coins of %s paid", owed, uuid.c_str());
    return true;
}

void AdventureModeOwedReward::payAtLaunch() {
    if (getOwedAmount() > 0.0) {
        SmartLogger::log("AdventureModeOwedReward::payAtLaunch - a completed challenge (%s) was not paid yet",
                         getOwedChallenge().c_str());
    }
    pay("AdventureModeOwedReward::payAtLaunch");
}
