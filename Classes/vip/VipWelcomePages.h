#pragma once
// The VIP lounge's welcome pages and its e-mail registration: when the lounge asks a visitor to register
// (manageLoginPrompt, at the lounge's start-up), the three pages that ask, and the e-mail path to the
// registration bonus.
//
// How the player (and the host's scripted player) uses it: the welcome page (tag kWelcomePageTag on the
// lounge; first online entry of a player neither registered nor connected) has the close button
// (kWelcomeCloseTag: on to the VIP collection introduction), the social-network button (kWelcomeFBTag: the
// lounge's login) and the e-mail button (kWelcomeEmailTag). The offline page (same tag; first entry offline)
// has a close button (kOfflineCloseTag) and OK (kOfflineOkTag), both only close it. The persistent page (tag
// kPersistentPageTag; a later entry, unregistered and not connected, at most once every 86400 s) has its
// close (kPersistentCloseTag), social-network (kPersistentFBTag) and e-mail (kPersistentEmailTag) buttons.
// The e-mail button opens the e-mail screen (tag kEmailScreenTag, close button kEmailCloseTag) and the Java
// half's e-mail dialog of kind 2 (Tools::showEmailDialog); the host answers it with
// `answer showEmailDialog NAME@example.com` (or "cancel-pressed", the player's cancel, which only closes the
// screen). A valid address closes the screen and 0.2 s later goes to the server ("Processing..." overlay);
// its "success" posts "EMAIL_REGISTRATION_FINISHED", on which the lounge shows the registration bonus
// (VipRegistrationBonus, its claim button pays). An invalid address shows the native message and opens the
// dialog again.
//
// A registration succeeds only when the reply's "status" is "success" or begins with it. The typed address
// and the reply's body are the player's and never go to the log (the feedback screen uploads it). While a
// page or the e-mail screen is up the lounge is busy and its grid neither scrolls nor opens machines.
// Rendering thread only.

#include <string>

#include "base/Selectors.h"
#include "nodes/Node.h"

namespace qx {
class Layer;
class Ref;
}  // namespace qx
class VipLounge;

class VipWelcomePages : public qx::Node {
public:
    static constexpr int kEmailScreenTag = 231312;
    static constexpr int kWelcomePageTag = 231313;
    static constexpr int kPersistentPageTag = 231315;
    static constexpr int kPageZOrder = 5;
    static constexpr int kEmailMenuTag = 2;
    // Buttons the player presses.
    static constexpr int kWelcomeCloseTag = 231501;
    static constexpr int kWelcomeFBTag = 231502;
    static constexpr int kWelcomeEmailTag = 231503;
    static constexpr int kOfflineCloseTag = 231504;
    static constexpr int kOfflineOkTag = 231505;
    static constexpr int kPersistentCloseTag = 231506;
    static constexpr int kPersistentFBTag = 231507;
    static constexpr int kPersistentEmailTag = 231508;
    static constexpr int kEmailCloseTag = 231509;
    // The Java half's e-mail dialog of the VIP registration, and its answer when the player cancels.
    static constexpr int kEmailDialogKind = 2;
    static constexpr const char* kCancelAnswer = "cancel-pressed";
    static constexpr float kSubmitDelay = 0.2f;
    static constexpr const char* kEndpoint = "viplounge/registervipemail.php";
    static constexpr const char* kRequestTag = "EMAIL_ADDITIONAL_VERIFICATION";
    static constexpr const char* kRegisteredEvent = "EMAIL_REGISTRATION_FINISHED";
    static constexpr const char* kProcessingText = "Processing...";
    static constexpr float kProcessingTimeout = 60.f;

    // Added to the lounge by this call. Without a lounge the block stands alone, as after the lounge has gone:
    // it shows no page, and its registration's reply is still handled.
    static VipWelcomePages* createWithLounge(VipLounge* lounge);
    // The lounge is going: later answers and replies reach only this block.
    void detachFromLounge() { m_lounge = nullptr; }

    // What the lounge's start-up shows a player: online or not, entered before or not, registered or not,
    // connected to the social network or not, and whether the 86400 s reminder has run out.
    enum class Prompt { None, Welcome, Offline, Persistent, Bonus };
    static Prompt promptFor(bool online, bool entered, bool registered, bool connected, bool reminderDue);
    // Shows it, and marks the lounge entered.
    void manageLoginPrompt();
    void presentWelcomePage();
    void presentRegisteryPrompt() { presentWelcomePage(); }
    void presentWelcomePromptOffline();
    // Restarts the 86400 s reminder.
    void presentPersistantRegisterPage();
    void promptTheUserToLoginIfTimeElapsed();
    void onWelcomeScreenClosedWithX(qx::Ref* sender = nullptr);
    void onWelcomeClosedWithRegisterWithFB(qx::Ref* sender = nullptr);
    void onWelcomeClosedWithRegisterWithEmail(qx::Ref* sender = nullptr);
    void removeWelcomeOfflinePrompt(qx::Ref* sender = nullptr);
    // The grid opens again only when a page was up.
    void removeWelcomePage(bool welcome, bool persistent);

    void presentLoginMailScreen();
    // The Java half's answer: an address, or kCancelAnswer. Only an answer to the e-mail screen's dialog goes on
    // to the server.
    void emailEditBoxCallbackFunc(const std::string& text);
    void onExitEmailPressed(qx::Ref* sender = nullptr);
    void removeLoginWithEmailScreen();
    void onSubmitEmailPressed(float dt = 0.f);
    // The submit is in flight from here until its reply.
    void sendEmailToServerForAdditionalVerificatoion(const std::string& email);
    void responseSendEmailToServerForAdditionalVerificatoion(qx::Ref* reply);

    bool isEmailSubmitInProgress() const { return m_isEmailSubmitInProgress; }
    const std::string& getEmail() const { return m_email; }
    // The page or screen of that tag on the lounge, or nullptr.
    qx::Node* getPage(int tag) const;

private:
    VipWelcomePages() = default;
    struct PageButton {
        const char* image;
        float x;
        float y;
        int tag;
        qx::SEL_MenuHandler selector;
    };
    void presentPage(int tag, const char* background, const PageButton* buttons, int count);
    void closeGrid();
    void reopenGrid();
    static bool isSuccessStatus(const std::string& status);
    // Logs the seconds left.
    static bool isReminderDue();

    VipLounge* m_lounge = nullptr;
    bool m_isEmailSubmitInProgress = false;
    std::string m_email;
};
