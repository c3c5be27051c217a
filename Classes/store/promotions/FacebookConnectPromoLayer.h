#pragma once
// The social-connect offer popup: the server promises coins, gems and black diamonds for connecting the game
// to the social network. The player taps the connect area (the invisible button over the bottom third of
// the picture, tag kConnectButtonTag) to start the login ("connect_promo"; offline a "Connection Failed"
// message shows instead), or the close button (tag kCloseButtonTag) to let the offer go. The host's scripted
// player taps the connect area, then the login's answer "FACEBOOK_DID_LOGIN" pays the reward: it is credited
// at once, the icons fly to the balances and the popup slides away when the first flight has landed.
//
// The reward is paid once, and only for a login that this popup's own press started while it is on
// screen: a login started anywhere else (the settings, the launch splash), one that failed or was
// cancelled, or one arriving while the popup waits in the manager's list pays nothing. A successful login
// that is not its own closes a shown popup (the player is connected now). The answer to its own login ends
// the "Connecting..." wait. A shown popup that leaves the scene any way (its screen replaced) clears the
// kind's shown flag, so the kind is not held back for good. Game thread only.

#include <string>

#include "store/promotions/FramedPromoPopupLayer.h"

class FacebookConnectPromoData;

class FacebookConnectPromoLayer : public FramedPromoPopupLayer {
public:
    static constexpr const char* kReadyEvent = "FACEBOOK_PROMO_READY";
    static constexpr const char* kLoginSource = "connect_promo";
    static constexpr int kCloseButtonTag = 8131;
    static constexpr int kConnectButtonTag = 8132;

    // The popup of an offer (null is refused); it holds the record for its whole life.
    static FacebookConnectPromoLayer* create(FacebookConnectPromoData* record);
    FacebookConnectPromoData* getPromoData() const { return promoData; }

    void onClose(qx::Ref* sender = nullptr) override;
    void onFB(qx::Ref* sender = nullptr);
    // The connect area.
    void onAction(qx::Ref* sender) override { onFB(sender); }
    // Starts the login for the offer, unless the player is connected already.
    void facebookConnectFromPromo(FacebookConnectPromoData* record);
    // "FACEBOOK_DID_LOGIN": pays the reward when the login was this popup's own.
    void didLoginToFacebook(qx::Ref* object = nullptr);
    // "FACEBOOK_DID_NOT_LOGIN_NOTIF" and "FACEBOOK_DID_LOGIN_CANCELLED_NOTIF": the popup's login ended unpaid.
    void didNotLogin(qx::Ref* object = nullptr);
    void removePromo() override;

    bool isLoginStarted() const { return loginStarted; }
    bool isRewardGiven() const { return rewardGiven; }
    qx::MenuItem* getConnectButton() const { return actionButton; }
    // "sale_border" shows in the framed style only.
    bool hasBorder() const { return border && oldBorder; }

    PromoKind promoKind() const override { return PromoKind::FacebookConnect; }
    const char* readyEvent() const override { return kReadyEvent; }

protected:
    FacebookConnectPromoLayer() = default;
    ~FacebookConnectPromoLayer() override;
    bool initWithPromoData(FacebookConnectPromoData* record);

private:
    // Credits the reward in one step and starts the flights; false when nothing could be credited.
    bool giveReward();

    FacebookConnectPromoData* promoData = nullptr;
    // This popup's press started the login now running.
    bool loginStarted = false;
    bool rewardGiven = false;
};
