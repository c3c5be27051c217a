#pragma once
// The social-network manager: login state, the player's social id, and the question to the login service
// whether the login splash should be offered.
//
// The social network itself is reached through the Java half, which is not wired yet: the player counts
// as not logged in, a login attempt ends at once with "FACEBOOK_DID_NOT_LOGIN_NOTIF", and the login
// service's answer arrives only through onServiceServerResponse (the service's reply handler).
//
// The answer callback is a target and selector. The target is not retained: a target that goes away
// first cancels its callback (cancelCallback(target)). Rendering thread only.

#include <string>

#include "base/Ref.h"
#include "base/Selectors.h"

namespace qx {
class Dictionary;
}  // namespace qx

class FacebookManager : public qx::Ref {
public:
    static FacebookManager* getInstance();

    // "0" while nobody is logged in.
    std::string getFBId() const;
    bool isConnectedToFacebook() const;
    // Later posts "FACEBOOK_DID_LOGIN", "FACEBOOK_DID_NOT_LOGIN_NOTIF" or "FACEBOOK_DID_LOGIN_CANCELLED_NOTIF".
    void loginFB(const std::string& source);
    // Fetches the logged-in player's social details ("getfacebookdetails.php" with the access token);
    // nothing while nobody is logged in.
    void getFacebookDetails();

    // Asks the login service whether to show the login splash; the selector is called on the target once,
    // with the answer dictionary or with nullptr when the request failed. A new question replaces the
    // callback of an unanswered one.
    void pollServiceServer(qx::SEL_CallFuncO selector, qx::Ref* target);
    // Forgets the callback.
    void cancelCallback();
    // Forgets the callback only when it belongs to that target.
    void cancelCallback(qx::Ref* target);
    bool hasPendingCallback() const { return _callbackTarget != nullptr; }
    // The login service's answer (nullptr for a failed request): goes to the waiting callback, if any.
    void onServiceServerResponse(qx::Dictionary* answer);

    // The file the player's social-network picture is downloaded into: "" until the picture download
    // starts and sets it.
    const std::string& getFacebookImagePath() const { return _facebookImagePath; }
    void setFacebookImagePath(const std::string& path) { _facebookImagePath = path; }

    // Handlers of the Java half's callbacks, called on the game thread through the task manager with an
    // engine string. The connection status the Java half last reported ("" before any) is kept; an event
    // report arrives as "name : parameters".
    void onConnectStatus(qx::Ref* status);

    void onReportQXEvent(qx::Ref* text);
    // Asks the game server for the player's social gifts; the request and its gifts come with the social
    // network's own work, so for now it only logs that it was asked.
    void getFacebookGifts();
    const std::string& getConnectStatus() const { return _connectStatus; }

private:
    FacebookManager() = default;

    qx::Ref* _callbackTarget = nullptr;
    qx::SEL_CallFuncO _callbackSelector = nullptr;
    std::string _facebookImagePath;
    std::string _connectStatus;
};
