#pragma once
// The promotions: offers by placement, parsed, queued and shown in their fixed order.
// Created on first use and kept for the life of the process.
//
// Ready offers are popups waiting in a queue (the manager keeps a reference to each) until a screen shows
// one with dequeuePromotionsUnder, oldest first; nothing is shown while the display is disabled.

#include <rapidjson/fwd.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "base/Ref.h"

namespace qx {
class Dictionary;
class Node;
}  // namespace qx

class EmailPromoData;
struct PurchaseReport;
class EmailPromoLayer;

class PromotionsManager : public qx::Ref {
public:
    static constexpr const char* kPromotionsEndpoint = "getpromobyplacement.php";
    static constexpr const char* kPromotionsRequestTag = "GET_PROMO_BY_PLACEMENT";

    static PromotionsManager* getPromotionsManager();
    // The store product id of a promotion pack tag ("coinpack1".."coinpack26", "gempack1".."gempack15"); "" else.
    static std::string getConsumableIdByPromoTag(const std::string& tag);
    void getPromoByPlacement(const std::string& placement);
    // The same with extra request fields (an entry "theme" replaces the request's own); no dictionary counts
    // as none (PromotionsManagerPlacements.cpp). Posts the common parameters with "deviceid", "placement" and
    // "theme" (the open machine, "-tournament" or "-challenge" in those modes, else "NO-THEME"); nothing is
    // asked in the VIP lounge for a player who is not VIP-registered.
    void getPromoByPlacement(const std::string& placement, qx::Dictionary* fields);
    // The offers of the reply, group by group as far as their kinds are built (the e-mail offer).
    void responseGetPromo(qx::Ref* reply);
    const std::string& getCurrentPlacement() const { return _currentPlacement; }
    void enableDisplay();
    // No offer is shown until enableDisplay().
    void disableDisplay();
    // enableDisplay() or disableDisplay() by the flag.
    void setDisplayEnabled(bool enabled);
    bool isDisplayEnabled() const { return _displayEnabled; }
    // An offer's popup, built from a reply, waits to be shown; null is refused.
    void queueReadyPromotion(qx::Node* popup);
    bool isAnyPromoReady() const;
    size_t getReadyPromotionCount() const { return _ready.size(); }
    // Shows the next ready offer on the node at that z-order and takes it off the queue.
    void dequeuePromotionsUnder(qx::Node* node, int z);
    // The same once the scene transition has ended.
    void dequeuePromotionsUnderAfterTransition(qx::Node* node, int z);
    // Drops every received offer.
    void resetReceivedPromotionsQueue();

    // ---- purchases from offers (PromotionsManagerPurchases.cpp) -------------------------------------
    // Settles a purchase made by an offer (its sale type is the offer's tag): the receipt body, which ends
    // with "balance=", gets the wallet's balance, gems and black diamonds, and is reported; purchaseIdentity
    // names the purchase's ledger entry. The offers' own credit comes with the offers.
    void resultOfPurchaseOperation(const std::string& itemId, const std::string& body, const std::string& saleType,
                                   int64_t coins, int gems, int64_t blackDiamonds,
                                   const std::string& purchaseIdentity = std::string());
    // The report resultOfPurchaseOperation sends, with the wallet as it is now.
    static PurchaseReport purchaseReportOf(const std::string& itemId, const std::string& body,
                                           const std::string& saleType, int64_t coins, int gems,
                                           int64_t blackDiamonds);

    // ---- the e-mail offer (PromotionsManagerEmail.cpp) ---------------------------------------------
    // One offer of the reply's "emailpromos": a record of it for the current placement and its popup, when it
    // has a picture, an id and something to give, and no held popup has that id. A member of the wrong type
    // keeps its default (logged).
    void readEmailPromo(const rapidjson::Value& offer);
    // Builds the offer's popup (held here until shown) and starts its picture; nothing for no record.
    EmailPromoLayer* addEmailPromo(EmailPromoData* record);
    // On "EMAIL_PROMO_READY": a popup's picture is in.
    void emailPromoReady(qx::Ref* object = nullptr);
    bool isEmailPromoReady() const { return _emailPromoIsReady; }
    // While an offer popup is on screen no other is shown; the popup clears it when it goes.
    bool isEmailPromoShown() const { return _emailPromoShown; }
    void setEmailPromoShown(bool shown) { _emailPromoShown = shown; }
    // The newest held popup whose picture is in, or nullptr.
    EmailPromoLayer* getReadyEmailPromo() const;
    const std::vector<EmailPromoLayer*>& getEmailPromoLayers() const { return _emailPromoLayers; }
    // Shows the popup on the host at the z-order, only over the lobby and outside a scene transition;
    // the popup leaves the held list. False when nothing was shown.
    bool displayEmailPromo(EmailPromoLayer* popup, qx::Node* host, int zOrder);
    // Drops the held e-mail popups (not one on screen).
    void resetEmailPromos();

private:
    PromotionsManager() = default;

    bool _displayEnabled = true;
    std::deque<qx::Node*> _ready;
    std::vector<EmailPromoLayer*> _emailPromoLayers;
    bool _emailPromoIsReady = false;
    bool _emailPromoShown = false;
    std::string _currentPlacement;
};
