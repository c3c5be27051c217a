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
// answer). A login the Java half cannot start ends at once with "FACEBOOK_DID_NOT_LOGIN_NOTIF"; a logout
// it cannot start is taken as a reported "LOGOUT".
//
// A login the Java half started is under way until it reports "LOGIN" or "CANCELED". The Java half may
// never answer (the player leaves the social network's screen open and comes back to the game), and every
// screen that waits for the answer keeps its loading overlay up meanwhile: so the wait ends on its own after
// kLoginWaitSeconds of game time, and at the back key, as a cancelled login ("FACEBOOK_DID_NOT_LOGIN_NOTIF"
// and "FACEBOOK_DID_LOGIN_CANCELLED_NOTIF", the connect press forgotten, nothing stored). An answer that
// comes after that is taken as one with no login under way: a "LOGIN" logs the player in (the Java half
// holds the session), but the screen that asked has given up its login and credits nothing for it.
//
// After a login ("FACEBOOK_DID_LOGIN", observed here) the player's details are asked of the game server
// ("getfacebookdetails.php"); their reply becomes the held user record, saves the id and friends count,
// downloads the picture and asks for the gifts friends sent ("getfacebookgifts.php"), which join the stored
// gift list. "FACEBOOK_DID_LOGOUT" drops the record. No log line carries a token, a device id, a social id,
// a request body or the player's names.
//
// The answer callback is a target and selector. The target is not retained: a target that goes away
// first cancels its callback (cancelCallback(target)). Rendering thread only.

#include <string>

#include "base/KeypadDispatcher.h"
#include "base/Ref.h"
#include "base/Selectors.h"

namespace qx {
class Array;
}  // namespace qx

class FacebookLoginService;
class FacebookUser;

class FacebookManager : public qx::Ref, public qx::KeypadDelegate {
public:
    static FacebookManager* getInstance();

    // Game time (it stands still while the app is in the background) a started login waits for its answer.
    static constexpr float kLoginWaitSeconds = 30.f;

    static constexpr const char* kJavaClass = "com/kestrova/quorvex/utils/FacebookManager";
    // The social-network application identifier, sent as "facebook_gift_id" with the gift requests.
    static constexpr const char* kApplicationId = "1498720147002315";
    static constexpr const char* kDetailsEndpoint = "getfacebookdetails.php";
    static constexpr const char* kGiftsEndpoint = "getfacebookgifts.php";
    static constexpr const char* kGiftsTag = "GET_FACEBOOK_GIFTS";
    static constexpr const char* kSendGiftEndpoint = "reportfacebooksendgift.php";
    static constexpr const char* kSendGiftTag = "REPORT_FACEBOOKD_SEND_GIFT";

    // The social network's access token, asked of the Java half ("getAccessToken"); empty when it gives none.
    std::string getAccessToken() const;
    // The held details' "uid"; "0" while none are held.
    std::string getFBId() const;
    // True from a reported "LOGIN" to a reported "LOGOUT"; before either, the Java half's answer
    // ("isUserConnected"), false when it cannot be asked.
    bool isConnectedToFacebook() const;
    // The Java half's answer ("isUserPublishConnected"); false when it cannot be asked.
    bool isConnectedToFacebookPublish() const;
    // Reports "FACEBOOK_CONNECT" with {"source": source} and starts the login in the Java half ("loginFB");
    // later "FACEBOOK_DID_LOGIN" (the reported "LOGIN") or "FACEBOOK_DID_NOT_LOGIN_NOTIF" follows, the
    // latter at once when the Java half cannot start it, and at the end of the login's wait. The source is
    // remembered: a screen that started a login tells its own outcome by it.
    void loginFB(const std::string& source);
    // The source of the login started last ("" before any).
    const std::string& getLoginSource() const { return _loginSource; }
    // True from a login the Java half started until its answer or the end of its wait.
    bool isLoginUnderWay() const { return _loginUnderWay; }
    // Ends the login under way as a cancelled one (see the top of this file); nothing without one.
    void cancelLogin(const char* why);
    // Registered only while a login is under way: the back key cancels it.
    void keyBackClicked() override;
    // Asks the Java half to log out ("logoutFB"); the local state changes when "LOGOUT" comes back (at once
    // when the Java half cannot be asked).
    void logoutFB();
    // Fetches the logged-in player's social details ("getfacebookdetails.php" with the access token;
    // nothing is sent without a token) and marks "didUserConnectToFacebook".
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
    // The held user's big-picture address, first and last name; empty without a record.
    std::string getPicBig() const;
    std::string getFirstName() const;
    std::string getLastName() const;
    // The first name, a blank, and the first byte of the last name when there is one.
    std::string getNameWithFirstLetterOfSurname() const;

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
    // Asks the game server for the gifts friends sent ("getfacebookgifts.php"); nothing without a held record.
    void getFacebookGifts();
    // The gifts reply: its "fbgifts" join the stored list after the gifts stored before, in reply order, and
    // "FACEBOOK_GIFTS_AVAILABLE_EVENT" is posted. A gift whose request id is stored already (or came earlier
    // in the reply) is not added again, so it cannot be paid twice; a gift of negative coins is dropped. A
    // malformed gift ends the taking: the gifts before it are stored and nothing is posted. A reply that is
    // not a JSON object, or whose "fbgifts" is neither absent, null nor an array, changes nothing.
    void responseFacebookGifts(qx::Ref* reply);
    // Reports a gift the player sent: text is the Java half's JSON result with the texts "to", "request" and
    // "collection_item"; nothing is sent when it is not such an object.
    void reportFacebookSendGift(const std::string& text);
    void responseReportFacebookSendGift(qx::Ref*) {}
    void facebookSendGiftCallback(qx::Ref*) {}
    const std::string& getConnectStatus() const { return _connectStatus; }
    // The reported status, the held record, the login source and a login under way are forgotten (the Java
    // half is asked again), as at a new start of the app.
    static void forgetReportedStatus();

private:
    FacebookManager();
    void onDidLogin(qx::Ref*) { getFacebookDetails(); }
    void onDidLogout(qx::Ref*) { deleteUser(); }
    // The status "LOGOUT": the id becomes "0", and "FACEBOOK_DID_LOGOUT" is posted.
    void loggedOut();
    // The wait of a started login: its time-out and the back key, restarted by a new login.
    void startLoginWait();
    void endLoginWait();

    FacebookLoginService* m_LoginService = nullptr;
    FacebookUser* m_User = nullptr;
    std::string _facebookImagePath;
    std::string _connectStatus;
    std::string _loginSource;
    bool _loginUnderWay = false;
};
