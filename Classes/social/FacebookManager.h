#pragma once
// The social-network manager: login state, the connected player's details, and the question to the game
// server's login service (FacebookLoginService, made and kept here) whether the login splash should be
// offered.
//
// The social network itself is reached through the Java half (com/kestrova/quorvex/utils/FacebookManager).
// The Java half reports the login state as a connection status: from a reported "LOGIN" until a reported
// "LOGOUT" the player is logged in (a reported "LOGIN" also posts "FACEBOOK_DID_LOGIN"); before any such
// report the Java half is asked ("isUserConnected"), and without an answer (no Java method) the player
// counts as not logged in. The access token is asked of the Java half at every call (empty without an
// answer). A login the Java half cannot start ends at once with "FACEBOOK_DID_NOT_LOGIN_NOTIF".
//
// The answer callback is a target and selector. The target is not retained: a target that goes away
// first cancels its callback (cancelCallback(target)). Rendering thread only.

#include <string>

#include "base/Ref.h"
#include "base/Selectors.h"

namespace qx {
class Array;
}  // namespace qx

class FacebookLoginService;
class FacebookUser;

class FacebookManager : public qx::Ref {
public:
    static FacebookManager* getInstance();

    static constexpr const char* kJavaClass = "com/kestrova/quorvex/utils/FacebookManager";

    // The social network's access token, asked of the Java half ("getAccessToken"); empty when it gives none.
    std::string getAccessToken() const;
    // The held details' "uid"; "0" while none are held.
    std::string getFBId() const;
    // True from a reported "LOGIN" to a reported "LOGOUT"; before either, the Java half's answer
    // ("isUserConnected"), false when it cannot be asked.
    bool isConnectedToFacebook() const;
    // Reports "FACEBOOK_CONNECT" with {"source": source} and starts the login in the Java half ("loginFB");
    // later "FACEBOOK_DID_LOGIN" (the reported "LOGIN") or "FACEBOOK_DID_NOT_LOGIN_NOTIF" follows, the
    // latter at once when the Java half cannot start it. The source is remembered: a screen that started a
    // login tells its own outcome by it.
    void loginFB(const std::string& source);
    // The source of the login started last ("" before any).
    const std::string& getLoginSource() const { return _loginSource; }
    // Forgets the held player and posts "FACEBOOK_DID_LOGOUT".
    void logoutFB();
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
    bool hasPendingCallback() const;
    FacebookLoginService* getLoginService() const { return m_LoginService; }

    // The details reply of "getfacebookdetails.php" becomes the held user record, in place of the one
    // held before.
    void saveUserData(const std::string& detailsText);
    void saveUserData(FacebookUser* user);
    // The logout's step: forgets the held record; "didUserConnectToFacebook" becomes false.
    void deleteUser();
    bool userExist() const { return m_User != nullptr; }
    // The held record, or nullptr.
    const FacebookUser* getUser() const { return m_User; }
    // The held user's big-picture address; empty without a record.
    std::string getPicBig() const;

    // The file the player's social-network picture is downloaded into: "" until the picture download
    // starts and sets it.
    const std::string& getFacebookImagePath() const { return _facebookImagePath; }
    void setFacebookImagePath(const std::string& path) { _facebookImagePath = path; }
    // The end of a picture download (ImageParameters): the bytes go to the download's file, or to
    // "fb_pic.temp" in the writable folder when that file cannot be written, and "facebookAvatar" is posted
    // with the written file's path (a string object). Nothing is posted for an empty download.
    void downloadFacebookUserImageResponse(qx::Ref* imageParameters);

    // Handlers of the Java half's callbacks, called on the game thread through the task manager with an
    // engine string. The connection status the Java half last reported ("" before any) is kept and decides
    // the login state when it is "LOGIN" or "LOGOUT"; an event report arrives as "name : parameters".
    void onConnectStatus(qx::Ref* status);

    void onReportQXEvent(qx::Ref* text);
    // Posts the picture file at that path (the game's own screenshot file) on the social network; while the
    // social network is not wired it logs that nothing was posted.
    void postImage(const std::string& path);
    // The pending gifts from friends (FacebookGift), as the player data store holds them under
    // "facebook_gifts"; an empty array when there is none or the stored text cannot be read.
    qx::Array* getFacebookGiftsArray() const;
    // Asks the game server for the player's social gifts; the request and its gifts come with the social
    // network's own work, so for now it only logs that it was asked.
    void getFacebookGifts();
    const std::string& getConnectStatus() const { return _connectStatus; }
    // The reported status is forgotten (the Java half is asked again), as at a new start of the app.
    static void forgetReportedStatus();

private:
    FacebookManager();

    FacebookLoginService* m_LoginService = nullptr;
    FacebookUser* m_User = nullptr;
    std::string _facebookImagePath;
    std::string _connectStatus;
    std::string _loginSource;
};
