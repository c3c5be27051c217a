/*
 * Decides whether a player entering the lounge is asked to register, builds the pages that ask,
 * and takes a typed e-mail address to the server. Pages are layers hung on the lounge and found
 * again by tag; opening one turns the grid's swipes and the lounge's touches off, removing it
 * turns them on again. The e-mail path runs from a page button to the e-mail screen and native
 * dialog, back through emailEditBoxCallbackFunc, then by a delayed call to the request and its
 * reply. A member holds the address in between, and a flag keeps a second submit out while one is
 * in flight.
 */
#include "vip/VipWelcomePages.h"

#include <rapidjson/document.h>

#include <map>
#include <new>
#include <string>
#include <vector>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "data/AppSettings.h"
#include "data/HttpResponse.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "menus/Menu.h"
#include "menus/MenuItem.h"
#include "menus/MenuItemImage.h"
#include "net/LoadingManager.h"
#include "net/TaskManager.h"
#include "nodes/Layer.h"
#include "renderer/ScreenOpening.h"
#include "social/FacebookManager.h"
#include "sprites/Sprite.h"
#include "tools/CShadowLayer.h"
#include "tools/TimeMonitoredEventsManager.h"
#include "tools/Tools.h"
#include "vip/ComponentFBLogin.h"
#include "vip/ComponentUIStagesManager.h"
#include "vip/VipLounge.h"

using namespace qx;

namespace {

constexpr const char* kReplyWhere = "VipWelcomePages::responseSendEmailToServerForAdditionalVerificatoion";
constexpr float kOverlaySeconds = 0.2f;
constexpr float kOverlayOpacity = 180.f;
constexpr int kButtonsZOrder = 5;
// The e-mail screen's board and its close button.
constexpr const char* kEmailBoardPicture = "login_with_email_bg";
// Normal picture first, pressed picture second. The decode list and the button itself both read
// this array, so a changed name reaches both.
constexpr const char* kEmailClosePictures[] = {"login_with_email_btn_x_static", "login_with_email_btn_x_pressed"};

Size windowSize() {
    return Director::getInstance()->getWinSize();
}

// The darkening behind a page, fading in, over the whole window.
CShadowLayer* darken(Node* layer) {
    return Tools::initOpaqueBGEffect(layer, kOverlaySeconds, kOverlayOpacity, true);
}

}  // namespace

// The block comes back autoreleased. With a lounge, being its child keeps it alive; without one,
// the caller has to retain it.
VipWelcomePages* VipWelcomePages::createWithLounge(VipLounge* lounge) {
    auto* block = new (std::nothrow) VipWelcomePages();
    if (!block || !block->init()) {
        delete block;
        return nullptr;
    }
    block->autorelease();
    // A plain pointer that holds no reference, which is why the lounge must call detachFromLounge
    // before it goes.
    block->m_lounge = lounge;
    if (lounge) lounge->addChild(block);
    return block;
}

// Pages are looked up by tag each time and no pointer to them is stored, so a removed page simply
// reads as nullptr.
Node* VipWelcomePages::getPage(int tag) const {
    return m_lounge ? m_lounge->getChildByTag(tag) : nullptr;
}

// Pairs with reopenGrid, which undoes the two steps in reverse order. The grid may be missing; the
// lounge's touches are switched all the same.
void VipWelcomePages::closeGrid() {
    if (!m_lounge) return;
    if (ComponentUIStagesManager* grid = m_lounge->getStagesManager()) grid->unregisterSwipeGestures();
    m_lounge->disableTouches();
}

void VipWelcomePages::reopenGrid() {
    if (!m_lounge) return;
    m_lounge->enableTouches();
    if (ComponentUIStagesManager* grid = m_lounge->getStagesManager()) grid->registerSwipeGestures();
}

// ---- when to ask ------------------------------------------------------------------------------------

VipWelcomePages::Prompt VipWelcomePages::promptFor(bool online, bool entered, bool registered, bool connected,
                                                   bool reminderDue) {
    // The order of the tests is the rule. Offline is settled first, so a registered player
    // entering offline for the first time still gets the offline page, and a later offline entry
    // shows nothing.
    if (!online) return entered ? Prompt::None : Prompt::Offline;
    if (registered) return Prompt::None;
    // Being connected but unregistered is enough for the bonus, on a first or a later entry, and
    // the reminder has no say.
    if (connected) return Prompt::Bonus;
    if (!entered) return Prompt::Welcome;
    // A later entry online, unregistered and not connected: the reminder alone decides between the
    // persistent page and nothing.
    return reminderDue ? Prompt::Persistent : Prompt::None;
}

void VipWelcomePages::manageLoginPrompt() {
    // All four states are read before the entered flag is written below. Read afterwards, the flag
    // would be true on a first entry and neither the welcome nor the offline page could come up.
    const bool online = Tools::isConnectedToInternet();
    const bool entered = AppSettings::getDidEnterVIPLounge();
    const bool registered = AppSettings::getIsVIPRegistered();
    const bool connected = FacebookManager::getInstance()->isConnectedToFacebook();
    // The one case left out is a later entry offline, where the flag is already set.
    if (online || !entered) AppSettings::setDidEnterVIPLounge(true);
    // The reminder comes last in the chain, so the timer is asked, and its log line written, just
    // when the answer can change the prompt.
    const bool due = online && entered && !registered && !connected && isReminderDue();
    switch (promptFor(online, entered, registered, connected, due)) {
        case Prompt::Welcome:
            presentWelcomePage();
            break;
        case Prompt::Offline:
            presentWelcomePromptOffline();
            break;
        case Prompt::Persistent:
            presentPersistantRegisterPage();
            break;
        case Prompt::Bonus:
            if (m_lounge) m_lounge->presentBonusOnRegistryScreen(false);
            break;
        case Prompt::None:
            break;
    }
}

bool VipWelcomePages::isReminderDue() {
    const int remaining =
        TimeMonitoredEventsManager::sharedManager()->getRemainingTimeFor(TIMER_MONITORED_VIP_REGISTRATION_PROMPT);
    SmartLogger::log("time till next prompt %d", remaining);
    return remaining == 0;
}

// Looks at the reminder alone: network, registration and connection are not checked here as they
// are in manageLoginPrompt.
void VipWelcomePages::promptTheUserToLoginIfTimeElapsed() {
    if (isReminderDue()) presentPersistantRegisterPage();
}

// ---- the three pages --------------------------------------------------------------------------------

void VipWelcomePages::presentPage(int tag, const char* background, const PageButton* buttons, int count) {
    // The welcome and offline pages share a tag, so while one is up the other does not open over
    // it.
    if (!m_lounge || getPage(tag)) return;
    // The board is made before the grid is closed. If its picture is missing, the method leaves
    // with the lounge still usable, and no page is there whose removal would reopen it.
    Sprite* board = Sprite::create(VipLounge::imageName(background));
    if (!board) {
        SmartLogger::log("VipWelcomePages - no picture %s: the page is not shown", background);
        return;
    }
    closeGrid();
    Layer* page = Layer::create();
    const Size window = windowSize();
    const float margin = Tools::getLeftMargin();
    page->setPosition(Vec2(margin, 0.f));
    // Nothing under the page takes a touch.
    MenuItem* swallow = MenuItem::create();
    // An item without a callback, stretched over the window, gives the blocker menu an area to
    // catch touches with.
    swallow->setContentSize(window);
    // The page is shifted right by the margin, so its children are shifted back by the same
    // amount. With a window 1000 wide and a margin of 40, x is 460 in the page and 500 in the
    // window, the centre.
    swallow->setPosition(Vec2(window.width * 0.5f - margin, window.height * 0.5f));
    Menu* blocker = Menu::create(swallow, nullptr);
    blocker->setPosition(Vec2::ZERO);
    page->addChild(blocker);
    darken(page);
    board->setPosition(Vec2(window.width * 0.5f - margin, window.height * 0.5f));
    // Above the blocker and the darkening, which were added at the default order; otherwise the
    // page's own buttons would lie under the blocker.
    page->addChild(board, 1);
    const Size size = board->getContentSize();
    Menu* menu = Menu::create();
    menu->setPosition(Vec2::ZERO);
    for (int index = 0; index < count; ++index) {
        const PageButton& entry = buttons[index];
        const std::string name = entry.image;
        MenuItem* item = MenuItemImage::create(VipLounge::imageName(name + "_static"),
                                               VipLounge::imageName(name + "_pressed"), this, entry.selector);
        if (!item) {
            SmartLogger::log("VipWelcomePages - no picture for the button %s", entry.image);
            // A button without a picture is left out and the page opens with the others.
            continue;
        }
        item->setTag(entry.tag);
        // Button positions are fractions of the board, not of the window. On a board of 800 by
        // 600, the pair 0.5 and 0.35 gives the point 400, 210.
        item->setPosition(Vec2(size.width * entry.x, size.height * entry.y));
        menu->addChild(item);
    }
    board->addChild(menu, kButtonsZOrder);
    // The finished page joins the lounge last, under the tag by which getPage and
    // removeWelcomePage find it.
    m_lounge->addChild(page, kPageZOrder, tag);
}

void VipWelcomePages::presentWelcomePage() {
    static const PageButton buttons[] = {
        {"screen_welcome_btn_x", 0.8425f, 0.805f, kWelcomeCloseTag,
         menu_selector(VipWelcomePages::onWelcomeScreenClosedWithX)},
        {"screen_welcome_btn_register_fb", 0.5f, 0.35f, kWelcomeFBTag,
         menu_selector(VipWelcomePages::onWelcomeClosedWithRegisterWithFB)},
        {"screen_welcome_btn_register_email", 0.5f, 0.275f, kWelcomeEmailTag,
         menu_selector(VipWelcomePages::onWelcomeClosedWithRegisterWithEmail)},
    };
    // The count must match the table above, since presentPage gets a bare pointer and cannot tell
    // where the entries end.
    presentPage(kWelcomePageTag, "screen_welcome_bg", buttons, 3);
}

void VipWelcomePages::presentWelcomePromptOffline() {
    static const PageButton buttons[] = {
        {"screen_welcome_btn_x", 0.84f, 0.8f, kOfflineCloseTag,
         menu_selector(VipWelcomePages::removeWelcomeOfflinePrompt)},
        {"screen_welcome_offline_btn_ok", 0.5f, 0.275f, kOfflineOkTag,
         menu_selector(VipWelcomePages::removeWelcomeOfflinePrompt)},
    };
    // Uses the welcome page's tag, so removing the welcome page removes this one as well.
    presentPage(kWelcomePageTag, "screen_welcome_offline_bg", buttons, 2);
}

void VipWelcomePages::presentPersistantRegisterPage() {
    static const PageButton buttons[] = {
        {"screen_welcome_persistant_btn_x", 0.89f, 0.8f, kPersistentCloseTag,
         menu_selector(VipWelcomePages::onWelcomeScreenClosedWithX)},
        {"screen_welcome_btn_register_fb", 0.5f, 0.275f, kPersistentFBTag,
         menu_selector(VipWelcomePages::onWelcomeClosedWithRegisterWithFB)},
        {"screen_welcome_btn_register_email", 0.5f, 0.2f, kPersistentEmailTag,
         menu_selector(VipWelcomePages::onWelcomeClosedWithRegisterWithEmail)},
    };
    presentPage(kPersistentPageTag, "screen_welcome_persistant_bg", buttons, 3);
    TimeMonitoredEventsManager::sharedManager()->onEventPerformedFor(TIMER_MONITORED_VIP_REGISTRATION_PROMPT);
}

void VipWelcomePages::removeWelcomePage(bool welcome, bool persistent) {
    bool removed = false;
    // A tag of 0 means leave that page alone. With welcome true and persistent false the loop sees
    // kWelcomePageTag and 0, and the 0 is skipped without a lookup.
    for (int tag : {welcome ? kWelcomePageTag : 0, persistent ? kPersistentPageTag : 0}) {
        Node* page = tag ? getPage(tag) : nullptr;
        if (!page) continue;
        page->removeFromParentAndCleanup(true);
        removed = true;
    }
    // Done once after the loop, even if both pages went. With no page removed the lounge stays as
    // it is, since something else may be keeping it busy.
    if (removed) reopenGrid();
}

void VipWelcomePages::onWelcomeScreenClosedWithX(Ref*) {
    // Both kinds are passed because the welcome and persistent pages share this handler; the one
    // that is not up is skipped.
    removeWelcomePage(true, true);
    if (m_lounge) m_lounge->presentVipCollectionFirstTimeUserExperiencePopup(nullptr);
}

void VipWelcomePages::onWelcomeClosedWithRegisterWithFB(Ref*) {
    // The page goes first, so the grid is open again before the login starts. Without a lounge or
    // its login block nothing follows.
    removeWelcomePage(true, true);
    if (ComponentFBLogin* login = m_lounge ? m_lounge->getFBLogin() : nullptr) login->connectToFacebook();
}

void VipWelcomePages::onWelcomeClosedWithRegisterWithEmail(Ref*) {
    // The e-mail screen takes the page's place the frame after its pictures are decoded.
    std::vector<std::string> pictures;
    for (const char* name : {kEmailBoardPicture, kEmailClosePictures[0], kEmailClosePictures[1]})
        pictures.push_back(VipLounge::imageName(name));
    // The old page stays up, and the grid closed, until the pictures are ready. Then removal
    // reopens the grid and the e-mail screen closes it again within the same callback.
    openScreenWhenDecoded(this, pictures, [this] {
        removeWelcomePage(true, true);
        presentLoginMailScreen();
    });
}

void VipWelcomePages::removeWelcomeOfflinePrompt(Ref*) {
    removeWelcomePage(true, true);
}

// ---- the e-mail screen and the native dialog --------------------------------------------------------

void VipWelcomePages::presentLoginMailScreen() {
    // Cleared before anything else, or a flag left by an earlier submit would make
    // onSubmitEmailPressed drop the new address.
    m_isEmailSubmitInProgress = false;
    if (!m_lounge) return;
    // With the screen already up it is not built again and the grid is not closed a second time;
    // the dialog is still opened below.
    if (!getPage(kEmailScreenTag)) {
        Sprite* board = Sprite::create(VipLounge::imageName(kEmailBoardPicture));
        if (!board) {
            SmartLogger::log("VipWelcomePages::presentLoginMailScreen - no picture: no e-mail screen");
            // Leaves before the dialog opens: without the screen, emailEditBoxCallbackFunc would
            // treat the answer as one nobody asked for.
            return;
        }
        closeGrid();
        Layer* screen = Layer::create();
        // The screen lies over the whole window from its left edge: its darkening too.
        if (CShadowLayer* overlay = darken(screen)) overlay->setPositionX(0.f);
        const Size window = windowSize();
        board->setPosition(Vec2(window.width * 0.5f, window.height * 0.5f));
        screen->addChild(board, 1);
        Menu* menu = Menu::create();
        menu->setPosition(Vec2::ZERO);
        if (MenuItem* close = MenuItemImage::create(VipLounge::imageName(kEmailClosePictures[0]),
                                                    VipLounge::imageName(kEmailClosePictures[1]), this,
                                                    menu_selector(VipWelcomePages::onExitEmailPressed))) {
            const Size size = board->getContentSize();
            close->setTag(kEmailCloseTag);
            close->setPosition(Vec2(size.width * 0.96f, size.height * 0.94f));
            menu->addChild(close);
        }
        board->addChild(menu, kButtonsZOrder, kEmailMenuTag);
        m_lounge->addChild(screen, kPageZOrder, kEmailScreenTag);
    }
    Tools::showEmailDialog(kEmailDialogKind);
}

void VipWelcomePages::emailEditBoxCallbackFunc(const std::string& text) {
    // The address is the player's: only its length goes to the log.
    SmartLogger::log("VipLounge::emailEditBoxCallbackFunc - an answer of %zu characters", text.size());
    // Tested before validity: the cancel answer is no address, and as an invalid one it would
    // bring the dialog back up instead of closing the screen.
    if (text == kCancelAnswer) {
        removeLoginWithEmailScreen();
        return;
    }
    // An answer the lounge did not ask for (no e-mail screen up) is kept at most: it sends nothing.
    const bool asked = getPage(kEmailScreenTag) != nullptr;
    if (!Tools::IsValidEmail(text)) {
        SmartLogger::log("VipLounge::emailEditBoxCallbackFunc - Invalid email!");
        // An invalid answer nobody asked for opens no message and no dialog, and the address kept
        // earlier stays.
        if (!asked) return;
        Tools::displayMessage("Please use valid email address", "Email registration");
        Tools::showEmailDialog(kEmailDialogKind);
        return;
    }
    SmartLogger::log("VipLounge::emailEditBoxCallbackFunc - Email valid");
    // Kept in a member because the delayed call below passes just a time; onSubmitEmailPressed
    // reads the address from here.
    m_email = text;
    if (!asked) {
        SmartLogger::log("VipLounge::emailEditBoxCallbackFunc - no e-mail screen is up: nothing is sent");
        return;
    }
    // Scheduled on this block and not on the screen, so removing the screen in the next step does
    // not cancel the submit.
    scheduleOnce(schedule_selector(VipWelcomePages::onSubmitEmailPressed), kSubmitDelay);
    removeLoginWithEmailScreen();
}

void VipWelcomePages::onExitEmailPressed(Ref*) {
    removeLoginWithEmailScreen();
}

void VipWelcomePages::removeLoginWithEmailScreen() {
    // Without the screen the lounge is left as it is: something else may hold it busy.
    Node* screen = getPage(kEmailScreenTag);
    if (!screen) return;
    screen->removeFromParentAndCleanup(true);
    reopenGrid();
}

// ---- the server's verification ----------------------------------------------------------------------

void VipWelcomePages::onSubmitEmailPressed(float) {
    // A submit arriving while another is in flight is dropped, not queued.
    if (m_isEmailSubmitInProgress) return;
    m_isEmailSubmitInProgress = true;
    if (Tools::isConnectedToInternet()) {
        sendEmailToServerForAdditionalVerificatoion(m_email);
    } else {
        Tools::dispAlertViewMessage("Please connect and try again", "No Internet Connection", "");
        // No request went out, so no reply will come to clear the flag; left set, it would block
        // the next submit.
        m_isEmailSubmitInProgress = false;
    }
}

void VipWelcomePages::sendEmailToServerForAdditionalVerificatoion(const std::string& email) {
    // Set here too, for a caller that comes straight to this method: without the flag the reply
    // handler would ignore the answer.
    m_isEmailSubmitInProgress = true;
    LoadingManager* loading = LoadingManager::sharedLoadingManager();
    loading->cleanLoadingBar();
    loading->displayLoadingWithText(kProcessingText, kProcessingTimeout);
    std::map<std::string, std::string> fields = AppSettings::getDefaultServerParams();
    // Written after the defaults are copied, so these two values replace any default of the same
    // name.
    fields["openid"] = Tools::getIMEI();
    fields["email"] = email;
    // The task keeps this block alive until its reply is delivered.
    TaskManager::getTaskManager()->postURL(
        g_baseApiUrl + kEndpoint, Tools::mapToPOST(fields), kRequestTag, this,
        callfuncO_selector(VipWelcomePages::responseSendEmailToServerForAdditionalVerificatoion),
        TaskManager::POOL_REQUESTS);
}

bool VipWelcomePages::isSuccessStatus(const std::string& status) {
    static const std::string success = "success";
    // Compares the first seven characters, so "success" and "success_new" pass while "succes",
    // "Success" and an empty status fail.
    return status.compare(0, success.size(), success) == 0;
}

void VipWelcomePages::responseSendEmailToServerForAdditionalVerificatoion(Ref* reply) {
    // The flag tells whether a reply is still awaited. A second reply, or one arriving after the
    // e-mail screen was opened anew and before the next submit, ends here.
    if (!m_isEmailSubmitInProgress) {
        SmartLogger::log("%s - no registration is waiting: the reply is ignored", kReplyWhere);
        return;
    }
    // Lowered before the outcome is known, so the player can submit again after a failure as well
    // as a success.
    m_isEmailSubmitInProgress = false;
    HttpResponse* answered = ReplyReader::answered(reply);
    rapidjson::Document document;
    // Starts empty and stays so when the request failed or its body could not be read. These cases
    // then need no branch of their own: they fail the success test below.
    std::string status;
    // The body is the server's word on the player's address: neither goes to the log.
    if (answered && ReplyReader::readBody(answered->getBody(), document, kReplyWhere)) {
        if (!ReplyReader::readString(document, "status", status)) {
            SmartLogger::log("%s - no text \"status\"", kReplyWhere);
        }
    } else if (!answered) {
        SmartLogger::log("%s - the request failed", kReplyWhere);
    }
    LoadingManager* loading = LoadingManager::sharedLoadingManager();
    if (!isSuccessStatus(status)) {
        SmartLogger::log("%s - not registered", kReplyWhere);
        Tools::dispAlertViewMessage("There was a problem processing your email, please try again", "Error", "");
        // Each outcome has to take the processing overlay down itself; the early return skips the
        // call at the end.
        loading->stopLoading();
        return;
    }
    SmartLogger::log("%s - registered", kReplyWhere);
    // Success is announced as an event and not by a call on m_lounge, so it also works once the
    // block has been detached.
    NotificationCenter::getInstance()->postNotification(kRegisteredEvent);
    loading->stopLoading();
}
