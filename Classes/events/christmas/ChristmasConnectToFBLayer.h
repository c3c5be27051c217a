#pragma once
// The Christmas home's invitation to log in to the social network. Connect starts the login (offline, the
// player is told to check the connection) under a loading overlay with a 30 s time-out; a login that
// succeeds closes the popup with a fade, one that fails leaves it open. The close button fades it out too.
// Either way the closing runs once, and the remove call-back registered by the opener is called once as the
// popup goes. Rendering thread only.

#include "events/christmas/ChristmasRemoveCallback.h"
#include "tools/ModalLayer.h"

namespace qx {
class LayerColor;
class Menu;
class MenuItem;
class Sprite;
}  // namespace qx

class ChristmasConnectToFBLayer : public ModalLayer {
public:
    static constexpr const char* kLoginEvent = "FACEBOOK_DID_LOGIN";
    static constexpr const char* kNotLoggedInEvent = "FACEBOOK_DID_NOT_LOGIN_NOTIF";
    static constexpr const char* kLoginSource = "Christmas_2014_connect";
    static constexpr float kTimeoutSeconds = 30.f;
    static constexpr float kCloseFadeSeconds = 0.5f;
    static constexpr float kCloseWaitSeconds = 0.6f;

    static ChristmasConnectToFBLayer* create();
    bool init() override;
    ~ChristmasConnectToFBLayer() override;

    // The opener's call-back, called once when the popup goes (the target is not retained: the opener
    // holds the popup).
    void registerRemoveCallback(qx::Ref* target, qx::SEL_CallFunc selector);
    void onConnect(qx::Ref* sender = nullptr);
    void onClose(qx::Ref* sender = nullptr);
    void fbDidLogin(qx::Ref* sender = nullptr);
    void fbDidNotLogin(qx::Ref* sender = nullptr);
    void timeout(float dt);
    void animateScreenOppening();
    void animateScreenClose();
    void close();

    bool isClosing() const { return closing; }
    qx::LayerColor* getDimmer() const { return dimmer; }
    qx::Sprite* getWindow() const { return window; }
    qx::MenuItem* getConnectButton() const { return connectButton; }
    qx::MenuItem* getCloseButton() const { return closeButton; }

protected:
    ChristmasConnectToFBLayer() = default;

private:
    void startClosing();

    ChristmasRemoveCallback removeCallback;
    bool closing = false;
    qx::Size winSize;
    qx::LayerColor* dimmer = nullptr;
    qx::Sprite* window = nullptr;
    qx::MenuItem* connectButton = nullptr;
    qx::MenuItem* closeButton = nullptr;
};
