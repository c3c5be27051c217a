#pragma once
// The bundle boosts the player has been offered or bought, in the order they arrived (one boost per
// promotion id), and everything that moves them:
//  - a promotion with boost parameters ("GOT_BUNDLE_BOOST_EVENT") lists an offered boost; its badge is put on
//    the promotion's popup each time the popup is shown ("PROMOTION_DISPLAYED_EVENT");
//  - buying that promotion ("PURCHASE_COMPLETED_SUCCESSFULLY_EVENT" with its id) activates the boost and
//    reports it ("reportbundleboostactivated.php");
//  - the server's list of active boosts ("getbundlebooststatus.php", asked at start and every 300 s): an
//    hourly collect boost it lists is activated on arrival, a scratch card only listed; active boosts it no
//    longer lists (while it lists others) are deactivated and dropped, except a scratch card whose popup is
//    still open;
//  - a scratch card's prize collected ("BUNDLE_BOOST_COMPLETED") drops its boost.
// Values the game cannot use refuse the boost, logged: an hourly multiplier that is not a whole number from
// 1, an offer's duration below 1 hour, a prize that is not a whole number from 1 or is in an unknown currency.
// The lobby asks getActiveHourlyCollectBundleBoost for the boost of its wheel. Game thread only.

#include <string>
#include <vector>

#include "base/Ref.h"
#include "store/BundleBoost.h"

namespace qx {
class Dictionary;
class Layer;
class Node;
class Sprite;
}  // namespace qx
class HourlyCollectBundleBoost;

class BundleBoostsService : public qx::Ref {
public:
    static constexpr float kStatusInterval = 300.f;
    static constexpr const char* kRequestTag = "BUNDLE_BOOST_SERVICE";
    static constexpr const char* kStatusEndpoint = "getbundlebooststatus.php";
    static constexpr const char* kReportEndpoint = "reportbundleboostactivated.php";
    static constexpr const char* kGotBoostEvent = "GOT_BUNDLE_BOOST_EVENT";
    static constexpr const char* kPromoDisplayedEvent = "PROMOTION_DISPLAYED_EVENT";
    static constexpr const char* kPurchaseCompletedEvent = "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT";
    // The offer type of an all-in-one offer, whose popup draws the boost itself.
    static constexpr int kAllInOneOfferType = 2;

    // The service of the program: made on first use and kept.
    static BundleBoostsService* sharedService();
    // A further, autoreleased service.
    static BundleBoostsService* create();
    bool init();

    // "hourly_collect", "scratch_card", and "no_boost" for any other value.
    static std::string BoostTypeToString(int type);
    // 0 or 1 only for exactly "hourly_collect" or "scratch_card", else 2.
    static BUNDLE_BOOST_TYPE BoostStringToType(const std::string& text);

    // Observes and starts the poll (at once, then every 300 s); nothing once started.
    void startService();
    bool isStarted() const { return _started; }
    // Stops observing the promotions and purchases and forgets the single instance; nothing calls it.
    void EndService();

    void getBundleBoostStatus();
    void responseGetBundleBoostStatus(qx::Ref* reply);
    void onGotPromoByPlacementWithBundleBoost(qx::Ref* parameters);
    void onPromoDisplayed(qx::Ref* info);
    void onUserPurchaseWhileBundleDisplayed(qx::Ref* promoId);
    void onBundleBoostCompleted(qx::Ref* info);

    void CreateBundleFromType(BUNDLE_BOOST_TYPE type, qx::Dictionary* parameters, bool activateNow);
    bool isBoostTypeAlreadyInPromo(const std::string& promoId) const;
    void attachBundleToPromo(BundleBoost* boost, qx::Layer* popup);
    void handleActiveBundles(const std::vector<std::string>& promoIds);
    void clearActiveBundles(const std::vector<BundleBoost*>& kept);
    void reportBundleBoostStatus(BundleBoost* boost);
    void responseReportBundleBoostStatus(qx::Ref* reply);

    // The last hourly collect boost of the list, active or not; nullptr when there is none.
    HourlyCollectBundleBoost* getActiveHourlyCollectBundleBoost() const;
    const std::vector<BundleBoost*>& getBoosts() const { return _boosts; }
    // Lists (retains) a boost made elsewhere, as the status reply would.
    void addHourlyCollectBundleBoost(HourlyCollectBundleBoost* boost);
    // Forgets every boost, active or not, without deactivating them.
    void removeAllBoosts();

    // The badge of a boost on its promotion popup, nullptr for a type without one.
    static qx::Sprite* createIndicationBadge(BUNDLE_BOOST_TYPE type, qx::Dictionary* parameters);
    // The pictures of that badge (none for a type without one).
    static std::vector<std::string> indicationBadgePictures(BUNDLE_BOOST_TYPE type);

protected:
    BundleBoostsService() = default;
    ~BundleBoostsService() override;

private:
    // False (logged) for values the game cannot use.
    static bool acceptsParameters(BUNDLE_BOOST_TYPE type, qx::Dictionary* parameters);
    void appendBoost(BundleBoost* boost);
    void dropBoost(BundleBoost* boost);

    bool _started = false;
    std::vector<BundleBoost*> _boosts;
};
