#pragma once
// The odds of the VIP collection: for each of the thirty VIP items ("VipItem01" to "VipItem30") the rate N
// of its appearance on the reels (one chance in N per spin), and the coins won for completing the
// collection. Compiled-in defaults; "getvipcollectionrates.php" may replace them. The prize is saved in the
// player data, the rates are not.
//
// A reply's rates are taken only as a whole list of thirty integers of 1 or more (a rate is a modulus);
// anything else keeps the rates in force. Game thread only.

#include <string>
#include <vector>

#include "base/Ref.h"

namespace qx {
class Dictionary;
}  // namespace qx

class VipCollectionRatesService : public qx::Ref {
public:
    static constexpr int kItemCount = 30;
    static constexpr double kDefaultCompletedWinningCoins = 100000000.0;
    static constexpr const char* kReplyTag = "VIP_COLLECTION_RATES_POLL_SERVER";

    static VipCollectionRatesService* create();
    // The service that ran init last; nullptr once it is gone.
    static VipCollectionRatesService* instance();
    ~VipCollectionRatesService() override;

    bool init();
    void pollServer();
    void pollServerResponse(qx::Ref* reply);

    // The rate of the named item; 2147483647 (never) for a name outside the table.
    int getVipCollectionItemRateForApperanceOnReels(const std::string& item) const;
    int getRequiredSpinsForItem(const std::string& item) const;
    double getVipCollectionCompletedWinningCoins() const { return m_dCompletedWinningCoins; }
    static double getDefaultVipCollectionCompletedWinningCoins() { return kDefaultCompletedWinningCoins; }
    qx::Dictionary* getVipCollectionItemsRequiredSpinsList() const { return m_pRequiredSpinsList; }

    void loadDefaultRates();
    void loadPrizeForCompletingVipCollectionFromSharedPreferences();
    void savePrizeForCompletingVipCollectionToSharedPreferences();
    // Exactly thirty rates of 1 or more, else nothing changes (logged).
    void initVipCollectionItemsRequiredSpinsListArrayToDictionary(const std::vector<int>& rates);

    static std::string itemName(int index);  // 0 -> "VipItem01"

private:
    VipCollectionRatesService() = default;

    qx::Dictionary* m_pRequiredSpinsList = nullptr;
    double m_dCompletedWinningCoins = kDefaultCompletedWinningCoins;
};
