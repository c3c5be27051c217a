/*
 * Holds the game's view of the Facebook connection and carries the traffic around it: JNI calls to
 * the Java half, requests to the game server and notifications to the screens. A login starts in
 * loginFB, waits under a timer and the back key, and has its wait ended by onConnectStatus or
 * cancelLogin. The user kept by saveUserData is a condition for asking for gifts and supplies the
 * name and picture sent along with a gift. Gifts in a reply are checked, compared with the stored
 * ones by request id and saved through AppSettings. The login service is owned here and serves one
 * waiting callback at a time.
 */
#include "social/FacebookManager.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <new>
#include <set>

#include "base/Director.h"
#include "base/NotificationCenter.h"
#include "base/Scheduler.h"
#include "data/AppSettings.h"
#include "data/Array.h"
#include "data/Dictionary.h"
#include "data/FacebookGift.h"
#include "data/HttpResponse.h"
#include "data/ImageParameters.h"
#include "data/ReplyReader.h"
#include "data/SmartLogger.h"
#include "data/String.h"
#include "net/AccountSyncGlobals.h"
#include "net/TaskManager.h"
#include "platform/FileUtils.h"
#include "platform/KeyValueStore.h"
#include "platform/jni/JniHelper.h"
#include "social/FacebookLoginService.h"
#include "social/FacebookUser.h"
#include "tools/AnalyticX.h"
#include "tools/Tools.h"

using namespace qx;

namespace {

// The connection statuses the Java half reports at a login, at a logout and when no login is possible.
constexpr const char* kLoggedInStatus = "LOGIN";
constexpr const char* kLoggedOutStatus = "LOGOUT";
constexpr const char* kCancelledStatus = "CANCELED";
constexpr const char* kCancelledError = "facebook did not login - disabled on device";
// Stored as true by getFacebookDetails and as false by deleteUser, so it outlives the process.
constexpr const char* kDidConnectKey = "didUserConnectToFacebook";
// Together with the manager as target this names the wait timer; scheduling and unscheduling must
// use the same pair.
constexpr const char* kLoginWaitKey = "FacebookManager::loginWait";

// The members of one gift of the gifts reply, in the order of the gift object text; "coins" follows.
constexpr const char* kGiftTexts[] = {
    "facebook_receiver_id", "facebook_request_id", "facebook_sender_id",   "facebook_gift_id",
    "first_name",           "last_name",           "facebook_picture_url", "collection_item",
};

// The line comes from the caller's __LINE__, so the log points at the check that failed and not at
// this helper.
void logStop(int line) {
    SmartLogger::log("JSON Value Exception in: ");
    SmartLogger::log("%s(%i)", __FILE__, line);
}

// The request body the server reads for its JSON endpoints: "parameters":{...}, every value a string.
std::string jsonParametersBody(const std::map<std::string, std::string>& parameters) {
    // stringMapToDictionary hands over its own reference.
    Dictionary* dictionary = Tools::stringMapToDictionary(parameters);
    const std::string body = AppSettings::dictionaryToJSON(dictionary, String::create("parameters"));
    if (dictionary) dictionary->release();
    return body;
}

// One element of "fbgifts" as a record; nullptr when it is not an object with the nine members of their
// types (eight strings and a 32-bit integer "coins").
FacebookGift* giftFromReply(const rapidjson::Value& element) {
    if (!element.IsObject()) return nullptr;
    // All eight texts are checked before any is used, which is why the second loop can take
    // FindMember's result without testing it.
    for (const char* name : kGiftTexts) {
        auto member = element.FindMember(name);
        if (member == element.MemberEnd() || !member->value.IsString()) return nullptr;
    }
    int coins = 0;
    // Narrower than FacebookGift::init, which takes 64 bits: coins of 3000000000 are refused here.
    if (!ReplyReader::readWhole(element, "coins", INT_MIN, INT_MAX, coins)) return nullptr;
    // Built in the gift object text's own order, then read back, so stored gifts always look alike.
    FacebookGift* gift = FacebookGift::create();
    if (!gift) return nullptr;
    rapidjson::Document text(rapidjson::kObjectType);
    auto& allocator = text.GetAllocator();
    for (const char* name : kGiftTexts) {
        const rapidjson::Value& value = element.FindMember(name)->value;
        text.AddMember(rapidjson::StringRef(name),
                       rapidjson::Value(value.GetString(), value.GetStringLength(), allocator), allocator);
    }
    // Added last to keep the order of FacebookGift::convertToJson, where the coins follow the
    // eight texts.
    text.AddMember("coins", coins, allocator);
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    text.Accept(writer);
    return FacebookGift::createWithParameters(std::string(buffer.GetString(), buffer.GetSize()));
}

}  // namespace

FacebookManager* FacebookManager::getInstance() {
    // Kept for the life of the process.
    static FacebookManager* instance = new (std::nothrow) FacebookManager();
    return instance;
}

// The service comes autoreleased, so it is retained to live as long as the manager. The observers
// are registered on the first getInstance() call; a login posted before that does not reach the
// manager.
FacebookManager::FacebookManager() {
    m_LoginService = FacebookLoginService::create();
    if (m_LoginService) m_LoginService->retain();
    NotificationCenter* center = NotificationCenter::getInstance();
    center->addObserver(this, notification_selector(FacebookManager::onDidLogin), "FACEBOOK_DID_LOGIN");
    center->addObserver(this, notification_selector(FacebookManager::onDidLogout), "FACEBOOK_DID_LOGOUT");
}

// "0" stands for no player, the same value loggedOut writes to AppSettings.
std::string FacebookManager::getFBId() const {
    return m_User ? m_User->uid : "0";
}

std::string FacebookManager::getPicBig() const {
    return m_User ? m_User->pic_big : std::string();
}
std::string FacebookManager::getFirstName() const {
    return m_User ? m_User->first_name : std::string();
}
std::string FacebookManager::getLastName() const {
    return m_User ? m_User->last_name : std::string();
}

// First name Ann and last name Lee give "Ann L". Without a last name the blank stays at the end,
// and with no user held the result is a single blank.
std::string FacebookManager::getNameWithFirstLetterOfSurname() const {
    std::string shown = getFirstName() + " ";
    const std::string last = getLastName();
    if (!last.empty()) shown += last[0];
    return shown;
}

// The new user starts with this function's own reference. The overload takes another one for the
// manager, so the release here leaves exactly that one.
void FacebookManager::saveUserData(const std::string& detailsText) {
    FacebookUser* user = new (std::nothrow) FacebookUser(detailsText);
    if (!user) return;
    saveUserData(user);
    user->release();
}

void FacebookManager::saveUserData(FacebookUser* user) {
    if (!user) return;
    // Passing the user already held skips only the exchange; the settings, the picture request and
    // the notification below still follow.
    if (user != m_User) {
        user->retain();
        if (m_User) m_User->release();
        m_User = user;
    }
    AppSettings::setFBId(m_User->uid);
    // The count arrives as text: "12" gives 12, and text that does not start with a number gives
    // 0.
    AppSettings::setFBFriendsCount(m_User->friends_installed.empty() ? 0
                                                                     : std::atoi(m_User->friends_installed.c_str()));
    SmartLogger::log("FacebookManager::saveUserData - the connected player's details are held");
    if (TaskManager* tasks = TaskManager::getTaskManager()) {
        tasks->loadFacebookImageFromUrl(m_User->pic_big, "facebookAvatar", this,
                                        callfuncO_selector(FacebookManager::downloadFacebookUserImageResponse));
    }
    // Speaks for the details only. The picture is announced separately by
    // downloadFacebookUserImageResponse, so listeners must not expect the file yet.
    NotificationCenter::getInstance()->postNotification("FACEBOOK_GOT_FACEBOOK_DETAILS");
}

// Drops the held details and the stored flag, but not _connectStatus, so isConnectedToFacebook
// answers as before.
void FacebookManager::deleteUser() {
    if (m_User) m_User->release();
    m_User = nullptr;
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setBoolForKey(kDidConnectKey, false);
    store->flush();
}

// A reported login or logout is trusted without asking again. After "CANCELED", or before any
// report, the Java half is asked on each call.
bool FacebookManager::isConnectedToFacebook() const {
    if (_connectStatus == kLoggedInStatus) return true;
    if (_connectStatus == kLoggedOutStatus) return false;
    return JniHelper::callStaticBooleanMethod(kJavaClass, "isUserConnected", "()Z");
}

bool FacebookManager::isConnectedToFacebookPublish() const {
    return JniHelper::callStaticBooleanMethod(kJavaClass, "isUserPublishConnected", "()Z");
}

std::string FacebookManager::getAccessToken() const {
    return JniHelper::callStaticStringMethod(kJavaClass, "getAccessToken", "()Ljava/lang/String;");
}

void FacebookManager::loginFB(const std::string& source) {
    // Kept beyond this call because onConnectStatus reports the same source when the login
    // succeeds.
    _loginSource = source;
    Dictionary* parameters = Dictionary::create();
    parameters->setObject(String::create(source), "source");
    AnalyticX::reportQXEvent("FACEBOOK_CONNECT", parameters);
    JniHelper::callStaticVoidMethod(kJavaClass, "loginFB", "()V");
    // This failure is posted before loginFB returns and no wait is started. Callers that want to
    // hear of it must be observing before they call.
    if (JniHelper::lastCallFailed()) {
        SmartLogger::log("FacebookManager::loginFB - source %s: the social network is not available", source.c_str());
        NotificationCenter::getInstance()->postNotification("FACEBOOK_DID_NOT_LOGIN_NOTIF");
        return;
    }
    Tools::logEvent("user logged into facebook");
    SmartLogger::log("FacebookManager::loginFB - source %s: waiting for the social network", source.c_str());
    startLoginWait();
}

void FacebookManager::startLoginWait() {
    Director* director = Director::getInstance();
    Scheduler* scheduler = director->getScheduler();
    // Scheduling an existing timer again keeps its elapsed time: a new login waits its whole time.
    scheduler->unschedule(kLoginWaitKey, this);
    // Interval 0 and repeat 0 make the timer fire once, after the delay of kLoginWaitSeconds.
    scheduler->schedule([this](float) { cancelLogin("no answer in time"); }, this, 0.f, 0, kLoginWaitSeconds, false,
                        kLoginWaitKey);
    // From here until endLoginWait the back key reaches keyBackClicked and cancels the login.
    director->getKeypadDispatcher()->addDelegate(this);
    _loginUnderWay = true;
}

// Also called when no login is under way, by forgetReportedStatus and for a status nobody here
// asked for, so it must not assume that a timer exists.
void FacebookManager::endLoginWait() {
    _loginUnderWay = false;
    Director* director = Director::getInstance();
    director->getScheduler()->unschedule(kLoginWaitKey, this);
    director->getKeypadDispatcher()->removeDelegate(this);
}

void FacebookManager::cancelLogin(const char* why) {
    // Whichever comes first, the timer or the back key, ends the wait; the other then finds the
    // flag down and posts nothing.
    if (!_loginUnderWay) return;
    // The wait ends before the notifications go out. An observer that starts a new login in
    // response would otherwise have its fresh timer removed here.
    endLoginWait();
    SmartLogger::log("FacebookManager::cancelLogin - source %s: %s, the login is cancelled", _loginSource.c_str(),
                     why ? why : "");
    // The press that asked for this login is over: a late login is not taken as the player's press.
    g_fHasUserClickedFacebookConnect = false;
    NotificationCenter* center = NotificationCenter::getInstance();
    // The same pair, in the same order, as for a "CANCELED" status, so listeners need not know
    // which side gave up. _connectStatus is not touched, and a login reported later is still
    // accepted.
    center->postNotification("FACEBOOK_DID_NOT_LOGIN_NOTIF");
    center->postNotification("FACEBOOK_DID_LOGIN_CANCELLED_NOTIF");
}

void FacebookManager::keyBackClicked() {
    cancelLogin("the back key");
}

// Normally only asks; the logout takes effect when the status "LOGOUT" arrives in onConnectStatus,
// which runs loggedOut.
void FacebookManager::logoutFB() {
    JniHelper::callStaticVoidMethod(kJavaClass, "logoutFB", "()V");
    Tools::logEvent("user logged out from facebook");
    if (JniHelper::lastCallFailed()) {
        // Nobody would report the logout: it is taken as reported.
        SmartLogger::log("FacebookManager::logoutFB - the social network is not available: logged out here");
        onConnectStatus(String::create(kLoggedOutStatus));
    }
}

void FacebookManager::loggedOut() {
    // Written before the notification, so observers that read the id already see "0".
    AppSettings::setFBId("0");
    Tools::logEvent("user logged out from facebook");
    AnalyticX::reportQXEvent("FACEBOOK_LOGOUT");
    NotificationCenter::getInstance()->postNotification("FACEBOOK_DID_LOGOUT");
}

void FacebookManager::pollServiceServer(SEL_CallFuncO selector, Ref* target) {
    if (!selector || !target || !m_LoginService) {
        SmartLogger::log("FacebookManager::pollServiceServer - no callback");
        return;
    }
    // Set before the poll so that the answer finds it. A screen still waiting from an earlier poll
    // is replaced and hears nothing.
    m_LoginService->setOnResponseCallback(selector, target);
    SmartLogger::log("FacebookManager::pollServiceServer - waiting for the login service");
    m_LoginService->pollServer();
}

void FacebookManager::cancelCallback() {
    if (m_LoginService) m_LoginService->setOnResponseCallback(nullptr, nullptr);
}

// Clears the callback only if it belongs to this target, so a screen going away cannot cancel
// another screen's wait. The pending check comes first because it also covers a null service.
void FacebookManager::cancelCallback(Ref* target) {
    if (target && hasPendingCallback() && m_LoginService->getResponseTarget() == target) cancelCallback();
}

bool FacebookManager::hasPendingCallback() const {
    return m_LoginService && m_LoginService->getResponseTarget() != nullptr;
}

void FacebookManager::getFacebookDetails() {
    const std::string token = getAccessToken();
    if (token.empty()) {
        SmartLogger::log("FacebookManager::getFacebookDetails - no access token: no details asked");
    } else if (TaskManager* tasks = TaskManager::getTaskManager()) {
        std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
        // These three are added to the default parameters and replace any default of the same
        // name.
        parameters["fbtoken"] = token;
        parameters["deviceid"] = Tools::getIMEI();
        parameters["appVersion"] = Tools::getVersionApp();
        tasks->getParamettersFromFacebook(g_baseApiUrl + kDetailsEndpoint, Tools::mapToPOST(parameters));
    }
    // Written whether or not a request went out, so an empty token does not keep the flag from
    // being set.
    KeyValueStore* store = KeyValueStore::getInstance();
    store->setBoolForKey(kDidConnectKey, true);
    store->flush();
}

// Posts no notification and leaves the stored flag and the login service's callback alone. With
// the status empty, the next isConnectedToFacebook asks the Java half again.
void FacebookManager::forgetReportedStatus() {
    FacebookManager* manager = getInstance();
    manager->_connectStatus.clear();
    manager->_loginSource.clear();
    manager->endLoginWait();
    manager->_facebookImagePath.clear();
    if (manager->m_User) manager->m_User->release();
    manager->m_User = nullptr;
}

void FacebookManager::onConnectStatus(Ref* status) {
    // The cast gives null both for a null status and for an object that is not a String, so one
    // check covers both.
    auto* text = dynamic_cast<String*>(status);
    if (!text) {
        SmartLogger::log("FacebookManager::onConnectStatus - no status");
        return;
    }
    // Stored before anything is posted, so an observer calling isConnectedToFacebook during the
    // notification gets the new answer. A status other than the three known ones is kept and
    // logged but posts nothing.
    _connectStatus = text->getString();
    SmartLogger::log("FacebookManager::onConnectStatus - %s", _connectStatus.c_str());
    // The answer to a login under way; without one it is taken the same way (the Java half decides).
    if (_connectStatus == kLoggedInStatus || _connectStatus == kCancelledStatus) endLoginWait();
    NotificationCenter* center = NotificationCenter::getInstance();
    if (_connectStatus == kLoggedInStatus) {
        Tools::logEvent("Facebook connect successful");
        Dictionary* parameters = Dictionary::create();
        parameters->setObject(String::create(_loginSource), "source");
        AnalyticX::reportQXEvent("FACEBOOK_LOGIN", parameters);
        center->postNotification("FACEBOOK_DID_LOGIN");
    } else if (_connectStatus == kLoggedOutStatus) {
        loggedOut();
    } else if (_connectStatus == kCancelledStatus) {
        Tools::logEvent(kCancelledError);
        AnalyticX::reportError(kCancelledError);
        center->postNotification("FACEBOOK_DID_NOT_LOGIN_NOTIF");
        center->postNotification("FACEBOOK_DID_LOGIN_CANCELLED_NOTIF");
    }
}

// The empty array given in place of a null one is not tied to the settings, so gifts added to it
// are not stored.
Array* FacebookManager::getFacebookGiftsArray() const {
    Array* gifts = AppSettings::getFacebookGifts();
    return gifts ? gifts : Array::create();
}

void FacebookManager::onReportQXEvent(Ref* text) {
    auto* report = dynamic_cast<String*>(text);
    if (!report) {
        SmartLogger::log("FacebookManager::onReportQXEvent - no event");
        return;
    }
    SmartLogger::log("FacebookManager::onReportQXEvent - %s", report->getCString());
    // "name : value", each one word of at most 511 bytes; the value ends at its first blank.
    char name[512] = {0};
    char value[512] = {0};
    // "spin : 20 coins" gives the name "spin" and the value "20". The blank before the colon
    // matters: "spin:20" is taken whole as the name and leaves the value empty. The width of 511
    // keeps room for the terminator in each buffer.
    std::sscanf(report->getCString(), "%511s : %511s", name, value);
    if (name[0] == '\0') {
        SmartLogger::log("FacebookManager::onReportQXEvent - no event name");
        return;
    }
    AnalyticX::reportQXEvent(name, "NO_ODDS", value);
}

// The outcome goes only to the log; the caller is not told whether the post went through.
void FacebookManager::postImage(const std::string& path) {
    JniHelper::callStaticVoidMethod(kJavaClass, "postImage", "(Ljava/lang/String;)V", path);
    SmartLogger::log("FacebookManager::postImage - %s: %s", path.c_str(),
                     JniHelper::lastCallFailed() ? "the social network is not available, nothing posted" : "posted");
}

void FacebookManager::getFacebookGifts() {
    // The id sent below comes from AppSettings, where saveUserData wrote it, so the held user
    // serves as the sign that the details have arrived.
    if (!m_User) {
        SmartLogger::log("FacebookManager::getFacebookGifts - no details held: no gifts asked");
        return;
    }
    TaskManager* tasks = TaskManager::getTaskManager();
    if (!tasks) return;
    std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
    parameters["facebook_id"] = AppSettings::getFBId();
    parameters["facebook_gift_id"] = kApplicationId;
    tasks->postURL(g_baseApiUrl + kGiftsEndpoint, jsonParametersBody(parameters), kGiftsTag, this,
                   callfuncO_selector(FacebookManager::responseFacebookGifts));
}

void FacebookManager::responseFacebookGifts(Ref* reply) {
    rapidjson::Document document;
    if (!ReplyReader::read(reply, document, "FacebookManager::responseFacebookGifts")) return;
    auto list = document.FindMember("fbgifts");
    // A reply with the list absent or null counts as no new gifts and still reaches the
    // notification at the end; a list of another type ends here without it.
    if (list != document.MemberEnd() && !list->value.IsNull()) {
        if (!list->value.IsArray()) {
            logStop(__LINE__);
            return;
        }
        Array* gifts = AppSettings::getFacebookGifts();
        if (!gifts) return;
        // Starts with the stored request ids and grows with each gift taken, so repeats within one
        // reply are caught too. With A stored and a reply of A, B, B, only the first B is added
        // and taken is 1.
        std::set<std::string> requests;
        for (Ref* element : *gifts) {
            if (auto* stored = dynamic_cast<FacebookGift*>(element)) requests.insert(stored->getRequestId());
        }
        size_t taken = 0;
        bool complete = true;
        for (const auto& element : list->value.GetArray()) {
            FacebookGift* gift = giftFromReply(element);
            if (!gift) {
                logStop(__LINE__);
                // Reading stops at the first malformed gift. Those taken before it are still
                // stored below, but the notification is withheld.
                complete = false;
                break;
            }
            // Tested before the request id is noted, so a dropped gift does not block a later one
            // with the same id.
            if (gift->getCoins() < 0) {
                SmartLogger::log("FacebookManager::responseFacebookGifts - a gift of negative coins is dropped");
                continue;
            }
            if (!requests.insert(gift->getRequestId()).second) {
                SmartLogger::log("FacebookManager::responseFacebookGifts - a gift stored before is not added again");
                continue;
            }
            gifts->addObject(gift);
            ++taken;
        }
        if (taken > 0) {
            // The whole list, old and new gifts together, is converted and handed over, and only
            // if something was added.
            AppSettings::addToFacebookGifts(AppSettings::convertGiftArrayTojsonGiftArray(gifts));
            SmartLogger::log("FacebookManager::responseFacebookGifts - %zu new gifts stored", taken);
        }
        if (!complete) return;
    }
    NotificationCenter::getInstance()->postNotification("FACEBOOK_GIFTS_AVAILABLE_EVENT");
}

// Takes the text describing a gift just sent and tells the game server. The receiver, request and
// item come from that text; the sender's id comes from the settings, and the name and picture from
// the held user, which are empty when none is held.
void FacebookManager::reportFacebookSendGift(const std::string& text) {
    rapidjson::Document document;
    if (!ReplyReader::parseObject(text, document)) {
        SmartLogger::log("FacebookManager::reportFacebookSendGift - the sent gift is not a JSON object");
        return;
    }
    std::string to;
    std::string request;
    std::string item;
    // All three texts are required; if one cannot be read, nothing is sent.
    if (!ReplyReader::readString(document, "to", to) || !ReplyReader::readString(document, "request", request) ||
        !ReplyReader::readString(document, "collection_item", item)) {
        logStop(__LINE__);
        return;
    }
    TaskManager* tasks = TaskManager::getTaskManager();
    if (!tasks) return;
    std::map<std::string, std::string> parameters = AppSettings::getDefaultServerParams();
    parameters["facebook_sender_id"] = AppSettings::getFBId();
    parameters["facebook_receiver_id"] = to;
    parameters["facebook_request_id"] = request;
    parameters["facebook_gift_id"] = kApplicationId;
    parameters["first_name"] = getFirstName();
    parameters["last_name"] = getLastName();
    parameters["facebook_picture_url"] = getPicBig();
    parameters["collection_item"] = item;
    tasks->postURL(g_baseApiUrl + kSendGiftEndpoint, jsonParametersBody(parameters), kSendGiftTag, this,
                   callfuncO_selector(FacebookManager::responseReportFacebookSendGift));
}

void FacebookManager::downloadFacebookUserImageResponse(Ref* imageParameters) {
    SmartLogger::log("Facebook image downloading complete");
    auto* image = dynamic_cast<ImageParameters*>(imageParameters);
    // Covers a null object, one of another type and a download without data. No notification
    // follows, so listeners keep what they show.
    if (!image || image->getData().empty()) {
        SmartLogger::log("FacebookManager::downloadFacebookUserImageResponse - no picture");
        return;
    }
    FileUtils* files = FileUtils::getInstance();
    const std::string& data = image->getData();
    std::string path = image->getFilePath();
    // The picture's own path is tried first. If it is empty or cannot be written, the one fixed
    // file in the writable folder is used instead, and each such fallback writes to that same
    // file.
    if (path.empty() || !files->writeDataToFile(data.data(), data.size(), path)) {
        path = files->getWritablePath() + "fb_pic.temp";
        if (!files->writeDataToFile(data.data(), data.size(), path)) {
            SmartLogger::log("FacebookManager::downloadFacebookUserImageResponse - cannot save the picture");
            return;
        }
    }
    // Carries the path that was really written, which may be the fallback, so listeners should
    // load from it and not from the path they expected.
    NotificationCenter::getInstance()->postNotification("facebookAvatar", String::create(path));
}
