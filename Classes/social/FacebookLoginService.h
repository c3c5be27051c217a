#pragma once
// The game server's social-network login service ("facebookloginservice.php"): whether the login splash
// should be offered to a returning player who never connected, whether the server knows the player
// connected before, and the size of the gift for a first connection, which it keeps in the key-value store
// under "facebook_login_prize_from_server" for the loading scene and the lobby.
//
// One service exists, made and kept by FacebookManager, which hands it the waiting screen's callback and
// starts its poll. The answer goes to the callback as a dictionary of "display_facebook_login" and
// "user_connected_in_the_past" (engine booleans) and "prize" (a number), or as nullptr when the request
// failed or its reply could not be read. The target is not retained: a target that goes away first clears
// its callback. Rendering thread only.

#include <cstdint>

#include "base/Ref.h"
#include "base/Selectors.h"

namespace qx {
class Dictionary;
}  // namespace qx

class FacebookLoginService : public qx::Ref {
public:
    static constexpr const char* kReplyTag = "FACEBOOK_LOGIN_SERVICE_TAG";
    static constexpr const char* kPrizeKey = "facebook_login_prize_from_server";

    static FacebookLoginService* create();
    bool init();
    void loadDefaults();

    // Stores the callback; a null selector or target clears it.
    void setOnResponseCallback(qx::SEL_CallFuncO selector, qx::Ref* target);
    qx::Ref* getResponseTarget() const { return m_responseTarget; }

    // Sends the question with the common request parameters; the reply comes to responsePollServer.
    void pollServer();
    void responsePollServer(qx::Ref* reply);
    // Calls the stored callback once with the object (it is cleared first, so a late second answer reaches
    // nobody).
    void callbackResponse(qx::Ref* object);

    bool getDisplayLogin() const { return m_displayLogin; }
    bool getConnectedInThePast() const { return m_connectedInThePast; }
    int64_t getPrize() const { return m_prize; }

private:
    FacebookLoginService() = default;
    // The answer dictionary of the three fields.
    qx::Dictionary* answer() const;
    // A reply that cannot be read: no splash, and the callback hears nothing.
    void failed();

    qx::SEL_CallFuncO m_responseSelector = nullptr;
    qx::Ref* m_responseTarget = nullptr;
    bool m_displayLogin = false;
    bool m_connectedInThePast = false;
    int64_t m_prize = 0;
};
