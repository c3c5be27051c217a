#pragma once
// The popup that asks the player to connect to the social network before a feature can use it (a share):
// a message chosen by key, a Connect button and a close button. Connect starts the login; the popup then
// calls the opener's success selector when the login succeeds and its failure selector when it does not
// or when the player closes the popup, once, and goes away. The opener is not retained: an opener that
// goes first takes the popup down with it (the popup is its descendant) or calls cancel().
//
//   popup->popFacebookConnectMessage(parent, "Lottery_Dude", this, callfunc_selector(Me::onConnected),
//                                    callfunc_selector(Me::onNotConnected));

#include <string>

#include "app/ModalLayer.h"
#include "base/Selectors.h"

namespace qx {
class LabelTTF;
class MenuItem;
}  // namespace qx

class FacebookConnectMessageLayer : public ModalLayer {
public:
    static constexpr const char* kLoginSource = "connect_message";

    static FacebookConnectMessageLayer* create();
    bool init() override;
    ~FacebookConnectMessageLayer() override;

    // Shows the popup on the parent with the message of the key; a popup already shown moves there.
    void popFacebookConnectMessage(qx::Node* parent, const std::string& messageKey, qx::Ref* target,
                                   qx::SEL_CallFunc success, qx::SEL_CallFunc failure);
    // The message a key shows; a general one for an unknown key.
    static std::string messageForKey(const std::string& messageKey);
    void onConnect(qx::Ref* = nullptr);
    void onClose(qx::Ref* = nullptr);
    void onLoggedIn(qx::Ref* = nullptr);
    void onNotLoggedIn(qx::Ref* = nullptr);
    // Forgets the opener's selectors without calling them.
    void cancel();
    const std::string& getMessageKey() const { return m_sMessageKey; }
    qx::MenuItem* getConnectButton() const { return m_pConnectButton; }
    qx::MenuItem* getCloseButton() const { return m_pCloseButton; }

private:
    FacebookConnectMessageLayer() = default;
    // Calls one of the selectors once and removes the popup.
    void finish(bool connected);

    std::string m_sMessageKey;
    qx::Ref* m_pTarget = nullptr;
    qx::SEL_CallFunc m_pfnSuccess = nullptr;
    qx::SEL_CallFunc m_pfnFailure = nullptr;
    bool m_bWaitingForLogin = false;
    qx::LabelTTF* m_pMessage = nullptr;
    qx::MenuItem* m_pConnectButton = nullptr;
    qx::MenuItem* m_pCloseButton = nullptr;
};
