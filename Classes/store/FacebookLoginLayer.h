#pragma once
// The social-network login splash offered at start-up to a returning player who never connected: a
// "Connect" button that posts "FACEBOOK_LOGIN_CONNECT_CLICKED" and a guest button that posts
// "FACEBOOK_LOGIN_CONTINUE_AS_GUEST_CLICKED" and closes the splash. What follows a press is up to the
// screen that showed it (the loading scene observes both).

#include "app/ModalLayer.h"

class FacebookLoginLayer : public ModalLayer {
public:
    static constexpr const char* kConnectClicked = "FACEBOOK_LOGIN_CONNECT_CLICKED";
    static constexpr const char* kGuestClicked = "FACEBOOK_LOGIN_CONTINUE_AS_GUEST_CLICKED";

    // pastConnection: the player connected on this device before (the wording of the offer).
    static FacebookLoginLayer* createWithPastConnection(bool pastConnection);
    bool initWithPastConnection(bool pastConnection);

    void onConnect(qx::Ref* sender);
    void onContinueAsGuest(qx::Ref* sender);

    // The two buttons, for layout and tests.
    qx::MenuItem* getConnectButton() const { return _connectButton; }
    qx::MenuItem* getGuestButton() const { return _guestButton; }

protected:
    FacebookLoginLayer() = default;

private:
    qx::MenuItem* _connectButton = nullptr;
    qx::MenuItem* _guestButton = nullptr;
};
