#pragma once
// The VIP sliding offer: a tab at the right edge of a machine screen (a slot machine, the match-any machine or
// video poker) that shows only a 50-point strip of its picture, slides open when the player touches the strip
// and sells its pack without stopping play. It is no popup: it blocks nothing, follows the machine's button
// state and the number of open popups, and stays until its countdown has ended or its screen goes.
//
// How a player uses it: tap the strip (the item tagged kToggleButtonTag) to slide the tab open; tap the
// picture (kBuyButtonTag) to buy its pack through the platform store; tap anywhere else (kFoldButtonTag, a
// screen-wide area while the tab is open) or the strip again to slide it closed. A buy press locks the buy area
// for 2 s or until the purchase is cancelled; the tab's own purchase, completed while it is on screen, slides
// it closed and flies the bought currency from the right edge to the screen's balance labels.
//
// Life: the reply makes the tab from its record (createWithPromoData) and fetches its picture; the picture's
// arrival builds the tab and posts "VIP_SLIDING_PROMO_READY"; the promotions manager then adds it to the
// machine screen. A picture that never loads removes the tab (when on a screen) and it never becomes ready.
// Opening and closing post "ON_VIP_SLIDING_PROMO_OPENED" and "ON_VIP_SLIDING_PROMO_CLOSED". Game thread only.

#include <string>

#include "base/Types.h"
#include "data/PromotionsHook.h"
#include "nodes/LayerColor.h"
#include "store/promotions/PackOfferCountdown.h"
#include "store/promotions/PackOfferElements.h"

namespace qx {
class Dictionary;
class LabelBMFont;
class Menu;
class MenuItem;
class ParticleSystemQuad;
class Sprite;
}  // namespace qx
class VipSlidingPromoData;

class VipSlidingPromoLayer : public qx::LayerColor {
public:
    static constexpr const char* kOpenedEvent = PromotionsHook::kVipSlidingOpenedEvent;
    static constexpr const char* kClosedEvent = PromotionsHook::kVipSlidingClosedEvent;
    static constexpr const char* kReadyEvent = "VIP_SLIDING_PROMO_READY";
    static constexpr const char* kSaleType = "VIP_SLIDING_PROMO";
    static constexpr const char* kImageKey = "vipSlidingPromoImage";

    static constexpr int kToggleButtonTag = 7501;
    static constexpr int kBuyButtonTag = 7502;
    static constexpr int kFoldButtonTag = 7503;
    static constexpr int kMenuTouchPriority = -260;
    static constexpr int kMenuZOrder = 101;
    static constexpr int kPictureZOrder = 2;
    // The strip of the picture that shows while the tab is closed, and the toggle area over it.
    static constexpr float kStripWidth = 50.f;
    static constexpr float kToggleHeight = 400.f;
    // The buy area stands this far right of the picture's centre (the strip's toggle takes the rest).
    static constexpr float kBuyOffset = 75.f;
    // Points a slide covers per second.
    static constexpr float kSlideSpeed = 650.f;
    static constexpr float kBuyLockSeconds = 2.f;
    static constexpr const char* kTabTimerFont = "timer_slider_promotion_clock_font_miso_white";
    static constexpr const char* kTabTimerBackground = "Others/Promotions/slider_timer_tab_bg";

    // A tab without a record (it shows and sells nothing).
    static VipSlidingPromoLayer* create();
    // A tab holding the record for its life; nullptr for no record.
    static VipSlidingPromoLayer* createWithPromoData(VipSlidingPromoData* record);
    // The engine colour layer's init (transparent), the record kept, the observations started.
    virtual bool initWithPromoData(VipSlidingPromoData* record);
    bool init() override;

    VipSlidingPromoData* getPromoData() const { return promoData; }
    const std::string& getCreationDate() const { return creationDate; }

    // Fetches the offer's picture; its arrival (onLoadPromoImage) builds the tab.
    void loadPromoImage(const std::string& url);
    // The download's answer (ImageParameters, or nothing when it failed): the tab is built once its picture is
    // decoded on the workers, in a later frame.
    void onLoadPromoImage(qx::Ref* parameters);
    bool isImageLoaded() const { return imageLoaded; }

    // Slides the tab open when it is closed and closed when it is open.
    void onToggleActive(qx::Ref* sender = nullptr);
    // Slides the tab closed when it is open.
    void foldSlider(qx::Ref* sender = nullptr);
    bool isOpen() const { return isUnfolded; }

    // The buy area; one press per lock.
    void onBuy(qx::Ref* sender = nullptr);
    // Starts the platform purchase of the record's pack (the boost's prize added to its currency), the
    // record kept on the application for the result.
    void purchaseItemFromPromo(VipSlidingPromoData* record);
    // "PURCHASE_COMPLETED_SUCCESSFULLY_EVENT": counts only for the tab's own purchase while it is on screen.
    void onPurchaseSuccessful(qx::Ref* object);
    void onPurchaseCancelled(qx::Ref* object);
    void enableTouch(float dt = 0.f);
    bool isBuyLocked() const { return buyLocked; }
    bool isAwaitingPurchase() const { return awaitingPurchase; }

    // The button state rules: a machine event ("state"), the number of open popups, and what they apply.
    void onSetBtnStates(qx::Ref* object);
    void onButtonStateChangedByStageEvents(bool state);
    void onModalLayerCountChanged(qx::Ref* object);

    void addAnimationToSliderToNode(qx::Node* node);
    void unregisterObservers();

    // The boost patch of an all-in-one offer ("boost_type", "multiplier") on the picture, replacing one shown
    // before; before the picture it waits for it (drawn then only on an all-in-one offer).
    void addBoostPatchAllInOne(qx::Dictionary* parameters);
    qx::Sprite* getBoostPatch() const { return boostPatch; }
    const PackOfferContent& getOfferContent() const { return offerContent; }

    // The countdown of a timed offer: on the picture's corner and, rotated, on the strip. Once its post
    // duration has run out the tab leaves its screen and, a second later, "entered_machine" is asked for.
    void addTimer();
    void refreshTimerText();
    void updateTimer();
    void timerTick(float dt);
    const PackOfferCountdown& getCountdown() const { return countdown; }
    qx::LabelBMFont* getTabTimerLabel() const { return tabTimerLabel; }

    // After this tab's purchase was credited: the currency flies from just beyond the right edge to the
    // balance label of the page showing (a slot machine, the match-any machine or video poker).
    void shootCoinsAtBalance(qx::Ref* object = nullptr);
    void shootGemsAtBalance(qx::Ref* object = nullptr);
    void shootBlackDiamondsAtBalance(qx::Ref* object = nullptr);

    qx::Sprite* getPicture() const { return picture; }
    qx::MenuItem* getToggleButton() const { return toggleButton; }
    qx::MenuItem* getBuyButton() const { return buyButton; }
    qx::MenuItem* getFoldButton() const { return foldButton; }
    qx::ParticleSystemQuad* getParticles() const { return particles; }
    const qx::Vec2& getFoldedPosition() const { return foldedPosition; }
    const qx::Vec2& getUnfoldedPosition() const { return unfoldedPosition; }

protected:
    VipSlidingPromoLayer() = default;
    ~VipSlidingPromoLayer() override;

    // The decoded picture (nullptr: none came): the tab built, or the tab gone.
    void onPictureDecoded(qx::Sprite* loaded);
    // The tab from its picture (the picture's arrival, steps in order); false refuses the picture.
    bool buildWithPicture(qx::Sprite* loaded);
    void setAreasEnabled(bool enabled);
    void reportOpened();
    void shootAtBalance(OfferCurrency currency);

    // The countdown's label on the picture's corner (drawn by countdown) and the one on the strip.
    qx::LabelBMFont* timerLabel = nullptr;
    qx::LabelBMFont* tabTimerLabel = nullptr;
    int secondsLeft = 0;
    qx::Dictionary* pendingBoostParameters = nullptr;
    qx::Sprite* picture = nullptr;
    qx::ParticleSystemQuad* particles = nullptr;
    qx::MenuItem* toggleButton = nullptr;
    qx::MenuItem* buyButton = nullptr;
    qx::MenuItem* foldButton = nullptr;
    bool isUnfolded = false;
    qx::Vec2 unfoldedPosition;
    qx::Vec2 foldedPosition;
    VipSlidingPromoData* promoData = nullptr;
    bool imageLoaded = false;
    bool buyLocked = false;
    bool hasPendingBoost = false;

    qx::Sprite* boostPatch = nullptr;
    std::string creationDate;
    std::string promoImageUrl;
    PackOfferContent offerContent;
    PackOfferCountdown countdown;
    float tabTimerMaxWidth = 0.f;
    // A purchase this tab started waits for its result; its completion, counted, lets the flights run.
    bool awaitingPurchase = false;
    bool ownPurchaseCompleted = false;
};
