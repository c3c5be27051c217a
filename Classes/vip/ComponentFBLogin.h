#pragma once
// The VIP lounge's social-network connect. The lounge's connect button (VipLounge::kConnectTag) calls
// connectToFacebook: offline it shows "Connection Failed"; online it puts up the loading overlay
// ("Connecting...", 60 s) and starts the Java half's login. The answer comes back as a notification: a login
// removes the overlay and calls the lounge's login handler, a refused or failed one only removes the overlay,
// a logout calls the lounge's logout handler. Already connected, a press does nothing. An answer that comes
// before the overlay is built (the overlay is handed to the game thread) still takes it down once it is.
//
// The lounge adds the component to itself and calls destroy() when it leaves; the handlers' target is not
// retained (the lounge outlives its child). Rendering thread only.

#include "base/Selectors.h"
#include "nodes/Node.h"

enum COMPONENT_FB_SUPPORTED_LOBBIES {
    // The VIP lounge: the only screen that logs in from here.
    COMPONENT_FB_VIP_LOBBY = 0,
};

class ComponentFBLogin : public qx::Node {
public:
    static constexpr const char* kLoginEvent = "FACEBOOK_DID_LOGIN";
    static constexpr const char* kLogoutEvent = "FACEBOOK_DID_LOGOUT";
    static constexpr const char* kNotLoggedInEvent = "FACEBOOK_DID_NOT_LOGIN_NOTIF";
    static constexpr const char* kLoadingText = "Connecting...";
    static constexpr float kLoadingTimeout = 60.f;
    static constexpr const char* kLoginSource = "VIP_Lounge";

    // Autoreleased, with no handlers, observing the three notifications.
    static ComponentFBLogin* initWithLobby(COMPONENT_FB_SUPPORTED_LOBBIES lobby);
    ~ComponentFBLogin() override;

    void setOnFacebookLogin(qx::Ref* target, qx::SEL_CallFunc selector);
    void setOnFacebookLogOut(qx::Ref* target, qx::SEL_CallFunc selector);

    void connectToFacebook();
    void onFacebookLogin(qx::Ref* sender = nullptr);
    void onFacebookLogout(qx::Ref* sender = nullptr);
    void onFacebookLoginCanceled(qx::Ref* sender = nullptr);
    // Stops observing and leaves its parent.
    void destroy();

private:
    ComponentFBLogin() = default;
    void stopObserving();
    // Takes the loading overlay down (again once it is built, when it was asked for and not built yet).
    void removeLoadingOverlay(qx::Ref* sender = nullptr);

    COMPONENT_FB_SUPPORTED_LOBBIES m_lobby = COMPONENT_FB_VIP_LOBBY;
    // A connect put the overlay up and no answer has come yet.
    bool m_isAwaitingAnswer = false;
    qx::Ref* m_loginTarget = nullptr;
    qx::SEL_CallFunc m_loginCallback = nullptr;
    qx::Ref* m_logoutTarget = nullptr;
    qx::SEL_CallFunc m_logoutCallback = nullptr;
};
