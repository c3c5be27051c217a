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
//
// The class is split over files; besides those named at the headings below:
//   PromotionsManager.cpp       creation, the placements' requests, the ready lists and their queue, the display
//   PromotionsManagerPacks.cpp  the pack tags and the store product ids they stand for

#include <rapidjson/fwd.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "base/Ref.h"
#include "data/PurchaseLedger.h"
#include "renderer/PicturesAhead.h"

namespace qx {
class Dictionary;
class Node;
}  // namespace qx

class DoublePackPromoLayer;
class EmailPromoData;
class EmailPromoLayer;
class FacebookConnectPromoLayer;
class GiftPromoLayer;
class OpenMachinePromoLayer;
class ConversionPromoLayer;
class InformationalPromoLayer;
class OpenUrlPromoLayer;
class RewardedVideoAdPromoLayer;
class InteractiveVideoPromoLayer;
class LobbyFeaturedPromoData;
class ScratchOffCardPromoData;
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
    // The shared manager when there is one, without making it (for popups going at the end of the process).
    static PromotionsManager* existingPromotionsManager();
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
    // What the pack offers show whatever their offer (currency marks, countdowns), decoded on the workers as a
    // request goes out, with the frame most offer popups share (FramedPromoPopupLayer::framePictures).
    static std::vector<std::string> packOfferPictures();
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
    // The sale types a purchase from an offer carries.
    static constexpr const char* kSinglePackSale = "SINGLE_PACK_PROMO";
    static constexpr const char* kVipSlidingSale = "VIP_SLIDING_PROMO";
    static constexpr const char* kNoMoreMoneySale = "NO_MORE_MONEY";
    static constexpr const char* kScratchCardSale = "SCRATCH_CARD";
    static constexpr const char* kDoublePackSale = "DOUBLE_PACK_PROMO";
    // What the result of a purchase from an offer credits and reports, read from the purchase context the
    // application keeps (or, without it, from the offer the ledger recorded at the purchase's start).
    struct Settlement {
        enum class Context { None, SinglePack, VipSliding, NoMoreMoney, ScratchCard, DoublePack };
        Context context = Context::None;
        Wallet::Credit credit;
        // Its sale id, report text (purchaseSource) and reported amounts; the rest is the result's.
        PurchaseReport report;
        // The text of "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT".
        std::string completionText;
        // What the purchase gives besides the wallet, in the same commit (a scratch card asked for, bought).
        Wallet::Records records;
    };
    static Settlement settlementOf(const std::string& productId, const std::string& saleType, int64_t coins, int gems,
                                   int64_t blackDiamonds);
    // Settles the result of a purchase from an offer (the store's purchase callback hands over every sale type
    // that is not a store's own): the credit by sale type in one commit with the purchase's ledger entry
    // (purchaseIdentity; none credits without one), the receipt body (which ends with "balance=") completed
    // with the wallet after the credit, the report with the current placement, the sound and notifications
    // of the offer, the backup. A purchase the ledger knows is not credited again (its report goes again).
    // False when the credit could not be saved: nothing changed, the purchase is to be delivered again.
    bool resultOfPurchaseOperation(const std::string& productId, const std::string& receiptBody,
                                   const std::string& saleType, int64_t coins, int gems, int64_t blackDiamonds,
                                   const std::string& purchaseIdentity = std::string());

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
    // The lobby shows and no scene transition runs. Elsewhere the dequeue passes the held e-mail offers by,
    // so that they wait for the lobby without holding back the kinds after theirs.
    static bool canShowEmailPromoNow();
    // Drops the held e-mail popups (not one on screen).
    void resetEmailPromos();

    // ---- the gift offer (PromotionsManagerGift.cpp) ------------------------------------------------
    // One offer of the reply's "giftpromos": kept when it has an id and a picture, gives something, is not
    // held younger than 120 s and was not collected in this run.
    void readGiftPromo(const rapidjson::Value& offer);
    // A collected gift's id: the same gift is not offered again in this run.
    void noteGiftCollected(const std::string& promoId);
    bool wasGiftCollected(const std::string& promoId) const;

    // ---- the open-machine offer (PromotionsManagerOpenMachine.cpp) ----------------------------------
    // One offer of the reply's "openmachinepromos" (its members texts): false when the reply's handling
    // ends here (shouldDisplayOpenMachinePromo declines the machine). Kept when its machine is one of the
    // lobby's or the VIP lounge's and unlocked, it has a picture, and it is not held younger than 120 s.
    bool readOpenMachinePromo(const rapidjson::Value& offer);
    // False while the first-machine guidance is due or the machine's banner still has to come.
    bool shouldDisplayOpenMachinePromo(const std::string& themeTag);
    // A machine tag the lobby or the VIP lounge has.
    static bool isKnownMachineTag(const std::string& themeTag);
    void openMachinePromoReady(qx::Ref* object = nullptr);
    const std::vector<OpenMachinePromoLayer*>& getOpenMachinePromoLayers() const { return _openMachinePromoLayers; }
    void appendOpenMachinePromo(OpenMachinePromoLayer* popup);
    // Only over the lobby, at the given z, moved by the left margin; then the popup's entrance.
    bool displayOpenMachinePromo(OpenMachinePromoLayer* popup, qx::Node* parent, int zOrder);
    // ---- the informational offer (PromotionsManagerInformational.cpp) -----------------------------
    // "infopromos": kept with an id and a picture, unless a popup of that id younger than 120 s is held.
    void readInformationalPromo(const rapidjson::Value& offer);
    void informationalPromoReady(qx::Ref* object = nullptr);
    void appendInformationalPromo(InformationalPromoLayer* popup);
    const std::vector<InformationalPromoLayer*>& getInformationalPromoLayers() const {
        return _informationalPromoLayers;
    }
    // At the given z, at x 0 right after a machine's entrance, else moved by the left margin; then shown.
    bool displayInformationalPromo(InformationalPromoLayer* popup, qx::Node* parent, int zOrder);
    // ---- the open-link offer (PromotionsManagerOpenUrl.cpp) ----------------------------------------
    // "openurlpromos" (every member a JSON string): kept with a link, a picture and an id, unless a popup of
    // that id younger than 120 s is held.
    void readOpenUrlPromo(const rapidjson::Value& offer);
    void openUrlPromoReady(qx::Ref* object = nullptr);
    void appendOpenUrlPromo(OpenUrlPromoLayer* popup);
    const std::vector<OpenUrlPromoLayer*>& getOpenUrlPromoLayers() const { return _openUrlPromoLayers; }
    // Only over the lobby, at the given z, moved by the left margin.
    bool displayOpenUrlPromo(OpenUrlPromoLayer* popup, qx::Node* parent, int zOrder);
    // ---- the conversion offer (PromotionsManagerConversion.cpp) ------------------------------------
    // "conversionpromos": kept with two known currencies ("coins", "gems", "diamonds"), a picture, an id and
    // both amounts above 0, unless a popup of that id younger than 120 s is held; its popup is made only while
    // the player holds the amount given up.
    void readConversionPromo(const rapidjson::Value& offer);
    void conversionPromoReady(qx::Ref* object = nullptr);
    void appendConversionPromo(ConversionPromoLayer* popup);
    const std::vector<ConversionPromoLayer*>& getConversionPromoLayers() const { return _conversionPromoLayers; }
    // At the given z, moved by the left margin except over the match-any machine.
    bool displayConversionPromo(ConversionPromoLayer* popup, qx::Node* parent, int zOrder);
    // ---- the social-connect offer (PromotionsManagerFacebookConnect.cpp) ----------------------------
    // One offer of "fbconnectpromos", read only while no such popup is held and the player is not connected:
    // kept with an id and a picture; an amount out of range refuses it (logged).
    void readFacebookConnectPromo(const rapidjson::Value& offer);
    void appendFacebookConnectPromo(FacebookConnectPromoLayer* popup);
    void facebookPromoReady(qx::Ref* object = nullptr);
    const std::vector<FacebookConnectPromoLayer*>& getFacebookConnectPromoLayers() const {
        return _facebookConnectPromoLayers;
    }
    // At the given z, moved by the left margin except in the VIP lounge, a machine, the match-any machine and
    // video poker; refused while the player is connected.
    bool displayFacebookConnectPromo(FacebookConnectPromoLayer* popup, qx::Node* parent, int zOrder);
    // ---- the rewarded-video offer (PromotionsManagerRewardedVideo.cpp) ------------------------------
    // One offer of "rewardedvideopromotion": kept with an id, a picture and something to give, unless a held
    // popup has its id (however old); an amount out of range refuses it (logged).
    void readRewardedVideoAdPromo(const rapidjson::Value& offer);
    void appendRewardedVideoAdPromo(RewardedVideoAdPromoLayer* popup);
    void rewardedVideoAdPromoReady(qx::Ref* object = nullptr);
    const std::vector<RewardedVideoAdPromoLayer*>& getRewardedVideoAdPromoLayers() const {
        return _rewardedVideoAdPromoLayers;
    }
    // Only while a video can be played ("WatchVideoForFreeCoinsFromPromo"; else one is asked to be cached):
    // at the given z, moved by the left margin except over the match-any machine.
    bool displayRewardedVideoAdPromo(RewardedVideoAdPromoLayer* popup, qx::Node* parent, int zOrder);
    // ---- the interactive-video offer (PromotionsManagerInteractiveVideo.cpp) -----------------------
    // One offer of "interactivevideopromotion": skipped (true: the reply goes on) while its feature package
    // still has to be downloaded; else its prizes ("prizes": objects with "currency", "amount", "odds") make
    // a popup, ready at once, unless a held popup has its id, and the reply ends there (false).
    bool readInteractiveVideoPromo(const rapidjson::Value& offer);
    void appendInteractiveVideoPromo(InteractiveVideoPromoLayer* popup);
    void interactiveVideoPromoReady(qx::Ref* object = nullptr);
    const std::vector<InteractiveVideoPromoLayer*>& getInteractiveVideoPromoLayers() const {
        return _interactiveVideoPromoLayers;
    }
    // Only while a video can be played ("InteractiveWatchVideoForFreeCoinsFromPromo"; else one is asked to
    // be cached): over a machine at z 28, else at z 17, moved by the left margin except over the match-any
    // machine.
    bool displayInteractiveVideoPromo(InteractiveVideoPromoLayer* popup, qx::Node* parent, int zOrder);
    // ---- the two-pack offer (PromotionsManagerDoublePack.cpp) --------------------------------------
    // On "DOUBLE_PACK_PROMO_READY": a popup's view and picture are in.
    void doublePackPromoReady(qx::Ref* object = nullptr);
    const std::vector<DoublePackPromoLayer*>& getDoublePackPromoLayers() const { return _doublePackPromoLayers; }
    void appendDoublePackPromo(DoublePackPromoLayer* popup);
    // Over a machine at z 28, over the adventure map at the given z, else at z 17 (moved by the left margin
    // except in the VIP lounge, the match-any machine and video poker); then shown (counted from here).
    bool displayDoublePackPromo(DoublePackPromoLayer* popup, qx::Node* parent, int zOrder);

    // ---- the lobby's featured offers, the scratch-off card, the inbox (PromotionsManagerFeatured.cpp) ----
    static constexpr const char* kScratchOffCardReadyEvent = "SCRATCH_OFF_CARD_PROMO_READY";
    static constexpr const char* kInboxReceivedEvent = "PROMOTION_INBOX_RECEIVED";
    // "lobbyfeaturedpromos": every element; kept (one more reference, appended) with an id, a pack tag and a
    // picture and something to give; "FEATURED_PROMO_LOAD" names the kept ones. No duplicate test.
    void readLobbyFeaturedPromos(const rapidjson::Value& group);
    const std::vector<LobbyFeaturedPromoData*>& getLobbyFeaturedPromos() const { return _lobbyFeaturedPromos; }
    // "scratchoffcardpromos": the first offer, kept when its odds, multipliers and prizes make a card and no
    // record of its id younger than 120 s is held; started at once while the display is enabled and no
    // scratch-off flow is on screen, else held (and ready) for the dequeue, which starts none over an open flow.
    void readScratchOffCardPromo(const rapidjson::Value& offer);
    void scratchOffCardPromoReady(qx::Ref* object = nullptr);
    const std::vector<ScratchOffCardPromoData*>& getScratchOffCardPromos() const { return _scratchOffCardPromos; }
    // Starts the card over the parent (z 28 over a machine, else 17) while its package is on the device;
    // false when nothing was started.
    bool displayScratchOffCardPromo(ScratchOffCardPromoData* record, qx::Node* parent);
    // The dequeue's display of a held record.
    bool displayScratchOffCardPromoLayer(ScratchOffCardPromoData* record, qx::Node* parent);
    // A scratch-off flow is on screen.
    static bool scratchOffFlowOpen();
    // "inboxpromos" (read while the inbox package is on the device): every message with an "inbox_id" and
    // its type, id, button text, duration and timer flag, kept by its type's rule, goes to the inbox as one
    // "PROMOTION_INBOX_RECEIVED" of message dictionaries of texts. A message with a negative or non-numeric
    // amount, or naming a machine the lobby and the lounge do not have, is left out; a duration that is not
    // a number of 0 or more reads "0".
    void readInboxPromos(const rapidjson::Value& group);

protected:
    PromotionsManager() = default;
    ~PromotionsManager() override;

private:
    // The ready handlers and the display switch, on the notification centre (adding again changes nothing).
    void observe();
    // A request's pictures asked of the workers (PromotionsManagerPlacements.cpp), the frame's held until the
    // replies of every request out are read; and a reply's end of that wait.
    void decodeSharedPicturesAhead();
    void replyNoLongerAwaited();
    // Runs `make` the frame after these pictures are decoded on the workers, while this manager is still the
    // shared one: a popup of its own frame made then decodes none of it (PromotionsManagerPlacements.cpp).
    void afterDecoding(const std::vector<std::string>& pictures, std::function<void()> make);
    // The offer's popup made the frame after the pictures of its own frame are decoded on the workers, unless
    // `held` finds a popup of its id in the list by then; it fetches its picture and joins the list.
    template <typename Layer, typename Record, typename Held>
    void makeOnceFrameDecoded(const std::vector<std::string>& frame, Record* record, const std::string& imageUrl,
                              std::vector<Layer*>& list, Held held) {
        qx::RefPtr<Record> kept(record);
        afterDecoding(frame, [this, kept, imageUrl, &list, held] {
            if (held(list, kept->promoId)) return;
            Layer* popup = Layer::createWithPromoData(kept.get());
            if (!popup) return;
            popup->loadPromoImage(imageUrl);
            holdPopup(list, popup);
        });
    }
    // responseGetPromo's reading of a reply.
    void readPromoReply(qx::Ref* reply);
    // The reply's chain of offer groups and its single-pack and VIP sliding offers (PromotionsManagerReply.cpp).
    bool readOfferChain(const rapidjson::Value& root);
    void readSinglePackPromo(const rapidjson::Value& offer);
    void readVipSlidingPromo(const rapidjson::Value& offer);
    // The reply's "doublepackpromos" (read after the chain): its first offer.
    void readDoublePackPromo(const rapidjson::Value& offer);
    // The dequeue of the one-at-a-time kinds; false when the kind's list is empty (examine the next kind).
    // The sound and notifications of a settled purchase.
    static void announce(const Settlement& settlement, const std::string& productId);
    // A popup joins the list (a kind's, or the ready queue), which holds one reference to it; null is refused.
    template <typename List, typename Layer>
    static void holdPopup(List& list, Layer* popup) {
        if (!popup) return;
        popup->retain();
        list.push_back(popup);
    }
    // The conversion kind's dequeue: only the newest popup, only once its picture is in and the player holds
    // what it asks; otherwise it waits with its ready flag set.
    void takeConversion(qx::Node* node, int z);
    template <typename Layer, typename Display>
    void takeOneAtATime(PromoKind kind, std::vector<Layer*>& list, Display display, qx::Node* node, int z);
    // The dequeue of the all-at-once kinds: every popup of the list, oldest first; the list empties.
    template <typename Layer, typename Display>
    void showAllAtOnce(PromoKind kind, std::vector<Layer*>& list, Display display, qx::Node* node, int z);

    bool _displayEnabled = false;
    bool _isReady[kKindCount] = {};
    bool _isShown[kKindCount] = {};
    std::deque<qx::Node*> _ready;
    std::vector<SinglePackPromoLayer*> _singlePackPromoLayers;
    std::vector<GiftPromoLayer*> _giftPromoLayers;
    std::vector<VipSlidingPromoLayer*> _vipSlidingPromoLayers;
    std::vector<EmailPromoLayer*> _emailPromoLayers;
    std::set<std::string> _collectedGiftIds;
    std::vector<OpenMachinePromoLayer*> _openMachinePromoLayers;
    std::vector<InformationalPromoLayer*> _informationalPromoLayers;
    std::vector<OpenUrlPromoLayer*> _openUrlPromoLayers;
    std::vector<ConversionPromoLayer*> _conversionPromoLayers;
    std::vector<FacebookConnectPromoLayer*> _facebookConnectPromoLayers;
    std::vector<RewardedVideoAdPromoLayer*> _rewardedVideoAdPromoLayers;
    std::vector<InteractiveVideoPromoLayer*> _interactiveVideoPromoLayers;
    std::vector<DoublePackPromoLayer*> _doublePackPromoLayers;
    std::vector<LobbyFeaturedPromoData*> _lobbyFeaturedPromos;
    std::vector<ScratchOffCardPromoData*> _scratchOffCardPromos;
    std::vector<std::string> _pendingPlacements;
    std::string _currentPlacement;
    // The frame asked for with the requests whose replies are not read yet, and how many those are: several go
    // out at once (a return to the lobby asks for three) and come back one by one.
    qx::PicturesAhead _framePicturesAhead;
    int _repliesAwaited = 0;
};
