#pragma once
// The popup that asks the player to connect to the social network before a feature that needs the
// connection (sharing the lottery win, the VIP lounge gifts): a picture with a connect button, a no-thanks
// button and a close button over a darkened screen.
//
// The popup object itself is never added to the scene: popFacebookConnectMessage builds a display tree (a
// container with a touch blocker, the darkening and the popup node) under the parent the opener gives. The
// opener keeps the popup object (holding a reference) while it is shown and until its closing animation
// has ended, and may show it again later; the popup does not retain the opener. An opener that goes away
// first calls cancel() or drops the popup, whose destruction takes the display tree down with it.
//
// Connect starts the login with the opener's source text and leaves the popup up; "FACEBOOK_DID_LOGIN"
// closes it and then calls the opener's connected callback once. No-thanks and close call the cancel
// callback first and then close. Presses while the popup scales in or out (0.5 s each) are ignored.
//
//   popup->popFacebookConnectMessage(holder, "Lottery_Dude", this, callfunc_selector(Me::onConnected),
//                                    callfunc_selector(Me::onNotConnected));

#include <string>
#include <vector>

#include "base/Selectors.h"
#include "nodes/Layer.h"

namespace qx {
class MenuItem;
class Node;
}  // namespace qx

class FacebookConnectMessageLayer : public qx::Layer {
public:
    // The popup node's tag inside the container.
    static constexpr int kPopupTag = 15546379;
    // The buttons' tags, by which the desktop host's scripts tap them.
    static constexpr int kConnectButtonTag = 15546380;
    static constexpr int kNoThanksButtonTag = 15546381;
    static constexpr int kCloseButtonTag = 15546382;
    static constexpr float kAnimationSeconds = 0.5f;
    static constexpr const char* kBackgroundImage = "Others/FacebookConnectMessageLayer/fb_connect_popup_bg";
    static constexpr const char* kConnectImage =
        "Others/FacebookConnectMessageLayer/fb_connect_button_facebook_connect";
    static constexpr const char* kConnectPressedImage =
        "Others/FacebookConnectMessageLayer/fb_connect_button_facebook_connect_pressed";
    static constexpr const char* kNoThanksImage = "Others/FacebookConnectMessageLayer/fb_connect_button_no_thanks";
    static constexpr const char* kNoThanksPressedImage =
        "Others/FacebookConnectMessageLayer/fb_connect_button_no_thanks_pressed";
    static constexpr const char* kCloseImage = "Others/FacebookConnectMessageLayer/fb_connect_button_X";
    static constexpr const char* kClosePressedImage = "Others/FacebookConnectMessageLayer/fb_connect_button_X_pressed";

    static FacebookConnectMessageLayer* create();
    // The popup's background and buttons, for a screen whose share may bring it to have them decoded ahead.
    static std::vector<std::string> pictures();
    bool init() override;
    ~FacebookConnectMessageLayer() override;

    // Shows the popup under the parent (z order 1); the source goes to FacebookManager::loginFB on connect.
    // A popup still shown is taken down first (its callbacks are not called), so one tree is up at a time.
    void popFacebookConnectMessage(qx::Node* parent, const std::string& source, qx::Ref* target,
                                   qx::SEL_CallFunc onConnected, qx::SEL_CallFunc onCancelled);
    void onConnect(qx::Ref* sender = nullptr);
    // No-thanks and close.
    void onCancel(qx::Ref* sender = nullptr);
    // "FACEBOOK_DID_LOGIN".
    void onFacebookLogin(qx::Ref* object = nullptr);
    // Scales the popup out and then removes its tree; every opener closes it this way.
    void closeVIPFacebookConnectMessage();
    // Forgets the opener's callbacks without calling them.
    void cancel();

    const std::string& getSource() const { return m_Source; }
    bool isShown() const { return m_Container != nullptr; }
    qx::Node* getContainer() const { return m_Container; }
    qx::Node* getPopupNode() const { return m_Popup; }
    qx::MenuItem* getConnectButton() const { return m_ConnectButton; }
    qx::MenuItem* getNoThanksButton() const { return m_NoThanksButton; }
    qx::MenuItem* getCloseButton() const { return m_CloseButton; }

private:
    FacebookConnectMessageLayer() = default;
    // The opening or the closing animation is under way.
    bool isAnimating() const;
    void buildTree(qx::Node* parent);
    // The end of the closing animation (or of a popup shown again, or destroyed): the tree goes and the
    // references to it are given up.
    void dropTree();
    void observeLoginEnd(bool on);
    // A login this popup started ended without "LOGIN": the "Connecting..." overlay goes, the popup stays.
    void onLoginFailed(qx::Ref* object = nullptr);

    qx::Ref* m_Target = nullptr;
    qx::SEL_CallFunc m_OnConnected = nullptr;
    qx::SEL_CallFunc m_OnCancelled = nullptr;
    std::string m_Source;
    qx::Node* m_Container = nullptr;
    qx::Node* m_Popup = nullptr;
    qx::MenuItem* m_ConnectButton = nullptr;
    qx::MenuItem* m_NoThanksButton = nullptr;
    qx::MenuItem* m_CloseButton = nullptr;
    bool m_WaitingForLogin = false;
};
