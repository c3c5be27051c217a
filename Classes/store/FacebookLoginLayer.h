#pragma once
// The social-network login offer shown at start-up over the loading screen to a returning player who never
// connected (tag kLayerTag). Two buttons in one menu: "Connect" (tag kConnectButtonTag) disables both
// buttons, marks the connect press for the account sync and posts "FACEBOOK_LOGIN_CONNECT_CLICKED"; the
// guest button (tag kGuestButtonTag) plays the click, disables both buttons and posts
// "FACEBOOK_LOGIN_CONTINUE_AS_GUEST_CLICKED". The scripted player taps either; the loading scene observes
// both and goes on to the lobby (the layer leaves with the loading scene, it never removes itself).
//
// A plain layer, not a popup: it does not count as an open popup. It covers the whole window itself
// (WholeWindowScreen). Rendering thread only.

#include <string>
#include <vector>

#include "nodes/Layer.h"
#include "tools/WholeWindowScreen.h"

namespace qx {
class Menu;
class MenuItem;
class LabelBMFont;
class Scene;
}  // namespace qx

class FacebookLoginLayer : public qx::Layer, public WholeWindowScreen {
public:
    static constexpr int kLayerTag = 2134988;
    static constexpr int kConnectButtonTag = 8741;
    static constexpr int kGuestButtonTag = 8742;
    static constexpr const char* kConnectClicked = "FACEBOOK_LOGIN_CONNECT_CLICKED";
    static constexpr const char* kGuestClicked = "FACEBOOK_LOGIN_CONTINUE_AS_GUEST_CLICKED";
    static constexpr const char* kPastConnectionCaption = "Connect To Facebook For Exclusive Bonuses And More!";
    static constexpr const char* kFirstConnectionCaption = "Connect To Enjoy Your Free Gift";

    // connectedInThePast: the server knows the player connected before (the wording of the caption).
    static FacebookLoginLayer* createWithPastConnection(bool connectedInThePast);
    static qx::Scene* sceneWithPastConnection(bool connectedInThePast);
    // The buttons' pictures and the caption's font pages, for its opener to have decoded first.
    static std::vector<std::string> pictures();
    bool initWithPastConnection(bool connectedInThePast);

    void onConnectClicked(qx::Ref* sender = nullptr);
    void onGuestClicked(qx::Ref* sender = nullptr);

    qx::Menu* getMenu() const { return menu; }
    qx::MenuItem* getConnectButton() const { return connectButton; }
    qx::MenuItem* getGuestButton() const { return guestButton; }
    qx::LabelBMFont* getCaption() const { return caption; }

protected:
    FacebookLoginLayer() = default;

private:
    qx::Menu* menu = nullptr;
    qx::MenuItem* connectButton = nullptr;
    qx::MenuItem* guestButton = nullptr;
    qx::LabelBMFont* caption = nullptr;
};
