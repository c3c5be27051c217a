#pragma once
// The promotions: offers by placement, read from the server's reply into records and popups, held by kind
// until their picture is in, and shown one kind at a time in a fixed order of kinds. Created on first use and
// kept for the life of the process.
//
// A screen asks getPromoByPlacement at a moment of play; the reply (responseGetPromo) honours the first
// non-empty group of its chain of offer groups and files each kept offer's popup in its kind's list. A popup
// posts its kind's ready notification once its picture is in; dequeuePromotionsUnder then shows the first
// kind, in PromoKind order, whose list is not empty and whose ready flag is set. Popups that a screen queues
// itself (queueReadyPromotion) are shown after the kinds, oldest first. Nothing is shown while the display is
// disabled (it starts disabled), before the lobby's first-run guidance was seen, or while a machine shows its
// behind-reels view. Game thread only.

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

class DoublePackPromoLayer;
class EmailPromoData;
struct PurchaseReport;
class EmailPromoLayer;
class GiftPromoLayer;
class SinglePackPromoLayer;
class VipSlidingPromoLayer;

// Set by dequeuePromotionsUnderAfterTransition until the end of that dequeue.
extern bool g_isAfterTransition;

// The offer kinds, in the order the dequeue examines them.
enum class PromoKind {
    SinglePack,
    FacebookConnect,
    Informational,
    Gift,
    VipSliding,
    OpenMachine,
    OpenUrl,
    Email,
    ScratchOffCard,
    Conversion,
    RewardedVideo,
    InteractiveVideo,
    DoublePack,
    LobbyFeatured,
    Count
};

class PromotionsManager : public qx::Ref {
public:
    static constexpr const char* kPromotionsEndpoint = "getpromobyplacement.php";
    // The reply tag of a request is its placement; this one stands for a placement in replayed replies.
    static constexpr const char* kPromotionsRequestTag = "GET_PROMO_BY_PLACEMENT";
    static constexpr const char* kPromoDisplayedEvent = "PROMOTION_DISPLAYED_EVENT";
    static constexpr const char* kBoostEvent = "GOT_BUNDLE_BOOST_EVENT";
    // A popup whose offer id comes again this long after the popup was made is replaced by the new one.
    static constexpr int64_t kDuplicateSeconds = 120;
    static constexpr int kKindCount = static_cast<int>(PromoKind::Count);

    static PromotionsManager* getPromotionsManager();
    // A further, autoreleased manager (not the shared one).
    static PromotionsManager* create();
    // Lets go of the shared manager; the next getPromotionsManager makes a new one.
    static void releasePromotionsManager();
    bool init();

    // The store product id of a promotion pack tag ("coinpack1".."coinpack26", "gempack1".."gempack15"); "" else.
    static std::string getConsumableIdByPromoTag(const std::string& tag);
    void getPromoByPlacement(const std::string& placement);
    // The same with extra request fields (engine strings; an entry "theme" replaces the request's own); no
    // dictionary counts as none (PromotionsManagerPlacements.cpp). Nothing at all before every lobby banner is
    // downloaded; otherwise the placement is pending and becomes the current one, and the common parameters go
    // out with "deviceid", "placement" and "theme" (in a machine its theme, with "-tournament" or "-challenge"
    // in those modes, else "NO-THEME"), except in the VIP lounge for a player who is not VIP-registered and
    // while a rating prompt is due.
    void getPromoByPlacement(const std::string& placement, qx::Dictionary* fields);
    // Asks only for "lobby_featured_promo".
    void loadPromoForPlacement(const std::string& placement);
    // The reply of a placement (PromotionsManagerReply.cpp).
    void responseGetPromo(qx::Ref* reply);
    const std::string& getCurrentPlacement() const { return _currentPlacement; }
    const std::vector<std::string>& getPendingPlacements() const { return _pendingPlacements; }
    // A placement counts as asked for (a replayed reply of it is read).
    void addPendingPlacement(const std::string& placement) { _pendingPlacements.push_back(placement); }
    void resetPendingPlacements() { _pendingPlacements.clear(); }
    static bool vectorContainsString(const std::vector<std::string>& list, const std::string& text);
    static void vectorEraseString(std::vector<std::string>& list, const std::string& text);

    void enableDisplay();
    // No offer is shown until enableDisplay().
    void disableDisplay();
    // enableDisplay() or disableDisplay() by the flag.
    void setDisplayEnabled(bool enabled);
    bool isDisplayEnabled() const { return _displayEnabled; }
    // A popup a screen built itself waits to be shown after the kinds; null is refused.
    void queueReadyPromotion(qx::Node* popup);
    // Any kind's ready flag, or a queued popup.
    bool isAnyPromoReady() const;
    size_t getReadyPromotionCount() const { return _ready.size(); }
    // Shows at most one ready kind on the node at that z-order (the kind's display operation may place the
    // popup elsewhere); a popup taken leaves its list.
    void dequeuePromotionsUnder(qx::Node* node, int z);
    // The same once the scene transition has ended.
    void dequeuePromotionsUnderAfterTransition(qx::Node* node, int z);
    // Drops the popups screens queued and the held e-mail offers.
    void resetReceivedPromotionsQueue();

    // ---- kinds: ready and shown flags, lists ----------------------------------------------------------
    bool isPromoReady(PromoKind kind) const { return _isReady[static_cast<int>(kind)]; }
    void setPromoReady(PromoKind kind, bool ready) { _isReady[static_cast<int>(kind)] = ready; }
    // While a popup of the kind taken from its list is on screen no other of the kind is taken; the popup
    // clears it when it goes, and so does a display that refuses the popup.
    bool isPromoShown(PromoKind kind) const { return _isShown[static_cast<int>(kind)]; }
    void setPromoShown(PromoKind kind, bool shown) { _isShown[static_cast<int>(kind)] = shown; }
    // The ready handlers (the notification's object is ignored).
    void singlePackPromoReady(qx::Ref* object = nullptr);
    void giftPromoReady(qx::Ref* object = nullptr);
    void vipSlidingPromoReady(qx::Ref* object = nullptr);
    const std::vector<SinglePackPromoLayer*>& getSinglePackPromoLayers() const { return _singlePackPromoLayers; }
    const std::vector<GiftPromoLayer*>& getGiftPromoLayers() const { return _giftPromoLayers; }
    const std::vector<VipSlidingPromoLayer*>& getVipSlidingPromoLayers() const { return _vipSlidingPromoLayers; }
    // A popup built from a record joins its kind's list (one reference held here) and fetches its picture.
    void appendSinglePackPromo(SinglePackPromoLayer* popup);
    void appendGiftPromo(GiftPromoLayer* popup);
    void appendVipSlidingPromo(VipSlidingPromoLayer* popup);
    // Lets go of every held popup of every kind and clears the ready and shown flags.
    void resetAllPromotions();

    // ---- display operations (PromotionsManagerDisplay.cpp); false when the popup was refused ----------
    // Over a machine at z 28, over the adventure map at the given z and x 0, else at z 17 (moved by the left
    // margin except in the VIP lounge, the match-any machine and video poker).
    bool displaySinglePackPromo(SinglePackPromoLayer* popup, qx::Node* parent, int zOrder);
    // At the given z, moved by the left margin except over the match-any machine.
    bool displayGiftPromo(GiftPromoLayer* popup, qx::Node* parent, int zOrder);
    // Only over a machine (z 19), the match-any machine (z 12) or video poker (z 5); "PROMOTION_DISPLAYED_EVENT"
    // follows in every case but a scene transition.
    bool displayVipSlidingPromo(VipSlidingPromoLayer* popup, qx::Node* parent, int zOrder);
    // Posts "PROMOTION_DISPLAYED_EVENT" with {"promoid", "layer"}.
    void postNotificationPromoDisplayed(const std::string& promoId, qx::Ref* layer);

    // ---- purchases from offers (PromotionsManagerPurchases.cpp) -------------------------------------
    // Settles a purchase made by an offer (its sale type is the offer's tag): the receipt body, which ends
    // with "balance=", gets the wallet's balance, gems and black diamonds, and is reported; purchaseIdentity
    // names the purchase's ledger entry. The offers' own credit comes with the offers.
    void resultOfPurchaseOperation(const std::string& itemId, const std::string& body, const std::string& saleType,
                                   int64_t coins, int gems, int64_t blackDiamonds,
                                   const std::string& purchaseIdentity = std::string());
    // The report resultOfPurchaseOperation sends, with the wallet as it is now.
    static PurchaseReport purchaseReportOf(const std::string& itemId, const std::string& body,
                                           const std::string& saleType, int64_t coins, int gems, int64_t blackDiamonds);

    // ---- the e-mail offer (PromotionsManagerEmail.cpp) ---------------------------------------------
    // One offer of the reply's "emailpromos": its pack's coins noted (GameConstants::addPromoItems), then a
    // record of it for the current placement and its popup, when it has a picture, an id and something to
    // give, and no held popup of that id is younger than 120 s. Read as every offer is (PromoOfferReader): a
    // member of the wrong type keeps its default, an amount out of range refuses the offer (logged).
    // The offer is an object (the chain reads no other).
    void readEmailPromo(const rapidjson::Value& offer);
    // Builds the offer's popup (held here until shown) and starts its picture; nothing for no record.
    EmailPromoLayer* addEmailPromo(EmailPromoData* record);
    // On "EMAIL_PROMO_READY": a popup's picture is in.
    void emailPromoReady(qx::Ref* object = nullptr);
    bool isEmailPromoReady() const { return isPromoReady(PromoKind::Email); }
    bool isEmailPromoShown() const { return isPromoShown(PromoKind::Email); }
    void setEmailPromoShown(bool shown) { setPromoShown(PromoKind::Email, shown); }
    // The newest held popup whose picture is in, or nullptr.
    EmailPromoLayer* getReadyEmailPromo() const;
    const std::vector<EmailPromoLayer*>& getEmailPromoLayers() const { return _emailPromoLayers; }
    // Shows the popup on the host at the z-order, only over the lobby and outside a scene transition;
    // the popup leaves the held list. False when nothing was shown.
    bool displayEmailPromo(EmailPromoLayer* popup, qx::Node* host, int zOrder);
    // Drops the held e-mail popups (not one on screen).
    void resetEmailPromos();

    // ---- the two-pack offer (PromotionsManagerDoublePack.cpp) --------------------------------------
    // On "DOUBLE_PACK_PROMO_READY": a popup's view and picture are in.
    void doublePackPromoReady(qx::Ref* object = nullptr);
    const std::vector<DoublePackPromoLayer*>& getDoublePackPromoLayers() const { return _doublePackPromoLayers; }
    void appendDoublePackPromo(DoublePackPromoLayer* popup);
    // Over a machine at z 28, over the adventure map at the given z, else at z 17 (moved by the left margin
    // except in the VIP lounge, the match-any machine and video poker); then shown (counted from here).
    bool displayDoublePackPromo(DoublePackPromoLayer* popup, qx::Node* parent, int zOrder);

protected:
    PromotionsManager() = default;
    ~PromotionsManager() override;

private:
    // The ready handlers and the display switch, on the notification centre (adding again changes nothing).
    void observe();
    // The reply's chain of offer groups and its single-pack, VIP sliding and gift offers
    // (PromotionsManagerReply.cpp).
    bool readOfferChain(const rapidjson::Value& root);
    void readSinglePackPromo(const rapidjson::Value& offer);
    void readVipSlidingPromo(const rapidjson::Value& offer);
    void readGiftPromo(const rapidjson::Value& offer);
    // The reply's "doublepackpromos" (read after the chain): its first offer.
    void readDoublePackPromo(const rapidjson::Value& offer);
    // The dequeue of the one-at-a-time kinds; false when the kind's list is empty (examine the next kind).
    template <typename Layer, typename Display>
    void takeOneAtATime(PromoKind kind, std::vector<Layer*>& list, Display display, qx::Node* node, int z);

    bool _displayEnabled = false;
    bool _isReady[kKindCount] = {};
    bool _isShown[kKindCount] = {};
    std::deque<qx::Node*> _ready;
    std::vector<SinglePackPromoLayer*> _singlePackPromoLayers;
    std::vector<GiftPromoLayer*> _giftPromoLayers;
    std::vector<VipSlidingPromoLayer*> _vipSlidingPromoLayers;
    std::vector<EmailPromoLayer*> _emailPromoLayers;
    std::vector<DoublePackPromoLayer*> _doublePackPromoLayers;
    std::vector<std::string> _pendingPlacements;
    std::string _currentPlacement;
};
